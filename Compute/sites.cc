#include "Compute/sites.h"

#include "Arith/extended.h"
#include "Mathe/mathe.h"

namespace {

constexpr Extended kTwoPi = 0xc.90fdaa22168c235p-1L;  // 6.28318530717958647703

Extended HalfSine(Extended difference) { return ExtendedSin(difference * 0.5L); }

}  // namespace

SunSeen SunSeenAt(const Instant &instant, double declinationOffset) {
  SunPlace place = SunPlaceAt(instant);
  return {(double)((Extended)place.Declination + declinationOffset),
          Radians(place.GreenwichHourAngle)};
}

// The remainder by the extended 2 pi is exact for the extended operands, so the longitude
// is the same to the last bit on every build.
double SiteLongitude(double hourAngle, double greenwichHourAngle) {
  return (double)ExtendedRemainder((Extended)hourAngle - greenwichHourAngle, kTwoPi);
}

// Rounding may carry h a little past 0 or 1; it is held there, so that neither square
// root sees a negative number.
double CentralAngle(double latitude1, double longitude1, double latitude2, double longitude2) {
  Extended north = HalfSine((Extended)latitude2 - latitude1);
  Extended east = HalfSine((Extended)longitude2 - longitude1);
  Extended h = north * north + ExtendedCos(latitude1) * ExtendedCos(latitude2) * (east * east);
  if (IsLess(h, 0.0L))
    h = 0.0L;
  else if (IsGreater(h, 1.0L))
    h = 1.0L;
  return (double)((Extended)2.0L *
                  ArcTangens2((double)ExtendedSqrt(h), (double)ExtendedSqrt(1.0L - h)));
}

namespace {

// The radius of the triangles at the two longitudes the suns give them.
NoRadius TwoSunRadius(double distance, const SitesSolution &s, double latitude1, double hourAngle1,
                      double latitude2, double hourAngle2, double &d, double &re) {
  d = CentralAngle(latitude1, SiteLongitude(hourAngle1, s.GreenwichHourAngle1), latitude2,
                   SiteLongitude(hourAngle2, s.GreenwichHourAngle2));
  return RadiusOfAngle(distance, d, re);
}

}  // namespace

// Site 2 is examined only when site 1 has a triangle, as in ComputeRadius; a site's
// longitude is there whenever the site is solved.
PassResult ComputeSites(const TakenObservation &taken, const SunSeen &sun1, const SunSeen &sun2,
                        const ApproxLatitudes &approx) {
  PassResult result{};
  result.Taken = taken;
  SitesSolution &s = result.Sites;
  s.Declination1 = Radians(sun1.Declination);
  s.Declination2 = Radians(sun2.Declination);
  s.GreenwichHourAngle1 = sun1.GreenwichHourAngle;
  s.GreenwichHourAngle2 = sun2.GreenwichHourAngle;
  s.SameSun =
      sun1.Declination == sun2.Declination && sun1.GreenwichHourAngle == sun2.GreenwichHourAngle;
  RadiusSolution &r = result.Radius;
  if (s.SameSun) {
    result.Taken.Degrees.Declination = sun1.Declination;
    result.Taken.Radians.Declination = s.Declination1;
    r = ComputeRadius(result.Taken, approx);
  } else {
    r = SolveSites(taken, sun1.Declination, sun2.Declination, approx);
    if (r.Reason == NoRadius::None)
      r.Reason = TwoSunRadius(taken.Degrees.Distance, s, r.Site1.Latitude, r.Site1.HourAngle,
                              r.Site2.Latitude, r.Site2.HourAngle, r.D, r.RE);
  }
  if (r.Site1.Reason == NoTriangle::None) {
    s.HasLongitude1 = true;
    s.Longitude1 = SiteLongitude(r.Site1.HourAngle, sun1.GreenwichHourAngle);
  }
  if (r.Site1.Reason == NoTriangle::None && r.Site2.Reason == NoTriangle::None) {
    s.HasLongitude2 = true;
    s.Longitude2 = SiteLongitude(r.Site2.HourAngle, sun2.GreenwichHourAngle);
  }
  return result;
}

Choices TwoSunChoices(const PassResult &result) {
  Choices list = ListChoices(result.Radius);
  for (int i = 0; i < list.Count; ++i) {
    if (i == list.Chosen)  // the result's own
      continue;
    Choice &c = list.Of[i];
    c.Reason = TwoSunRadius(result.Taken.Degrees.Distance, result.Sites, c.Latitude1, c.HourAngle1,
                            c.Latitude2, c.HourAngle2, c.D, c.RE);
  }
  return list;
}

// The difference of two doubles is rounded once; its remainder by 360 is exact.
double WestOfSite1(const PassResult &result) {
  const SitesSolution &s = result.Sites;
  if (!(s.HasLongitude1 && s.HasLongitude2))
    return WestOfSite1(result.Radius.Site1, result.Radius.Site2);
  double difference = Degrees(s.Longitude1) - Degrees(s.Longitude2);
  return (double)ExtendedRemainder(difference, 360.0L);
}
