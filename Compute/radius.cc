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

SiteSolution NoSolution(SiteCase siteCase, NoTriangle reason) {
  SiteSolution s{};
  s.Case = siteCase;
  s.Reason = reason;
  return s;
}

// One site's triangle on its way through the solver's steps. SolveSites takes each step
// for both sites before the next: the two sites' instructions are independent, and the
// processor overlaps them only where they stand near each other in the instruction
// stream. The steps are the same for one site (SolveSite), in the same order.
struct SiteWork {
  double P, Z, A;  // the polar distance, the zenith distance, the angle at the zenith
  Extended SinP;
  double X;  // the sine rule's sin t, rounded
  SiteCase Case;
  int Triangles;         // the hour angles to solve: 1, or 2 in case 3
  double T[2];           // their hour angles
  double Tangent;        // tan((p + z)/2), the same for both
  Extended Quotient[2];  // tan(c/2) of each
  NoTriangle Reason[2];
  double Latitude[2];
};

// The sides, their sines and the case: comparisons exact and quiet, in extended
// precision. samePolarDistance is another site whose sine of p this one takes where its
// p is the same (the same declination), or null. Why the site has no triangle, or None.
NoTriangle SiteCases(SiteWork &w, double declination, double azimuth, double altitude,
                     const SiteWork *samePolarDistance) {
  w.P = (double)(kHalfPi - declination);
  w.A = (double)(kPi - azimuth);
  w.Z = (double)(kHalfPi - altitude);
  Extended sinP =
      samePolarDistance && samePolarDistance->P == w.P ? samePolarDistance->SinP : ExtendedSin(w.P);
  Extended sinZ = ExtendedSin(w.Z), sinA = ExtendedSin(w.A);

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
  bool unreduced = !IsLess(ExtendedAbs((Extended)w.P), kSineRange) ||
                   !IsLess(ExtendedAbs((Extended)w.Z), kSineRange) ||
                   !IsLess(ExtendedAbs((Extended)w.A), kSineRange);
  w.Case = siteCase;
  if (siteCase == SiteCase::NoTriangle)
    return unreduced ? NoTriangle::AngleTooLarge : NoTriangle::AltitudeDeclination;
  if (sinP == 0.0L)  // no reducible double is a multiple of pi
    return NoTriangle::AngleTooLarge;
  w.X = (double)(sinA * (sinZ / sinP));
  if (!(w.X >= -1.0 && w.X <= 1.0))
    return unreduced ? NoTriangle::AngleTooLarge : NoTriangle::SunEast;
  w.SinP = sinP;  // kept only for a site with a triangle
  return NoTriangle::None;
}

// The hour angles the case gives (only cases 1 and 3 need the arcsine), and the tangent
// of Napier's analogy, which waits for none of them.
void SiteHourAngles(SiteWork &w) {
  w.Triangles = 1;
  switch (w.Case) {
    case SiteCase::TwoTriangles:
      w.Triangles = 2;
      w.T[0] = ArcSinus(w.X);
      w.T[1] = (double)(kPi - w.T[0]);
      break;
    case SiteCase::Isosceles: w.T[0] = w.A; break;
    case SiteCase::RightAngle: w.T[0] = kHalfPiDouble; break;
    case SiteCase::OneTriangle: {
      double t0 = ArcSinus(w.X);
      w.T[0] = IsGreater(t0, w.A) ? (double)(-kPi - t0) : t0;
      break;
    }
    case SiteCase::NotExamined:
    case SiteCase::NoTriangle: w.Triangles = 0; break;
  }
  w.Tangent = Tangens((double)(((Extended)w.P + w.Z) * 0.5L));
}

