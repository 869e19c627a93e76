#include "Compute/radius.h"

#include <cmath>

#include "Arith/extended.h"
#include "Mathe/mathe.h"
#include "Mathe/vektor.h"

namespace {

// Half an ulp above the largest double: an extended value from here on stores as inf.
constexpr Extended kDoubleOverflow = 0x1.fffffffffffff8p+1023L;
// From here on the sine and cosine leave their argument unreduced, as the x87's fsin and
// fcos do (the software arithmetic gives their bits), and the program takes 0.
constexpr Extended kSineRange = 0x1p63L;
// Below this divisor Napier's analogy gives way to its companion.
constexpr Extended kMeridianDivisor = 0x1p-20L;

// Napier's analogy: tan(c/2) = tan((p + z)/2) * cos((a + t)/2) / cos((a - t)/2), with
// the one-argument arctangent, so c lies in (-pi, pi). Where the divisor is below 2^-20
// (the sun in the meridian, a = pi and t = 0, makes it 0 over 0) the companion analogy
// tan(c/2) = tan((p - z)/2) * sin((a + t)/2) / sin((a - t)/2) takes over, its divisor
// near 1 there. Each half-sum or half-difference for Tangens is rounded to double as its
// argument; those of the sines and cosines stay extended. A zero divisor of the companion
// (both sines and cosines vanish for angles of 2^63 or more) gives no colatitude.
bool Colatitude(double p, double z, double a, double t, double &c) {
  double tangent = Tangens((double)(((Extended)p + z) * 0.5L));
  Extended m = ExtendedCos(((Extended)a + t) * 0.5L) * tangent;
  Extended d = ExtendedCos(((Extended)a - t) * 0.5L);
  if (IsLess(ExtendedAbs(d), kMeridianDivisor)) {
    tangent = Tangens((double)(((Extended)p - z) * 0.5L));
    m = ExtendedSin(((Extended)a + t) * 0.5L) * tangent;
    d = ExtendedSin(((Extended)a - t) * 0.5L);
    if (d == 0.0L)
      return false;
  }
  c = (double)(2.0L * ExtendedAtan(m / d));
  return true;
}

// The latitude of the triangle with hour angle t; why it has none.
NoTriangle Latitude(double p, double z, double a, double t, double &latitude) {
  double c;
  if (!Colatitude(p, z, a, t, c))
    return NoTriangle::AngleTooLarge;
  if (IsLess(c, 0.0))
    return NoTriangle::BeyondPole;
  latitude = (double)(kHalfPi - c);
  return NoTriangle::None;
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
//   3  sin z * sin a < sin p    two: t0 and pi - t0
//   4  sin z * sin a = sin p    right angle at the sun: t = pi/2
//   5  otherwise                no triangle
// The comparisons are exact and quiet, in extended precision. In cases 1 to 4 a zero
// sin p or an arcsine argument beyond +-1 (the sun east of the meridian with no triangle)
// means the observation has no triangle either; only cases 1 and 3 need the arcsine.
// A colatitude below 0 is no triangle. In case 3 both triangles are solved; where both
// are solutions the second is taken, or the first where it lies strictly nearer the
// approximate latitude.
SiteSolution SolveSite(double declination, double azimuth, double altitude,
                       std::optional<double> approxLatitude) {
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
    return NoSolution(siteCase,
                      unreduced ? NoTriangle::AngleTooLarge : NoTriangle::AltitudeDeclination);
  // No reducible double makes the sine of the polar distance 0: p is never a multiple of pi.
  if (sinP == 0.0L)
    return NoSolution(siteCase, NoTriangle::AngleTooLarge);
  double x = (double)(sinA * (sinZ / sinP));
  if (!(x >= -1.0 && x <= 1.0))
    return NoSolution(siteCase, unreduced ? NoTriangle::AngleTooLarge : NoTriangle::SunEast);

  SiteSolution s = NoSolution(siteCase, NoTriangle::None);
  if (siteCase == SiteCase::TwoTriangles) {
    double t0 = ArcSinus(x);
    double t[2] = {t0, (double)(kPi - t0)};
    double latitude[2] = {0.0, 0.0};
    NoTriangle reason[2] = {Latitude(p, z, a, t[0], latitude[0]),
                            Latitude(p, z, a, t[1], latitude[1])};
    if (reason[0] != NoTriangle::None && reason[1] != NoTriangle::None) {
      s.Reason = reason[1] == NoTriangle::BeyondPole ? reason[1] : reason[0];
      return s;
    }
    int taken = 1;
    if (reason[1] != NoTriangle::None)
      taken = 0;
    else if (reason[0] == NoTriangle::None && approxLatitude &&
             IsLess(ExtendedAbs((Extended)latitude[0] - *approxLatitude),
                    ExtendedAbs((Extended)latitude[1] - *approxLatitude)))
      taken = 0;
    int other = 1 - taken;
    s.Taken = taken == 0 ? Triangle::First : Triangle::Second;
    s.Latitude = latitude[taken];
    s.HourAngle = t[taken];
    s.OtherReason = reason[other];
    s.HasOther = reason[other] == NoTriangle::None;
    s.OtherLatitude = s.HasOther ? latitude[other] : 0.0;
    s.OtherHourAngle = t[other];
    return s;
  }

  double t;
  if (siteCase == SiteCase::Isosceles)
    t = a;
  else if (siteCase == SiteCase::RightAngle)
    t = kHalfPiDouble;
  else {
    double t0 = ArcSinus(x);
    t = IsGreater(t0, a) ? (double)(-kPi - t0) : t0;
  }
  s.Reason = Latitude(p, z, a, t, s.Latitude);
  if (s.Reason != NoTriangle::None)
    return NoSolution(siteCase, s.Reason);
  s.HourAngle = t;
  return s;
}

namespace {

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

// An altitude or a declination beyond +-90 degrees, as typed: no sky shows one.
NoTriangle Impossible(double altitude, double declination) {
  if (IsGreater(std::fabs(altitude), 90.0))
    return NoTriangle::ImpossibleAltitude;
  if (IsGreater(std::fabs(declination), 90.0))
    return NoTriangle::ImpossibleDeclination;
  return NoTriangle::None;
}

// One of a site's triangles: which, and where it puts the site.
struct Candidate {
  Triangle Which;
  double Latitude;
  double HourAngle;
};

// A solved site's triangles, First before Second; the one of a site that has one.
int Candidates(const SiteSolution &s, Candidate out[2]) {
  Candidate taken = {s.Taken, s.Latitude, s.HourAngle};
  if (!s.HasOther) {
    out[0] = taken;
    return 1;
  }
  Candidate other = {s.Taken == Triangle::First ? Triangle::Second : Triangle::First,
                     s.OtherLatitude, s.OtherHourAngle};
  out[0] = s.Taken == Triangle::First ? taken : other;
  out[1] = s.Taken == Triangle::First ? other : taken;
  return 2;
}

// H is at right angles to the zenith R and to the sun S, which is the same for both
// sites, and R . S = sin h; so R1 . R2 = sin h1 sin h2 + cos h1 cos h2 (H1 . H2) = cos D.
// Rounding may carry k just past +-1: it is held to the arccosine's domain. Sites of the
// same latitude and hour angle share their zenith: D is 0 there, though the rounding of
// H . H may leave k a little below 1 and D near 1e-8.
NoRadius RadiusFrom(const Observation &o, double latitude1, double hourAngle1, double latitude2,
                    double hourAngle2, double &q, double &k, double &d, double &re) {
  bool sameZenith = latitude1 == latitude2 && hourAngle1 == hourAngle2;
  q = 0.0;
  k = 1.0;
  d = 0.0;
  if (!sameZenith) {
    Vektor h1 = VerticalPlaneNormal(latitude1, hourAngle1, o.Azimuth1);
    Vektor h2 = VerticalPlaneNormal(latitude2, hourAngle2, o.Azimuth2);
    q = DotVektor(h1, h2);
    Extended sin1, cos1, sin2, cos2;
    ExtendedSinCos(o.Altitude1, sin1, cos1);
    ExtendedSinCos(o.Altitude2, sin2, cos2);
    Extended sines = sin1 * sin2;
    Extended cosines = cos1 * cos2 * q;
    k = (double)(cosines + sines);
    if (k > 1.0)
      k = 1.0;
    else if (k < -1.0)
      k = -1.0;
    d = ArcCosinus(k);
  }
  return RadiusOfAngle(o.Distance, d, re);
}

}  // namespace

// A distance of 0 km or below, coinciding observations (D = 0) and a radius beyond the
// range of a double give no radius, in this order.
NoRadius RadiusOfAngle(double distance, double d, double &re) {
  if (IsLessEqual(distance, 0.0))
    return NoRadius::Distance;
  if (d == 0.0)
    return NoRadius::SameZenith;
  Extended radius = distance / (Extended)d;
  if (!(IsLess(radius, kDoubleOverflow) && IsGreater(radius, -kDoubleOverflow)))
    return NoRadius::BeyondDouble;
  re = (double)radius;
  return NoRadius::None;
}

// The values as typed are checked; the solving takes them in radians.
RadiusSolution SolveSites(const TakenObservation &taken, double declination1, double declination2,
                          const ApproxLatitudes &approx) {
  const TypedObservation &typed = taken.Degrees;
  const Observation &o = taken.Radians;
  RadiusSolution r{};
  NoTriangle impossible = Impossible(typed.Altitude1, declination1);
  r.Site1 = impossible != NoTriangle::None
                ? NoSolution(SiteCase::NotExamined, impossible)
                : SolveSite(Radians(declination1), o.Azimuth1, o.Altitude1,
                            approx.Has1 ? std::optional(Radians(approx.Latitude1)) : std::nullopt);
  if (r.Site1.Reason != NoTriangle::None) {
    r.Reason = NoRadius::Site1;
    return r;
  }
  impossible = Impossible(typed.Altitude2, declination2);
  r.Site2 = impossible != NoTriangle::None
                ? NoSolution(SiteCase::NotExamined, impossible)
                : SolveSite(Radians(declination2), o.Azimuth2, o.Altitude2,
                            approx.Has2 ? std::optional(Radians(approx.Latitude2)) : std::nullopt);
  if (r.Site2.Reason != NoTriangle::None)
    r.Reason = NoRadius::Site2;
  return r;
}

RadiusSolution ComputeRadius(const TakenObservation &taken, const ApproxLatitudes &approx) {
  const double declination = taken.Degrees.Declination;
  RadiusSolution r = SolveSites(taken, declination, declination, approx);
  if (r.Reason != NoRadius::None)
    return r;
  r.Reason = RadiusFrom(taken.Radians, r.Site1.Latitude, r.Site1.HourAngle, r.Site2.Latitude,
                        r.Site2.HourAngle, r.Q, r.K, r.D, r.RE);
  return r;
}

RadiusSolution ComputeRadius(const TypedObservation &typed, const ApproxLatitudes &approx) {
  return ComputeRadius(TakeObservation(typed), approx);
}

// Site 1's triangles in the outer loop, site 2's in the inner, First before Second.
Choices ListChoices(const RadiusSolution &r) {
  Choices list{};
  if (r.Site1.Reason != NoTriangle::None || r.Site2.Reason != NoTriangle::None ||
      r.Site2.Case == SiteCase::NotExamined)
    return list;
  Candidate site1[2], site2[2];
  int count1 = Candidates(r.Site1, site1), count2 = Candidates(r.Site2, site2);
  for (int i = 0; i < count1; ++i)
    for (int j = 0; j < count2; ++j) {
      Choice &c = list.Of[list.Count];
      c.Triangle1 = site1[i].Which;
      c.Triangle2 = site2[j].Which;
      c.Latitude1 = site1[i].Latitude;
      c.Latitude2 = site2[j].Latitude;
      c.HourAngle1 = site1[i].HourAngle;
      c.HourAngle2 = site2[j].HourAngle;
      if (c.Triangle1 == r.Site1.Taken && c.Triangle2 == r.Site2.Taken)
        list.Chosen = list.Count;
      ++list.Count;
    }
  return list;
}

// Each choice as ComputeRadius computes the one taken, so that choice has its radius.
Choices OneSunChoices(const Observation &o, const RadiusSolution &r) {
  Choices list = ListChoices(r);
  for (int i = 0; i < list.Count; ++i) {
    Choice &c = list.Of[i];
    double q, k;
    c.Reason = RadiusFrom(o, c.Latitude1, c.HourAngle1, c.Latitude2, c.HourAngle2, q, k, c.D, c.RE);
  }
  return list;
}

Extended Circumference(double radius) { return 2.0L * kPi * radius; }
// Hour angles grow to the west, so site 2 lies as far west of site 1 as its hour angle is
// smaller. The difference of two doubles is rounded once; its remainder by 360 is exact.
double WestOfSite1(const SiteSolution &site1, const SiteSolution &site2) {
  double difference = Degrees(site1.HourAngle) - Degrees(site2.HourAngle);
  return (double)ExtendedRemainder(difference, 360.0L);
}
