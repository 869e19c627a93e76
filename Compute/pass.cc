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

namespace {

// Both sites under the typed declination's sun. Returned as it is made, so that nothing of
// it is copied on the way out.
PassResult OneSun(const TakenObservation &taken, const ApproxLatitudes &approx) {
  const double declination = taken.Radians.Declination;
  return {taken,
          {true, declination, declination, 0.0, 0.0, false, false, 0.0, 0.0},
          ComputeRadius(taken, approx)};
}

}  // namespace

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
    case SunBy::Declination: return OneSun(TakeObservation(typed), pass.Approx);
    case SunBy::Instants:
      return ComputeSites(TakeObservation(typed), SunSeenAt(pass.Time1, pass.EphemerisOffset),
                          SunSeenAt(pass.Time2, pass.EphemerisOffset), pass.Approx);
  }
  return OneSun(TakeObservation(typed), pass.Approx);
}

// Two suns that are one gave the result by ComputeRadius: so do its choices.
Choices EveryChoice(const PassResult &result) {
  return result.Sites.SameSun ? OneSunChoices(result.Taken.Radians, result.Radius)
                              : TwoSunChoices(result);
}
