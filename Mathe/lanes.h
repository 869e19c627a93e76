// IEEE double functions of the sampling, written once for a vector of any number of lanes.
//
// Lanes<N> is N doubles that every operation takes at once (the compiler's vector
// extension: SSE2 or AVX2 registers on x86-64, NEON on aarch64, SIMD128 in WebAssembly,
// a plain double for N = 1). Each function below is a fixed sequence of correctly
// rounded additions, multiplications, divisions and square roots, with selections in
// place of branches and no fused operation (-ffp-contract=off) and no C library: so each
// lane's result is the same bits for every N, on every build, as the one-lane code's.
// The methods are the classic minimax kernels (Cody and Waite's reduction by pi/2 in
// three pieces; Sun's fdlibm polynomials for the sine, the cosine and the arctangent):
// within 2 ulp of the true value for angles of a few pi and for every argument of the
// inverse functions, 2.5 ulp for angles up to 1e6 (tests/Mathe/mpfr/lanes_test.cc holds
// them against MPFR); beyond 2^20 the reduction loses bits, though the result stays the
// same everywhere. NaN gives NaN; the sign of a NaN is not kept.
#pragma once

#include <cstdint>

template <int N>
struct LaneTypes {
  typedef double Values __attribute__((vector_size(8 * N)));
  // A lane's condition: all bits set where it holds, none where not.
  typedef std::int64_t Mask __attribute__((vector_size(8 * N)));
};
template <int N>
using Lanes = typename LaneTypes<N>::Values;
template <int N>
using LaneMask = typename LaneTypes<N>::Mask;

// Where mask holds, a; elsewhere b. The mask is a comparison's result, whose integer type
// the compiler chooses (long or long long).
template <int N, class Mask>
[[gnu::always_inline]] inline Lanes<N> Select(Mask condition, Lanes<N> a, Lanes<N> b) {
  const LaneMask<N> mask = (LaneMask<N>)condition;
  return (Lanes<N>)((mask & (LaneMask<N>)a) | (~mask & (LaneMask<N>)b));
}

template <int N>
[[gnu::always_inline]] inline Lanes<N> Broadcast(double x) {
  return Lanes<N>{} + x;
}

template <int N, class Mask>
[[gnu::always_inline]] inline bool AnyLane(Mask condition) {
  const LaneMask<N> mask = (LaneMask<N>)condition;
  std::int64_t any = 0;
  for (int i = 0; i < N; ++i)
    any |= mask[i];
  return any != 0;
}

// The correctly rounded square root of each lane (the processor's instruction: no
// errno is set, -fno-math-errno).
template <int N>
[[gnu::always_inline]] inline Lanes<N> LaneSqrt(Lanes<N> x) {
  Lanes<N> r;
  for (int i = 0; i < N; ++i)
    r[i] = __builtin_sqrt(x[i]);
  return r;
}

// x rounded to the nearest integer, ties to even, for |x| < 2^51: added to 1.5 * 2^52
// the sum keeps no fraction.
template <int N>
[[gnu::always_inline]] inline Lanes<N> LaneRound(Lanes<N> x) {
  const double shifter = 0x1.8p52;
  return (x + shifter) - shifter;
}

template <int N>
[[gnu::always_inline]] inline Lanes<N> LaneAbs(Lanes<N> x) {
  return (Lanes<N>)((LaneMask<N>)x & INT64_MAX);
}

/* LaneSinCos: sine and cosine at once.
 *
 * n = round(x * 2/pi), r = x - n pi/2 with pi/2 in three pieces (the first two of 33
 * bits, so n times each is exact for |n| < 2^20); sin r and cos r by fdlibm's degree-13
 * and degree-14 polynomials on |r| <= pi/4; the quadrant n mod 4 (taken in doubles,
 * exact) swaps and negates them.
 */
template <int N>
[[gnu::always_inline]] inline void LaneSinCos(Lanes<N> x, Lanes<N> &sine, Lanes<N> &cosine) {
  const Lanes<N> n = LaneRound<N>(x * 6.36619772367581382433e-01);
  Lanes<N> r = (x - n * 1.57079632673412561417e+00) - n * 6.07710050630396597660e-11;
  r = r - n * 2.02226624879595063154e-21;
  const Lanes<N> z = r * r, w = z * z;
  const Lanes<N> sr = 8.33333333332248946124e-03 +
                      z * (-1.98412698298579493134e-04 + z * 2.75573137070700676789e-06) +
                      z * w * (-2.50507602534068634195e-08 + z * 1.58969099521155010221e-10);
  const Lanes<N> s = r + z * r * (-1.66666666666666324348e-01 + z * sr);
  const Lanes<N> cr = z * (4.16666666666666019037e-02 +
                           z * (-1.38888888888741095749e-03 + z * 2.48015872894767294178e-05)) +
                      w * w *
                          (-2.75573143513906633035e-07 +
                           z * (2.08757232129817482790e-09 + z * -1.13596475577881948265e-11));
  const Lanes<N> hz = 0.5 * z, one = Broadcast<N>(1.0), cw = one - hz;
  const Lanes<N> c = cw + (((one - cw) - hz) + z * cr);
  // n mod 4 from n - 4 floor(n / 4).
  const Lanes<N> quarter = n * 0.25, nearest = LaneRound<N>(quarter);
  const Lanes<N> floor = Select<N>(nearest > quarter, nearest - 1.0, nearest);
  const Lanes<N> q = n - 4.0 * floor;
  const LaneMask<N> odd = (LaneMask<N>)(q == 1.0) | (LaneMask<N>)(q == 3.0);
  const LaneMask<N> upper = (LaneMask<N>)(q >= 2.0);
  const LaneMask<N> cosineNegative = (LaneMask<N>)(q == 1.0) | (LaneMask<N>)(q == 2.0);
  sine = Select<N>(odd, c, s);
  cosine = Select<N>(odd, s, c);
  sine = Select<N>(upper, -sine, sine);
  cosine = Select<N>(cosineNegative, -cosine, cosine);
}

