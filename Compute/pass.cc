#include "Compute/pass.h"

#include "Compute/radius.h"
#include "Mathe/mathe.h"

double ShadowAltitude(double height, double length) { return Degrees(ArcTangens2(height, length)); }

double SunAzimuth(AzimuthBy by, double reading) {
  switch (by) {
    case AzimuthBy::Azimuth:
    case AzimuthBy::ShadowBearing: return reading;
    case AzimuthBy::SunBearing: return (double)((Extended)reading - 180.0L);
  }
  return reading;
}

PassResult ComputePass(const Pass &pass) {
  TypedObservation typed = pass.Typed;
  switch (pass.How.Altitude) {
    case AltitudeBy::Altitude: break;
    case AltitudeBy::Shadow:
      typed.Altitude1 = ShadowAltitude(pass.StickHeight, pass.Shadow1);
      typed.Altitude2 = ShadowAltitude(pass.StickHeight, pass.Shadow2);
      break;
  }
  if (pass.Refraction) {
    typed.Altitude1 = TrueAltitude(typed.Altitude1, pass.RefractionAir);
    typed.Altitude2 = TrueAltitude(typed.Altitude2, pass.RefractionAir);
  }
  switch (pass.How.Sun) {
    case SunBy::Declination: break;
    case SunBy::Instants:
      return ComputeSites(TakeObservation(typed), SunSeenAt(pass.Time1, pass.EphemerisOffset),
                          SunSeenAt(pass.Time2, pass.EphemerisOffset), pass.Approx);
  }
  // Each part written once, in place: a pass costs no more than its computation.
  PassResult result;
  result.Taken.Degrees = typed;
  result.Taken.Radians = ObservationInRadians(typed);
  result.Radius = ComputeRadius(result.Taken, pass.Approx);
  const double declination = result.Taken.Radians.Declination;
  result.Sites = {true, declination, declination, 0.0, 0.0, false, false, 0.0, 0.0};
  return result;
}

// Two suns that are one gave the result by ComputeRadius: so do its choices.
Choices EveryChoice(const PassResult &result) {
  return result.Sites.SameSun ? OneSunChoices(result.Taken.Radians, result.Radius)
                              : TwoSunChoices(result);
}
