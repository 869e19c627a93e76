/*
 * Computes a radius for each sample of a set of columns, several samples at a time in the lanes of
 * a vector. RadiiOf gathers a vector of typed values in degrees, RadiusLanes solves both sites and
 * divides the distance by the angle between them, and the lanes go back to the radius array. Lanes
 * can't branch separately, so every case is computed and masks select the result; a lane without a
 * solution ends as NaN. No state is kept between vectors.
 */
#include "Compute/sampleradius.h"

#include <algorithm>
#include <limits>

#include "Mathe/lanes.h"
#include "Runtime/processor.h"

namespace {

constexpr double kPiD = 0x1.921fb54442d18p1;
constexpr double kHalfPiD = 0x1.921fb54442d18p0;
constexpr double kDegreeD = 0x1.1df46a2529d39p-6;  // pi / 180

template <int N>
using V = Lanes<N>;
template <int N>
using M = LaneMask<N>;

// An azimuth beyond +-180 degrees as the same direction within, -180 as 180.
template <int N>
[[gnu::always_inline]] inline V<N> ReducedAzimuth(V<N> degrees) {
  // The nearest whole number of turns is taken off: 190 degrees is 0.53 turns, rounds to 1 and
  // becomes -170.
  V<N> turns = LaneRound<N>(degrees * (1.0 / 360.0));
  V<N> reduced = degrees - turns * 360.0;
  reduced = Select<N>(reduced == -180.0, Broadcast<N>(180.0), reduced);
  // Selecting by the typed magnitude leaves an azimuth already within +-180 with its exact bits.
  return Select<N>(LaneAbs<N>(degrees) > 180.0, reduced, degrees);
}

// atan2(y, x) in degrees for a stick of height y and a shadow of length x.
template <int N>
[[gnu::always_inline]] inline V<N> ShadowDegrees(double height, V<N> length) {
  const V<N> y = Broadcast<N>(height);
  V<N> angle = LaneAtan<N>(y / length);
  // The arctangent alone covers only +-90 degrees, so a negative length is moved by half a turn:
  // height 1 and length -1 give -45 + 180 = 135. RadiusLanes then rejects that altitude as beyond
  // 90.
  angle = Select<N>(length < 0.0, angle + (height < 0.0 ? -kPiD : kPiD), angle);
  const V<N> vertical = Broadcast<N>(height < 0.0 ? -kHalfPiD : height > 0.0 ? kHalfPiD : 0.0);
  // Must come after the division, whose infinity or NaN at length 0 it replaces.
  angle = Select<N>(length == 0.0, vertical, angle);
  return angle / kDegreeD;
}

// Latitude and HourAngle hold some number in unsolved lanes too, so they mean something only
// together with Solved.
template <int N>
struct SiteLanes {
  V<N> Latitude, HourAngle;
  M<N> Solved;
};

// Napier's analogy for the colatitude, its companion where the divisor is below 2^-20;
// Solved where the colatitude is not below 0 (the site this side of the pole).
template <int N>
[[gnu::always_inline]] inline void LatitudeLanes(V<N> p, V<N> z, V<N> a, V<N> t, V<N> &latitude,
                                                 M<N> &solved) {
  V<N> sineSum, cosineSum, sineHalfSum, cosineHalfSum, sineHalfDifference, cosineHalfDifference;
  LaneSinCos<N>((p + z) * 0.5, sineSum, cosineSum);
  LaneSinCos<N>((a + t) * 0.5, sineHalfSum, cosineHalfSum);
  LaneSinCos<N>((a - t) * 0.5, sineHalfDifference, cosineHalfDifference);
  V<N> m = cosineHalfSum * (sineSum / cosineSum), d = cosineHalfDifference;
  // With the sun due south a = pi and t = 0, so both cosines vanish and the quotient would be 0 /
  // 0. The companion then gives c = p - z: declination 0 and altitude 60 degrees make c = 90 - 30
  // = 60, latitude 30.
  const M<N> meridian = (M<N>)(LaneAbs<N>(d) < 0x1p-20);
  if (AnyLane<N>(meridian)) {
    V<N> sineDifference, cosineDifference;
    LaneSinCos<N>((p - z) * 0.5, sineDifference, cosineDifference);
    m = Select<N>(meridian, sineHalfSum * (sineDifference / cosineDifference), m);
    d = Select<N>(meridian, sineHalfDifference, d);
  }
  const V<N> c = 2.0 * LaneAtan<N>(m / d);
  // A NaN colatitude compares false and so leaves its lane unsolved.
  solved = (M<N>)(c >= 0.0) & ~(meridian & (M<N>)(d == 0.0));
  latitude = kHalfPiD - c;
}

// One site of every lane, as SolveSite: the case of the sine rule, the hour angle and the
// latitude taken.
template <int N>
[[gnu::always_inline]] inline SiteLanes<N> SiteOf(V<N> declination, V<N> azimuth, V<N> altitude,
                                                  bool hasApprox, double approx) {
  const V<N> p = kHalfPiD - declination, a = kPiD - azimuth, z = kHalfPiD - altitude;
  V<N> sinP, sinZ, sinA, unused;
  LaneSinCos<N>(p, sinP, unused);
  LaneSinCos<N>(z, sinZ, unused);
  LaneSinCos<N>(a, sinA, unused);
  const V<N> product = sinZ * sinA;
  const M<N> one = (M<N>)(sinP > sinZ), isosceles = (M<N>)(sinP == sinZ);
  const M<N> rest = ~(one | isosceles);
  // Declination 30, altitude 10 and azimuth 130 degrees give p = 60, z = 80, a = 50: the product
  // 0.754 is below sin p = 0.866, so there are two triangles, with t0 about 60.6 and the second
  // hour angle 119.4.
  const M<N> two = rest & (M<N>)(product < sinP);
  const M<N> right = rest & ~two & (M<N>)(product == sinP);
  const V<N> x = sinA * (sinZ / sinP);
  // Comparisons with NaN are false, so a NaN input matches no case here, as does a product above
  // sin p. The bounds on x keep the arcsine within its domain.
  const M<N> valid =
      (one | isosceles | two | right) & (M<N>)(sinP != 0.0) & (M<N>)(x >= -1.0) & (M<N>)(x <= 1.0);
  // Invalid lanes get a harmless 0; valid masks them out at the end.
  const V<N> t0 = LaneAsin<N>(Select<N>(valid, x, Broadcast<N>(0.0)));
  V<N> t = Select<N>(t0 > a, -kPiD - t0, t0);
  // The arcsine would fold an angle above 90 degrees (120 becomes 60), so a is used directly. The
  // three case masks never overlap, but their selects must follow the t0 > a line, whose result
  // they replace.
  t = Select<N>(isosceles, a, t);
  t = Select<N>(right, Broadcast<N>(kHalfPiD), t);
  t = Select<N>(two, kPiD - t0, t);
  SiteLanes<N> site;
  M<N> solved;
  LatitudeLanes<N>(p, z, a, t, site.Latitude, solved);
  site.HourAngle = t;
  const M<N> twoValid = two & valid;
  if (AnyLane<N>(twoValid)) {
    V<N> firstLatitude;
    M<N> firstSolved;
    LatitudeLanes<N>(p, z, a, t0, firstLatitude, firstSolved);
    // The second triangle is already in site, so the first replaces it only where it alone is
    // solved or is strictly nearer the approximate latitude; a tie keeps the second. In the
    // example above the latitudes are about 55.7 (second) and -25 (first): an approximate latitude
    // of 0 takes -25, none takes 55.7.
    M<N> takeFirst = ~solved & firstSolved;
    if (hasApprox)
      takeFirst |= solved & firstSolved &
                   (M<N>)(LaneAbs<N>(firstLatitude - approx) < LaneAbs<N>(site.Latitude - approx));
    // Keeps lanes of the other cases from being overwritten by a triangle that isn't theirs.
    takeFirst &= twoValid;
    site.Latitude = Select<N>(takeFirst, firstLatitude, site.Latitude);
    site.HourAngle = Select<N>(takeFirst, t0, site.HourAngle);
    solved |= firstSolved & twoValid;
  }
  site.Solved = valid & solved;
  return site;
}

// H = cos A E - sin A N, E = (-sin t, cos t, 0), N = (-sin phi cos t, -sin phi sin t, cos phi).
template <int N>
[[gnu::always_inline]] inline void PlaneNormal(V<N> latitude, V<N> hourAngle, V<N> azimuth,
                                               V<N> h[3]) {
  // E and N are perpendicular unit vectors, so H has length 1 up to rounding, and the dot product
  // of two such normals can serve directly as a cosine.
  V<N> sinT, cosT, sinPhi, cosPhi, sinA, cosA;
  LaneSinCos<N>(hourAngle, sinT, cosT);
  LaneSinCos<N>(latitude, sinPhi, cosPhi);
  LaneSinCos<N>(azimuth, sinA, cosA);
  h[0] = -sinT * cosA + (-sinPhi * cosT) * -sinA;
  h[1] = cosT * cosA + (-sinPhi * sinT) * -sinA;
  h[2] = cosPhi * -sinA;
}

template <int N>
[[gnu::always_inline]] inline V<N> RadiusLanes(const V<N> typed[kFieldCount],
                                               const ApproxLatitudes &approx) {
  const V<N> azimuth1 = ReducedAzimuth<N>(typed[0]) * kDegreeD;
  const V<N> altitude1 = typed[1] * kDegreeD;
  const V<N> azimuth2 = ReducedAzimuth<N>(typed[2]) * kDegreeD;
  const V<N> altitude2 = typed[3] * kDegreeD;
  const V<N> distance = typed[4], declination = typed[5] * kDegreeD;
  // The limits are tested on the degrees as typed, before the conversion to radians can round
  // them.
  const M<N> possible = (M<N>)(LaneAbs<N>(typed[1]) <= 90.0) &
                        (M<N>)(LaneAbs<N>(typed[3]) <= 90.0) & (M<N>)(LaneAbs<N>(typed[5]) <= 90.0);
  const SiteLanes<N> site1 =
      SiteOf<N>(declination, azimuth1, altitude1, approx.Has1, approx.Latitude1 * kDegreeD);
  const SiteLanes<N> site2 =
      SiteOf<N>(declination, azimuth2, altitude2, approx.Has2, approx.Latitude2 * kDegreeD);
  V<N> h1[3], h2[3];
  PlaneNormal<N>(site1.Latitude, site1.HourAngle, azimuth1, h1);
  PlaneNormal<N>(site2.Latitude, site2.HourAngle, azimuth2, h2);
  const V<N> q = (h1[0] * h2[0] + h1[1] * h2[1]) + h1[2] * h2[2];
  V<N> sin1, cos1, sin2, cos2;
  LaneSinCos<N>(altitude1, sin1, cos1);
  LaneSinCos<N>(altitude2, sin2, cos2);
  // The cosine rule in the triangle of the two zeniths and the sun. Altitudes 60 and 50 in one
  // plane (q = 1) give k = cos 10 degrees, d = 0.17453, and a distance of 1112 km gives about
  // 6371.3 km.
  V<N> k = cos1 * cos2 * q + sin1 * sin2;
  // Rounding can carry k just past +-1, where the arccosine has no value.
  k = Select<N>(k > 1.0, Broadcast<N>(1.0), k);
  k = Select<N>(k < -1.0, Broadcast<N>(-1.0), k);
  // Compared directly because k of coinciding zeniths may round below 1, leaving a tiny d and a
  // huge, meaningless radius.
  const M<N> sameZenith =
      (M<N>)(site1.Latitude == site2.Latitude) & (M<N>)(site1.HourAngle == site2.HourAngle);
  const V<N> d = LaneAcos<N>(k);
  const V<N> re = distance / d;
  const M<N> solved = possible & site1.Solved & site2.Solved & ~sameZenith &
                      (M<N>)(distance > 0.0) & (M<N>)(d != 0.0) &
                      (M<N>)(LaneAbs<N>(re) <= std::numeric_limits<double>::max());
  return Select<N>(solved, re, Broadcast<N>(std::numeric_limits<double>::quiet_NaN()));
}

// Samples first to first + N of a column, the ones beyond count as sample first.
template <int N>
[[gnu::always_inline]] inline V<N> Gather(const double *column, std::size_t first,
                                          std::size_t count) {
  double lanes[N];
  // Filling up with a real sample avoids reading past the column: with 10 samples and 4 lanes the
  // last vector holds samples 8, 9, 8, 8.
  for (int lane = 0; lane < N; ++lane)
    lanes[lane] = column[first + lane < count ? first + lane : first];
  V<N> v;
  __builtin_memcpy(&v, lanes, sizeof v);
  return v;
}

// The samples in vectors of N lanes, the last one filled up with its first sample.
template <int N>
[[gnu::always_inline]] inline void RadiiOf(const SampleColumns &columns, std::size_t count,
                                           const ApproxLatitudes &approx, double *radius) {
  for (std::size_t first = 0; first < count; first += N) {
    V<N> typed[kFieldCount];
    for (int f = 0; f < kFieldCount; ++f)
      typed[f] = Gather<N>(columns.Field[f], first, count);
    // The shadows replace both altitudes, but the altitude columns have been read by then and must
    // hold count values even with a stick.
    if (columns.HasStick) {
      typed[1] = ShadowDegrees<N>(columns.StickHeight, Gather<N>(columns.Shadow1, first, count));
      typed[3] = ShadowDegrees<N>(columns.StickHeight, Gather<N>(columns.Shadow2, first, count));
    }
    const V<N> r = RadiusLanes<N>(typed, approx);
    // Stops at count, so the filled-up lanes are never written out.
    for (int lane = 0; lane < N && first + lane < count; ++lane)
      radius[first + lane] = r[lane];
  }
}

#if defined(__x86_64__) && !defined(_WIN32)
// AVX2's 256-bit registers where the processor has them; the Windows ABI keeps its stack
// 16-byte aligned, too little for their spills, so that build stays with SSE2.
[[gnu::target("avx2")]] void RadiiAvx2(const SampleColumns &columns, std::size_t count,
                                       const ApproxLatitudes &approx, double *radius) {
  // RadiiOf is always inlined, so its loop is compiled here with this function's AVX2 target.
  RadiiOf<4>(columns, count, approx, radius);
}
#endif

}  // namespace

void SampleRadii(const SampleColumns &columns, std::size_t count, const ApproxLatitudes &approx,
                 double *radius) {
#if defined(__x86_64__) && !defined(_WIN32)
  // Must be asked first: AVX2 instructions fault on a processor that lacks them.
  if (ProcessorHasAvx2()) {
    RadiiAvx2(columns, count, approx, radius);
    return;
  }
#endif
  RadiiOf<4>(columns, count, approx, radius);
}

void SampleRadiiScalar(const SampleColumns &columns, std::size_t count,
                       const ApproxLatitudes &approx, double *radius) {
  // One lane per vector, so no lane is ever filled up.
  RadiiOf<1>(columns, count, approx, radius);
}
