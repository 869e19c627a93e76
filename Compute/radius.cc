#include "Compute/radius.h"

#include <cmath>

#include "Mathe/mathe.h"
#include "Runtime/extended.h"

namespace {

// Half an ulp above the largest double: an extended value from here on stores as inf.
constexpr Extended kDoubleOverflow = 0x1.fffffffffffff8p+1023L;
// From here on fsin and fcos leave their argument unreduced and the program takes 0.
constexpr Extended kSineRange = 0x1p63L;

// Napier's analogy: tan(c/2) = tan((p + z)/2) * cos((a + t)/2) / cos((a - t)/2),
// with the one-argument arctangent, so c lies in (-pi, pi). The half-sum for Tangens is
// rounded to double as its argument; the cosines' arguments stay extended. A zero divisor
// (both cosines vanish for angles of 2^63 or more) gives no colatitude.
bool Colatitude(double p, double z, double a, double t, double &c) {
  double tangent = Tangens((double)(((Extended)p + z) * 0.5L));
  Extended m = ExtendedCos(((Extended)a + t) * 0.5L) * tangent;
  Extended d = ExtendedCos(((Extended)a - t) * 0.5L);
  if (d == 0.0L)
    return false;
  c = (double)(2.0L * ExtendedAtan(m / d));
  return true;
}

SiteSolution NoSolution(SiteCase siteCase, NoTriangle reason) {
  SiteSolution s{};
  s.Case = siteCase;
  s.Reason = reason;
  return s;
}

}  // namespace

// The sine rule sin t = sin a * sin z / sin p gives the hour angle; which of its
// solutions holds follows from comparing sin p with sin z (and with sin z * sin a):
//   1  sin p > sin z            one solution: t0, or -pi - t0 when t0 > a
//   2  sin p = sin z            isosceles: t = a
//   3  sin z * sin a < sin p    two: t0 and pi - t0; the second is taken
//   4  sin z * sin a = sin p    right angle at the sun: t = pi/2
//   5  otherwise                no triangle
// The comparisons are exact and quiet, in extended precision. In cases 1 to 4 a zero
// sin p or an arcsine argument beyond +-1 (the sun east of the meridian with no triangle)
// means the observation has no triangle either; only cases 1 and 3 need the arcsine.
SiteSolution SolveSite(double declination, double azimuth, double altitude) {
  double p = (double)(kHalfPi - declination);
  double a = (double)(kPi - azimuth);
  double z = (double)(kHalfPi - altitude);
  Extended sinP = ExtendedSin(p), sinZ = ExtendedSin(z), sinA = ExtendedSin(a);

  SiteCase siteCase;
  Extended product = sinZ * sinA;
  if (IsGreater(sinP, sinZ))
    siteCase = SiteCase::OneTriangle;
  else if (sinP == sinZ)
    siteCase = SiteCase::Isosceles;
  else if (IsLess(product, sinP))
    siteCase = SiteCase::TwoTriangles;
  else if (product == sinP)
    siteCase = SiteCase::RightAngle;
  else
    siteCase = SiteCase::NoTriangle;
  bool unreduced = !IsLess(ExtendedAbs((Extended)p), kSineRange) ||
                   !IsLess(ExtendedAbs((Extended)z), kSineRange) ||
                   !IsLess(ExtendedAbs((Extended)a), kSineRange);
  if (siteCase == SiteCase::NoTriangle)
    return NoSolution(siteCase, unreduced ? NoTriangle::AngleTooLarge
                                          : NoTriangle::AltitudeDeclination);
  // No reducible double makes the sine of the polar distance 0: p is never a multiple of pi.
  if (sinP == 0.0L)
    return NoSolution(siteCase, NoTriangle::AngleTooLarge);
  double x = (double)(sinA * (sinZ / sinP));
  if (!(x >= -1.0 && x <= 1.0))
    return NoSolution(siteCase, unreduced ? NoTriangle::AngleTooLarge : NoTriangle::SunEast);

  SiteSolution s = NoSolution(siteCase, NoTriangle::None);
  double t;
  if (siteCase == SiteCase::Isosceles) {
    t = a;
  } else if (siteCase == SiteCase::RightAngle) {
    t = kHalfPiDouble;
  } else {
    double t0 = ArcSinus(x);
    if (siteCase == SiteCase::OneTriangle) {
      t = IsGreater(t0, a) ? (double)(-kPi - t0) : t0;
    } else {
      t = (double)(kPi - t0);
      s.HasOther = true;
      s.OtherHourAngle = t0;
      double c0;
      if (Colatitude(p, z, a, t0, c0)) {
        s.HasOtherLatitude = true;
        s.OtherLatitude = (double)(kHalfPi - c0);
      }
    }
  }

  double c;
  if (!Colatitude(p, z, a, t, c)) {
    s.Reason = NoTriangle::AngleTooLarge;
    return s;
  }
  s.Latitude = (double)(kHalfPi - c);
  s.HourAngle = t;
  return s;
}

