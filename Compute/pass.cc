#include "Compute/pass.h"

#include "Compute/radius.h"
#include "Mathe/mathe.h"

double ShadowAltitude(double height, double length) { return Degrees(ArcTangens2(height, length)); }

double CompassAzimuth(double bearing) { return (double)((Extended)bearing - 180.0L); }

TypedObservation PassObservation(const Pass &pass) {
  TypedObservation typed = pass.Typed;
  if (pass.HasStick) {
    typed.Altitude1 = ShadowAltitude(pass.StickHeight, pass.Shadow1);
    typed.Altitude2 = ShadowAltitude(pass.StickHeight, pass.Shadow2);
  }
  if (pass.Refraction) {
    typed.Altitude1 = TrueAltitude(typed.Altitude1, pass.RefractionAir);
    typed.Altitude2 = TrueAltitude(typed.Altitude2, pass.RefractionAir);
  }
  return typed;
}

SitesSolution ComputePass(const Pass &pass) {
  TypedObservation typed = PassObservation(pass);
  if (pass.HasInstants)
    return ComputeSites(typed, SunSeenAt(pass.Time1, pass.EphemerisOffset),
                        SunSeenAt(pass.Time2, pass.EphemerisOffset), pass.Approx);
  SitesSolution s{};
  s.Radius = ComputeRadius(typed, pass.Approx);
  s.SameSun = true;
  s.Declination1 = s.Declination2 = Radians(typed.Declination);
  return s;
}
