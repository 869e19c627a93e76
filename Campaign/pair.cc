/*
 * Works out one pair of solved schools: the map distance, the sun's angle, the angle between the
 * normals, and the radius or the reason it is missing. PairOf goes one of three ways: latitudes
 * alone for a meridian pair, ComputeSites for two readings under one sun, and the central angle
 * between sun positions for the rest. Map positions arrive in degrees and sun positions in
 * radians, so only the map's are converted.
 */
#include "Campaign/pair.h"

#include "Arith/extended.h"
#include "Campaign/geodesy.h"

namespace {

// The two readings as one pass of the batch mode with time1 and time2 and the map
// latitudes as approx_latitude1 and approx_latitude2.
double SameSunRadius(const School &a, const Sight &sightA, const School &b, const Sight &sightB,
                     double distance, double &angle, NoRadius &reason) {
  TypedObservation typed{sightA.Azimuth,  sightA.Altitude, sightB.Azimuth,
                         sightB.Altitude, distance,        sightA.Sun.Declination};
  ApproxLatitudes approx{true, true, a.Latitude, b.Latitude};
  PassResult s = ComputeSites(TakeObservation(typed), sightA.Sun, sightB.Sun, approx);
  angle = s.Radius.D;
  reason = s.Radius.Reason;
  return s.Radius.RE;
}

}  // namespace

// The differences of latitudes are taken in extended precision and rounded once.
PairFigures PairOf(const School &a, const Sight &sightA, const School &b, const Sight &sightB) {
  PairFigures p{};
  // One noon reading is enough, since its Sight holds no longitude for a central angle.
  if (sightA.Noon || sightB.Noon) {
    p.Kind = PairKind::Meridian;
    p.Distance = MeridianArc(a.Latitude, b.Latitude);
    p.Angle = (double)ExtendedAbs((Extended)sightA.Latitude - sightB.Latitude);
    p.Normals = Radians((double)ExtendedAbs((Extended)a.Latitude - b.Latitude));
    p.Reason = RadiusOfAngle(p.Distance, p.Angle, p.Radius);
    return p;
  }
  p.Kind = PairKind::Sights;
  p.Distance = GeodesicBetween(a.Latitude, a.Longitude, b.Latitude, b.Longitude).Distance;
  p.Normals = CentralAngle(Radians(a.Latitude), Radians(a.Longitude), Radians(b.Latitude),
                           Radians(b.Longitude));
  // Compared exactly, without tolerance: SameSunRadius puts only sightA's declination into the
  // typed observation, so it must be sightB's as well.
  bool sameSun = sightA.Sun.Declination == sightB.Sun.Declination &&
                 sightA.Sun.GreenwichHourAngle == sightB.Sun.GreenwichHourAngle;
  if (sameSun) {
    p.Radius = SameSunRadius(a, sightA, b, sightB, p.Distance, p.Angle, p.Reason);
    return p;
  }
  p.Angle = CentralAngle(sightA.Latitude, sightA.Longitude, sightB.Latitude, sightB.Longitude);
  p.Reason = RadiusOfAngle(p.Distance, p.Angle, p.Radius);
  return p;
}