// Napier's analogy: tan(c/2) = tan((p + z)/2) * cos((a + t)/2) / cos((a - t)/2), with
// the one-argument arctangent, so c lies in (-pi, pi). Where the divisor is below 2^-20
// (the sun in the meridian, a = pi and t = 0, makes it 0 over 0) the companion analogy
// tan(c/2) = tan((p - z)/2) * sin((a + t)/2) / sin((a - t)/2) takes over, its divisor
// near 1 there. Each half-sum or half-difference for Tangens is rounded to double as its
// argument; those of the sines and cosines stay extended. A zero divisor of the companion
// (both sines and cosines vanish for angles of 2^63 or more) gives no colatitude. This
// step makes each hour angle's tan(c/2), the next its arctangent, so that the two sites'
// arctangents stand side by side.
void SiteQuotients(SiteWork &w) {
  for (int i = 0; i < w.Triangles; ++i) {
    Extended m = ExtendedCos(((Extended)w.A + w.T[i]) * 0.5L) * w.Tangent;
    Extended d = ExtendedCos(((Extended)w.A - w.T[i]) * 0.5L);
    if (IsLess(ExtendedAbs(d), kMeridianDivisor)) {
      double companion = Tangens((double)(((Extended)w.P - w.Z) * 0.5L));
      m = ExtendedSin(((Extended)w.A + w.T[i]) * 0.5L) * companion;
      d = ExtendedSin(((Extended)w.A - w.T[i]) * 0.5L);
      if (d == 0.0L) {
        w.Reason[i] = NoTriangle::AngleTooLarge;
        continue;
      }
    }
    w.Quotient[i] = m / d;
    w.Reason[i] = NoTriangle::None;
  }
}

// Each hour angle's latitude, pi/2 - c; a colatitude below 0 puts the site beyond the pole.
void SiteLatitudes(SiteWork &w) {
  for (int i = 0; i < w.Triangles; ++i) {
    if (w.Reason[i] != NoTriangle::None)
      continue;
    double c = (double)(2.0L * ExtendedAtan(w.Quotient[i]));
    w.Reason[i] = IsLess(c, 0.0) ? NoTriangle::BeyondPole : NoTriangle::None;
    w.Latitude[i] = (double)(kHalfPi - c);
  }
}

