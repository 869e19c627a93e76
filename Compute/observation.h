// The six values of one pass: as typed, and as the computation takes them.
//
// TypedObservation holds them as the user gives them: the five angles in degrees, the
// distance along the surface in km. Observation holds the same with the angles in
// radians; only ObservationInRadians makes one from the other (TakeObservation keeps
// both, made once, for the computation and whatever reads what it took). Radians rounds the
// extended product by the degree once; an azimuth beyond +-180 degrees is first reduced
// to the same direction in (-180, 180] (AzimuthRadians), exactly, so one direction gives
// one answer. Other angles are not reduced. Field names the six in their order, for code
// that goes through all of them. ApproxLatitudes holds what the user may know besides:
// the sites' latitudes roughly, in degrees, for the choice between two triangles.
#pragma once

enum class Field { Azimuth1, Altitude1, Azimuth2, Altitude2, Distance, Declination };

inline constexpr Field kFields[] = {Field::Azimuth1,  Field::Altitude1, Field::Azimuth2,
                                    Field::Altitude2, Field::Distance,  Field::Declination};
inline constexpr int kFieldCount = sizeof kFields / sizeof kFields[0];

struct TypedObservation {
  double Azimuth1;   // degrees from the south, positive toward the west
  double Altitude1;  // degrees above the horizon
  double Azimuth2;
  double Altitude2;
  double Distance;     // km
  double Declination;  // degrees, north positive
};

struct Observation {
  double Azimuth1;  // radians
  double Altitude1;
  double Azimuth2;
  double Altitude2;
  double Distance;  // km
  double Declination;
};

// The observation as the computation takes it: in degrees (as typed, or the altitudes as
// the shadows gave them), for the checks of impossible values and the details, and in
// radians, for the triangles and the pictures.
struct TakenObservation {
  TypedObservation Degrees;
  Observation Radians;
};

// A site without one (Has1, Has2 false) is left to the default choice.
struct ApproxLatitudes {
  bool Has1 = false;
  bool Has2 = false;
  double Latitude1 = 0.0;  // degrees, north positive
  double Latitude2 = 0.0;
};

double &FieldValue(TypedObservation &typed, Field field);
double FieldValue(const TypedObservation &typed, Field field);

double Radians(double degrees);
double Degrees(double radians);  // the extended quotient by the degree, rounded once
double AzimuthRadians(double degrees);
Observation ObservationInRadians(const TypedObservation &typed);
TakenObservation TakeObservation(const TypedObservation &typed);