// H = cos A * E - sin A * N: the horizontal unit vector at right angles to the sun's
// azimuth, the normal of the vertical plane through the sun; E = (-sin t, cos t, 0) and
// N = (-sin phi cos t, -sin phi sin t, cos phi) are the site's east and north.
Vektor VerticalPlaneNormal(double latitude, double hourAngle, double azimuth) {
  Extended sinT, cosT, sinPhi, cosPhi, sinA, cosA;
  ExtendedSinCos(hourAngle, sinT, cosT);
  ExtendedSinCos(latitude, sinPhi, cosPhi);
  ExtendedSinCos(azimuth, sinA, cosA);
  Vektor east, north, normal;
  MakeVektor(east, (double)-sinT, (double)cosT, 0.0);
  MakeVektor(north, (double)(-sinPhi * cosT), (double)(-sinPhi * sinT), (double)cosPhi);
  ScaleVektor(east, (double)cosA);
  ScaleVektor(north, (double)-sinA);
  AddVektor(east, north, normal);
  return normal;
}

// H is at right angles to the zenith R and to the sun S, which is the same for both
// sites, and R . S = sin h; so R1 . R2 = sin h1 sin h2 + cos h1 cos h2 (H1 . H2) = cos D.
// Rounding may carry k just past +-1: it is held to the arccosine's domain. Coinciding
// observations (D = 0) and a radius beyond the range of a double give no radius. Sites of
// the same latitude and hour angle share their zenith: D is 0 there, though the rounding
// of H . H may leave k a little below 1 and D near 1e-8.
RadiusSolution ComputeRadius(const Observation &o) {
  RadiusSolution r{};
  r.Site1 = SolveSite(o.Declination, o.Azimuth1, o.Altitude1);
  if (r.Site1.Reason != NoTriangle::None) {
    r.Reason = NoRadius::Site1;
    return r;
  }
  r.Site2 = SolveSite(o.Declination, o.Azimuth2, o.Altitude2);
  if (r.Site2.Reason != NoTriangle::None) {
    r.Reason = NoRadius::Site2;
    return r;
  }
  const SiteSolution &s1 = r.Site1, &s2 = r.Site2;
  if (s1.Latitude == s2.Latitude && s1.HourAngle == s2.HourAngle) {
    r.Reason = NoRadius::SameZenith;
    r.K = 1.0;
    return r;
  }
  Vektor h1 = VerticalPlaneNormal(s1.Latitude, s1.HourAngle, o.Azimuth1);
  Vektor h2 = VerticalPlaneNormal(s2.Latitude, s2.HourAngle, o.Azimuth2);
  r.Q = DotVektor(h1, h2);
  Extended sin1, cos1, sin2, cos2;
  ExtendedSinCos(o.Altitude1, sin1, cos1);
  ExtendedSinCos(o.Altitude2, sin2, cos2);
  Extended sines = sin1 * sin2;
  Extended cosines = cos1 * cos2 * r.Q;
  double k = (double)(cosines + sines);
  if (k > 1.0)
    k = 1.0;
  else if (k < -1.0)
    k = -1.0;
  r.K = k;
  r.D = ArcCosinus(k);
  if (r.D == 0.0) {
    r.Reason = NoRadius::SameZenith;
    return r;
  }
  Extended radius = o.Distance / (Extended)r.D;
  if (!(IsLess(radius, kDoubleOverflow) && IsGreater(radius, -kDoubleOverflow))) {
    r.Reason = NoRadius::BeyondDouble;
    return r;
  }
  r.RE = (double)radius;
  return r;
}
