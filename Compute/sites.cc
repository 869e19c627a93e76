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

// Site 2 is examined only when site 1 has a triangle, as in ComputeRadius; a site's
// longitude is there whenever the site is solved.
SitesSolution ComputeSites(const TypedObservation &typed, const SunSeen &sun1, const SunSeen &sun2,
                           const ApproxLatitudes &approx) {
  SitesSolution s{};
  s.Declination1 = Radians(sun1.Declination);
  s.Declination2 = Radians(sun2.Declination);
  s.GreenwichHourAngle1 = sun1.GreenwichHourAngle;
  s.GreenwichHourAngle2 = sun2.GreenwichHourAngle;
  s.SameSun =
      sun1.Declination == sun2.Declination && sun1.GreenwichHourAngle == sun2.GreenwichHourAngle;
  RadiusSolution &r = s.Radius;
  if (s.SameSun) {
    TypedObservation common = typed;
    common.Declination = sun1.Declination;
    r = ComputeRadius(common, approx);
  } else {
    r = SolveSites(typed, sun1.Declination, sun2.Declination, approx);
    for (int i = 0; i < r.ChoiceCount; ++i) {
      Choice &c = r.Choices[i];
      c.D = CentralAngle(c.Latitude1, SiteLongitude(c.HourAngle1, sun1.GreenwichHourAngle),
                         c.Latitude2, SiteLongitude(c.HourAngle2, sun2.GreenwichHourAngle));
      c.Reason = RadiusOfAngle(typed.Distance, c.D, c.RE);
      if (i == r.Chosen) {
        r.Reason = c.Reason;
        r.D = c.D;
        r.RE = c.RE;
      }
    }
  }
  if (r.Site1.Reason == NoTriangle::None) {
    s.HasLongitude1 = true;
    s.Longitude1 = SiteLongitude(r.Site1.HourAngle, sun1.GreenwichHourAngle);
  }
  if (r.Site1.Reason == NoTriangle::None && r.Site2.Reason == NoTriangle::None) {
    s.HasLongitude2 = true;
    s.Longitude2 = SiteLongitude(r.Site2.HourAngle, sun2.GreenwichHourAngle);
  }
  return s;
}

// The difference of two doubles is rounded once; its remainder by 360 is exact.
double WestOfSite1(const SitesSolution &s) {
  if (!(s.HasLongitude1 && s.HasLongitude2))
    return WestOfSite1(s.Radius.Site1, s.Radius.Site2);
  double difference = Degrees(s.Longitude1) - Degrees(s.Longitude2);
  return (double)ExtendedRemainder(difference, 360.0L);
}