// The triangle taken. In case 3, where both are solutions the second is taken, or the
// first where it lies strictly nearer the approximate latitude.
SiteSolution SiteChoice(const SiteWork &w, std::optional<double> approxLatitude) {
  SiteSolution s = NoSolution(w.Case, NoTriangle::None);
  if (w.Triangles == 1) {
    if (w.Reason[0] != NoTriangle::None)
      return NoSolution(s.Case, w.Reason[0]);
    s.Latitude = w.Latitude[0];
    s.HourAngle = w.T[0];
    return s;
  }
  if (w.Reason[0] != NoTriangle::None && w.Reason[1] != NoTriangle::None) {
    s.Reason = w.Reason[1] == NoTriangle::BeyondPole ? w.Reason[1] : w.Reason[0];
    return s;
  }
  int taken = 1;
  if (w.Reason[1] != NoTriangle::None)
    taken = 0;
  else if (w.Reason[0] == NoTriangle::None && approxLatitude &&
           IsLess(ExtendedAbs((Extended)w.Latitude[0] - *approxLatitude),
                  ExtendedAbs((Extended)w.Latitude[1] - *approxLatitude)))
    taken = 0;
  int other = 1 - taken;
  s.Taken = taken == 0 ? Triangle::First : Triangle::Second;
  s.Latitude = w.Latitude[taken];
  s.HourAngle = w.T[taken];
  s.OtherReason = w.Reason[other];
  s.HasOther = w.Reason[other] == NoTriangle::None;
  s.OtherLatitude = s.HasOther ? w.Latitude[other] : 0.0;
  s.OtherHourAngle = w.T[other];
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
// In cases 1 to 4 a zero sin p or an arcsine argument beyond +-1 (the sun east of the
// meridian with no triangle) means the observation has no triangle either. A colatitude
// below 0 is no triangle. In case 3 both triangles are solved.
SiteSolution SolveSite(double declination, double azimuth, double altitude,
                       std::optional<double> approxLatitude) {
  SiteWork w;
  NoTriangle why = SiteCases(w, declination, azimuth, altitude, nullptr);
  if (why != NoTriangle::None)
    return NoSolution(w.Case, why);
  SiteHourAngles(w);
  SiteQuotients(w);
  SiteLatitudes(w);
  return SiteChoice(w, approxLatitude);
}

namespace {

// H = cos A * E - sin A * N: the horizontal unit vector at right angles to the sun's
// azimuth, the normal of the vertical plane through the sun; E = (-sin t, cos t, 0) and
// N = (-sin phi cos t, -sin phi sin t, cos phi) are the site's east and north. The hour
// angle's sine and cosine come first: they wait for no latitude.
Vektor VerticalPlaneNormal(double latitude, double hourAngle, double azimuth) {
  Extended sinT, cosT, sinPhi, cosPhi, sinA, cosA;
  ExtendedSinCos(hourAngle, sinT, cosT);
  ExtendedSinCos(azimuth, sinA, cosA);
  ExtendedSinCos(latitude, sinPhi, cosPhi);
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

// The altitudes' part of cos D, the same for every choice of triangles: sin h1 sin h2
// and cos h1 cos h2.
struct AltitudeProducts {
  Extended Sines;
  Extended Cosines;
};

AltitudeProducts AltitudeProductsOf(const Observation &o) {
  Extended sin1, cos1, sin2, cos2;
  ExtendedSinCos(o.Altitude1, sin1, cos1);
  ExtendedSinCos(o.Altitude2, sin2, cos2);
  return {sin1 * sin2, cos1 * cos2};
}

bool SameZenith(double latitude1, double hourAngle1, double latitude2, double hourAngle2) {
  return latitude1 == latitude2 && hourAngle1 == hourAngle2;
}

// H is at right angles to the zenith R and to the sun S, which is the same for both
// sites, and R . S = sin h; so R1 . R2 = sin h1 sin h2 + cos h1 cos h2 (H1 . H2) = cos D.
// Rounding may carry k just past +-1: it is held to the arccosine's domain. Sites of the
// same latitude and hour angle share their zenith: D is 0 there (q 0, k 1), though the
// rounding of H . H may leave k a little below 1 and D near 1e-8.
void AngleOfNormals(const AltitudeProducts &altitudes, Vektor h1, Vektor h2, double &q, double &k,
                    double &d) {
  q = DotVektor(h1, h2);
  Extended cosines = altitudes.Cosines * q;
  k = (double)(cosines + altitudes.Sines);
  if (k > 1.0)
    k = 1.0;
  else if (k < -1.0)
    k = -1.0;
  d = ArcCosinus(k);
}

// The radius of the triangles the sites took. The altitudes' sines and cosines come
// first: they wait for no site.
NoRadius RadiusFrom(const Observation &o, const SiteSolution &site1, const SiteSolution &site2,
                    double &q, double &k, double &d, double &re) {
  q = 0.0;
  k = 1.0;
  d = 0.0;
  if (!SameZenith(site1.Latitude, site1.HourAngle, site2.Latitude, site2.HourAngle)) {
    AltitudeProducts altitudes = AltitudeProductsOf(o);
    Vektor h1 = VerticalPlaneNormal(site1.Latitude, site1.HourAngle, o.Azimuth1);
    Vektor h2 = VerticalPlaneNormal(site2.Latitude, site2.HourAngle, o.Azimuth2);
    AngleOfNormals(altitudes, h1, h2, q, k, d);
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

// The values as typed are checked; the solving takes them in radians. Site 2 is solved
// beside site 1 once site 1 has its case, and dropped where site 1 then has no triangle:
// the steps never fault, so only the time of a pass without a radius tells.
RadiusSolution SolveSites(const TakenObservation &taken, double declination1, double declination2,
                          const ApproxLatitudes &approx) {
  const TypedObservation &typed = taken.Degrees;
  const Observation &o = taken.Radians;
  RadiusSolution r{};
  r.Reason = NoRadius::Site1;
  SiteWork w[2];
  NoTriangle impossible = Impossible(typed.Altitude1, declination1);
  if (impossible != NoTriangle::None) {
    r.Site1 = NoSolution(SiteCase::NotExamined, impossible);
    return r;
  }
  NoTriangle why = SiteCases(w[0], Radians(declination1), o.Azimuth1, o.Altitude1, nullptr);
  if (why != NoTriangle::None) {
    r.Site1.Case = w[0].Case;  // the rest zero, as NoSolution leaves it
    r.Site1.Reason = why;
    return r;
  }
  int sites = 1;
  SiteSolution site2{};
  impossible = Impossible(typed.Altitude2, declination2);
  if (impossible != NoTriangle::None)
    site2 = NoSolution(SiteCase::NotExamined, impossible);
  else if ((why = SiteCases(w[1], Radians(declination2), o.Azimuth2, o.Altitude2, &w[0])) ==
           NoTriangle::None)
    sites = 2;
  else
    site2 = NoSolution(w[1].Case, why);
  for (int i = 0; i < sites; ++i)
    SiteHourAngles(w[i]);
  for (int i = 0; i < sites; ++i)
    SiteQuotients(w[i]);
  for (int i = 0; i < sites; ++i)
    SiteLatitudes(w[i]);
  r.Site1 = SiteChoice(w[0], approx.Has1 ? std::optional(Radians(approx.Latitude1)) : std::nullopt);
  if (r.Site1.Reason != NoTriangle::None)
    return r;
  r.Site2 = sites == 2 ? SiteChoice(w[1], approx.Has2 ? std::optional(Radians(approx.Latitude2))
                                                      : std::nullopt)
                       : site2;
  r.Reason = r.Site2.Reason != NoTriangle::None ? NoRadius::Site2 : NoRadius::None;
  return r;
}

RadiusSolution ComputeRadius(const TakenObservation &taken, const ApproxLatitudes &approx) {
  const double declination = taken.Degrees.Declination;
  RadiusSolution r = SolveSites(taken, declination, declination, approx);
  if (r.Reason != NoRadius::None)
    return r;
  r.Reason = RadiusFrom(taken.Radians, r.Site1, r.Site2, r.Q, r.K, r.D, r.RE);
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
      if (c.Triangle1 == r.Site1.Taken && c.Triangle2 == r.Site2.Taken) {
        list.Chosen = list.Count;
        c.Reason = r.Reason;
        c.D = r.D;
        c.RE = r.RE;
      }
      ++list.Count;
    }
  return list;
}

// Each choice as ComputeRadius computes the one taken, so that choice has its radius (the
// one taken has it from the result). Each site's triangles' plane normals and the
// altitudes' sines and cosines are made once, for the others.
Choices OneSunChoices(const Observation &o, const RadiusSolution &r) {
  Choices list = ListChoices(r);
  if (list.Count <= 1)
    return list;
  Candidate site1[2], site2[2];
  int count1 = Candidates(r.Site1, site1), count2 = Candidates(r.Site2, site2);
  AltitudeProducts altitudes = AltitudeProductsOf(o);
  Vektor normal1[2], normal2[2];
  for (int i = 0; i < count1; ++i)
    normal1[i] = VerticalPlaneNormal(site1[i].Latitude, site1[i].HourAngle, o.Azimuth1);
  for (int j = 0; j < count2; ++j)
    normal2[j] = VerticalPlaneNormal(site2[j].Latitude, site2[j].HourAngle, o.Azimuth2);
  for (int n = 0; n < list.Count; ++n) {
    if (n == list.Chosen)
      continue;
    Choice &c = list.Of[n];
    double q = 0.0, k = 1.0;
    c.D = 0.0;
    if (!SameZenith(c.Latitude1, c.HourAngle1, c.Latitude2, c.HourAngle2))
      AngleOfNormals(altitudes, normal1[n / count2], normal2[n % count2], q, k, c.D);
    c.Reason = RadiusOfAngle(o.Distance, c.D, c.RE);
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
