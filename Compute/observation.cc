#include "Compute/observation.h"

#include <cmath>

#include "Arith/extended.h"
#include "Mathe/mathe.h"

namespace {

constexpr double TypedObservation::*kMembers[] = {
    &TypedObservation::Azimuth1,  &TypedObservation::Altitude1, &TypedObservation::Azimuth2,
    &TypedObservation::Altitude2, &TypedObservation::Distance,  &TypedObservation::Declination};
static_assert(sizeof kMembers / sizeof kMembers[0] == kFieldCount);

}  // namespace

double &FieldValue(TypedObservation &typed, Field field) {
  return typed.*kMembers[static_cast<int>(field)];
}

double FieldValue(const TypedObservation &typed, Field field) {
  return typed.*kMembers[static_cast<int>(field)];
}

double Radians(double degrees) { return (double)(degrees * kDegree); }
double Degrees(double radians) { return (double)(radians / kDegree); }

// The remainder is exact (and a double), so the reduced azimuth is the same direction to
// the last bit; one within +-180 keeps every bit of its result as typed.
double AzimuthRadians(double degrees) {
  if (IsGreater(std::fabs(degrees), 180.0)) {
    degrees = (double)ExtendedRemainder(degrees, 360.0L);
    if (degrees == -180.0)
      degrees = 180.0;
  }
  return Radians(degrees);
}

Observation ObservationInRadians(const TypedObservation &typed) {
  return {AzimuthRadians(typed.Azimuth1), Radians(typed.Altitude1), AzimuthRadians(typed.Azimuth2),
          Radians(typed.Altitude2),       typed.Distance,           Radians(typed.Declination)};
}

TakenObservation TakeObservation(const TypedObservation &typed) {
  return {typed, ObservationInRadians(typed)};
}