/* LaneAtan: the arctangent, in (-pi/2, pi/2).
 *
 * |x| is reduced as fdlibm does to |t| < 7/16 about one of four points (atan 1/2, pi/4,
 * atan 3/2, pi/2, each in two doubles): t = (2x - 1)/(2 + x), (x - 1)/(x + 1),
 * (x - 1.5)/(1 + 1.5x) or -1/x; then atan t by the odd polynomial of degree 23, and the
 * sign of x put back. Infinity gives pi/2.
 */
template <int N>
[[gnu::always_inline]] inline Lanes<N> LaneAtan(Lanes<N> x) {
  const Lanes<N> a = LaneAbs<N>(x);
  const LaneMask<N> r0 = (LaneMask<N>)(a >= 0.4375), r1 = (LaneMask<N>)(a >= 0.6875);
  const LaneMask<N> r2 = (LaneMask<N>)(a >= 1.1875), r3 = (LaneMask<N>)(a >= 2.4375);
  const Lanes<N> zero = Broadcast<N>(0.0), one = Broadcast<N>(1.0);
  Lanes<N> numerator = Select<N>(r0, 2.0 * a - 1.0, a), denominator = Select<N>(r0, 2.0 + a, one);
  numerator = Select<N>(r1, a - 1.0, numerator);
  denominator = Select<N>(r1, a + 1.0, denominator);
  numerator = Select<N>(r2, a - 1.5, numerator);
  denominator = Select<N>(r2, 1.0 + 1.5 * a, denominator);
  numerator = Select<N>(r3, -one, numerator);
  denominator = Select<N>(r3, a, denominator);
  const Lanes<N> t = numerator / denominator;
  Lanes<N> hi = Select<N>(r0, Broadcast<N>(4.63647609000806093515e-01), zero);
  Lanes<N> lo = Select<N>(r0, Broadcast<N>(2.26987774529616870924e-17), zero);
  hi = Select<N>(r1, Broadcast<N>(7.85398163397448278999e-01), hi);
  lo = Select<N>(r1, Broadcast<N>(3.06161699786838301793e-17), lo);
  hi = Select<N>(r2, Broadcast<N>(9.82793723247329054082e-01), hi);
  lo = Select<N>(r2, Broadcast<N>(1.39033110312309984516e-17), lo);
  hi = Select<N>(r3, Broadcast<N>(1.57079632679489655800e+00), hi);
  lo = Select<N>(r3, Broadcast<N>(6.12323399573676603587e-17), lo);
  const Lanes<N> z = t * t, w = z * z;
  const Lanes<N> s1 =
      z * (3.33333333333329318027e-01 +
           w * (1.42857142725034663711e-01 +
                w * (9.09088713343650656196e-02 +
                     w * (6.66107313738753120669e-02 +
                          w * (4.97687799461593236017e-02 + w * 1.62858201153657823623e-02)))));
  const Lanes<N> s2 =
      w * (-1.99999999998764832476e-01 +
           w * (-1.11111104054623557880e-01 +
                w * (-7.69187620504482999495e-02 +
                     w * (-5.83357013379057348645e-02 + w * -3.65315727442169155270e-02))));
  const Lanes<N> small = t - t * (s1 + s2);
  const Lanes<N> reduced = hi - ((t * (s1 + s2) - lo) - t);
  const Lanes<N> magnitude = Select<N>(r0, reduced, small);
  return Select<N>(x < 0.0, -magnitude, magnitude);
}

// arcsin x = atan(x / sqrt((1 - x)(1 + x))), +-pi/2 at +-1; NaN beyond.
template <int N>
[[gnu::always_inline]] inline Lanes<N> LaneAsin(Lanes<N> x) {
  return LaneAtan<N>(x / LaneSqrt<N>((1.0 - x) * (1.0 + x)));
}

// arccos x = 2 atan(sqrt((1 - x) / (1 + x))) for x in [-1, 1]: pi at -1.
template <int N>
[[gnu::always_inline]] inline Lanes<N> LaneAcos(Lanes<N> x) {
  return 2.0 * LaneAtan<N>(LaneSqrt<N>((1.0 - x) / (1.0 + x)));
}
