// The transcendental functions of the software arithmetic: sine and cosine reduced by the
// processor's 66-bit pi/2, the arctangent as fpatan takes it, each computed in Wide to
// 2^-126 relative by the long kernels and rounded once. The short kernels come first:
// within about 2^-107, they give the same result wherever their value lies clear of a
// half-way point by more than both errors, all but about one value in 10^11. Written out
// here: no packaged library computes the format in software with the processor's
// reduction by its 66-bit pi and its faults.
#include "Arith/soft80.h"

#include <cstdint>

#include "Arith/soft80/round.h"
#include "Arith/soft80/tables.h"
#include "Arith/soft80/wide.h"

using namespace soft80;

namespace {

// SineKernel, CosineKernel
// sin r = r (1 - z (1/3! - z (1/5! - ...))), cos r = 1 - z (1/2! - z (1/4! - ...)),
// z = r^2, |r| <= pi/4: the Taylor series, to 1/33! r^33 and r^34/34! at most.
Wide SineKernel(const Wide &r) {
  const U128 z = SquareFixed(r);
  const U128 t = MulHigh(z, Series(kSineSeries, z));
  return t == 0 ? r : Mul(r, OneMinus(t));
}

Wide CosineKernel(const Wide &r) {
  const U128 z = SquareFixed(r);
  return OneMinus(MulHigh(z, Series(kCosineSeries, z)));
}

// Both kernels of one r, their series side by side: SineKernel's and CosineKernel's values.
void Kernels(const Wide &r, Wide &sine, Wide &cosine) {
  const U128 z = SquareFixed(r);
  U128 s, c;
  SeriesPair(kSineSeries, kCosineSeries, z, s, c);
  const U128 t = MulHigh(z, s);
  sine = t == 0 ? r : Mul(r, OneMinus(t));
  cosine = OneMinus(MulHigh(z, c));
}

// TableSplit, TableValue
// sin |r| and cos |r| in 0.128 fixed point for |r| = f 2^-70 in [1/128, P/2], from the
// nearest a = i/64 and d = |r| - a, |d| <= 1/128 (i = 0, |r| < 1/128: false):
//   sin(a + d) = sin a - sin a (1 - cos d) + cos a sin d
//   cos(a + d) = cos a - cos a (1 - cos d) - sin a sin d
// 1 - cos d = W C(W) and sin d = d - d W S(W), W = (64 d)^2 exactly, C and S the short
// series. Error: C and S within 2^-111, W C and W S then within 2^-113 (W <= 1/4), sin d
// within 2^-123; the table rounds by 2^-129 and the last products lose 3 2^-128 each:
// either value within 2^-112.5 of the exact one.
struct TableParts {
  U128 SineA, CosineA, SineD, OneMinusCosineD;
  bool Below;  // d < 0
};

bool TableSplit(U128 f, TableParts &parts) {
  const int i = static_cast<int>(High(f + (U128(1) << 63)));
  if (i == 0)
    return false;
  const U128 a = U128(i) << 64;
  parts.Below = f < a;
  const std::uint64_t d = Low(parts.Below ? a - f : f - a);  // |d| 2^70 <= 2^63
  const U128 w = Mul64(d, d);
  parts.OneMinusCosineD = MulHighShort(w, ShortSeriesOf(kShortCosineSeries, w));
  const U128 t = MulHighShort(w, ShortSeriesOf(kShortSineSeries, w));
  parts.SineD = (U128(d) << 58) - (MulWord(t, d) >> 6);
  parts.SineA = FixedOf(kSineOfSixtyFourths[i - 1]);
  parts.CosineA = FixedOf(kCosineOfSixtyFourths[i - 1]);
  return true;
}

U128 TableValue(const TableParts &parts, bool cosine) {
  const U128 first = cosine ? parts.CosineA : parts.SineA;
  const U128 cross = MulHighShort(cosine ? parts.SineA : parts.CosineA, parts.SineD);
  const U128 v = first - MulHighShort(first, parts.OneMinusCosineD);
  return parts.Below != cosine ? v - cross : v + cross;
}

// Whether a value of the short kernels rounds as the long kernels' value of the same
// argument: where it lies more than 2^26 of its last place below the rounded one's from a
// half-way point. The short kernels' sine and cosine lie within 2^-112.5 of the exact
// value, which is 2^-8 or more (within 2^22.5 of that place), the arctangent within
// 2^-107 of it relative (2^21, from its quotient's 109 bits), and the long kernels' value
// within 2^-126 (4).
// The tests build the arithmetic once more with a margin of 2^63, which no value passes,
// so that the long kernels give every result there.
#ifndef SOFT80_SHORT_MARGIN_BITS
#define SOFT80_SHORT_MARGIN_BITS 26
#endif

bool Decided(const Wide &w) {
  const std::uint64_t rest = Low(w.Significand);
  return (rest > kIntegerBit ? rest - kIntegerBit : kIntegerBit - rest) >
         (std::uint64_t{1} << SOFT80_SHORT_MARGIN_BITS);
}

// AtanKernel
// atan u = u (1 - w (1/3 - w (1/5 - ...))), w = u^2, |u| <= 1/32: to u^27/27 at most.
Wide AtanKernel(const Wide &u) {
  const U128 w = SquareFixed(u);
  const U128 t = MulHigh(w, Series(kAtanSeries, w));
  return t == 0 ? u : Mul(u, OneMinus(t));
}

// AtanKernelShort
// AtanKernel's value within 2^-114 relative, from the short series of W = (16 u)^2.
Wide AtanKernelShort(const Wide &u) {
  if (u.Significand == 0)
    return u;
  const int shift = -2 * u.Exponent - 10;  // u < 2^(Exponent + 1) <= 1/16
  const U128 w = shift >= 128 ? 0 : MulHigh(u.Significand, u.Significand) >> shift;
  const U128 t = MulHighShort(w, ShortSeriesOf(kShortAtanSeries, w));
  return t == 0 ? u : Mul(u, OneMinus(t));
}

enum class Kernel { Long, Short };

Wide AtanKernelOf(Kernel kernel, const Wide &u) {
  switch (kernel) {
    case Kernel::Long: return AtanKernel(u);
    case Kernel::Short: return AtanKernelShort(u);
  }
  return AtanKernel(u);
}

// The kernel's u = n / d 2^exp: all 128 bits for the long kernel, 109 for the short one,
// within 2^-108 relative, which two steps of the long division give for d < 2^74.
Wide QuotientFor(Kernel kernel, U128 n, U128 d, int exp, bool negative) {
  return Quotient(n, d, exp, negative, kernel == Kernel::Long ? 127 : 108);
}

// AtanOfMagnitude
// atan t for finite t = m * 2^e > 0 (m normalized), as A + atan u with |u| <= 1/32:
//   t < 1/32:       A = 0, u = t
//   1/32 <= t <= 1: A = atan(i/16), i = round(16 t), u = (t - i/16) / (1 + t i/16)
//   1 < t < 32:     A = P - atan(j/16), j = round(16 / t), u = (j t - 16) / (16 t + j)
//   t >= 32:        A = P, u = -1/t
// Above 1 it is P - atan(1/t), P the processor's 66-bit pi/2, not the true pi/2: fpatan's
// results there are that value's, rounded, far more often than the true arctangent's.
// Numerators and denominators are exact integers (t = m / 2^s); u is their quotient.
// For t a power of two from 2^64 on, u = -1/t is one bit, its kernel's correction (u^3/3
// and less) is lost below the 128 bits, and P + u can lie exactly half-way between two
// results: the arctangent lies above it, as |atan u| < |u|, and above says so.
Wide AtanOfMagnitude(std::uint64_t m, int e, bool &above, Kernel kernel) {
  above = false;
  using I128 = __int128;
  const int top = e + 63;  // 2^top <= t < 2^(top + 1)
  if (top < -5)
    return AtanKernelOf(kernel, WideOf(m, e, false));
  const int s = -e;
  if (top < 0 || (top == 0 && m == kIntegerBit)) {
    const int i = static_cast<int>(((m >> (s - 5)) + 1) >> 1);
    const I128 n = I128(U128(m) << 4) - I128(U128(i) << s);
    const U128 d = (U128(1) << (s + 4)) + Mul64(i, m);
    const Wide a = FromConstant(kAtanOfSixteenths[i - 1]);
    if (n == 0)
      return a;
    return Add(a, AtanKernelOf(kernel, QuotientFor(kernel, U128(n < 0 ? -n : n), d, 0, n < 0)));
  }
  if (top < 5) {
    U128 ignored;
    const int j = static_cast<int>((Divide(U128(1) << (s + 5), m, ignored) + 1) >> 1);
    const I128 n = I128(Mul64(j, m)) - I128(U128(16) << s);
    const U128 d = (U128(m) << 4) + (U128(j) << s);
    const Wide a = Sub(FromConstant(kHalfPiOfProcessor), FromConstant(kAtanOfSixteenths[j - 1]));
    if (n == 0)
      return a;
    return Add(a, AtanKernelOf(kernel, QuotientFor(kernel, U128(n < 0 ? -n : n), d, 0, n < 0)));
  }
  const Wide u = QuotientFor(kernel, 1, m, s, true);
  const Wide k = AtanKernelOf(kernel, u);
  above = m == kIntegerBit && k.Significand == u.Significand && k.Exponent == u.Exponent;
  return Add(FromConstant(kHalfPiOfProcessor), k);
}

// Reduce
// |x| = m * 2^e < 2^63 as k * P + r, P the processor's pi/2, k nearest |x| / P, exactly:
// |x| * 2^67 is an integer N (or |x| < 1/2 and k = 0), N mod C (C = P * 2^67) is taken
// by shifting up to 57 bits at a time, and k mod 4 with it. |r| <= P/2 has at most 68
// significant bits. N mod C is never C/2 (C/4 is odd, 8 divides N): no ties.
struct Reduced {
  U128 Magnitude;  // |r| = Magnitude 2^Exponent
  int Exponent;
  bool Negative;
  int Quadrant;  // k mod 4
  U128 Fixed;    // |r| 2^70 where that is an integer (from |x| = 1/128 on), else 0
};

// r as the long kernels take it.
Wide Argument(const Reduced &reduced) {
  return WideOf(reduced.Magnitude, reduced.Exponent, reduced.Negative);
}

// floor(n / C) and the remainder, for n < 2^125 (the quotient below 2^58): from the top
// 64 bits of n times R = floor(2^125 / C), at most 2 below the quotient, then corrected.
constexpr std::uint64_t kHalfPi66Reciprocal = Low((~U128(0) >> 3) / kHalfPi66);

std::uint64_t DivideByHalfPi(U128 n, U128 &rest) {
  std::uint64_t q = High(Mul64(Low(n >> 61), kHalfPi66Reciprocal));
  rest = n - (Mul64(q, Low(kHalfPi66)) + (U128(q * High(kHalfPi66)) << 64));
  for (int step = 0; step < 2; ++step) {  // written out, as in Divide
    const bool more = rest >= kHalfPi66;
    q += more ? 1 : 0;
    rest -= more ? kHalfPi66 : 0;
  }
  return q;
}

Reduced Reduce(std::uint64_t m, int e) {
  if (e + 63 < -1)
    return {m, e, false, 0, e >= -70 ? U128(m) << (e + 70) : 0};
  // N = k C + rest, taken up to 57 bits of N at a time: (rest 2^step) by C, its quotient
  // below 2^57; k mod 4 follows along.
  U128 rest = m;
  int quadrant = 0;
  for (int s = e - kHalfPi66Exponent; s > 0;) {
    const int step = s < 57 ? s : 57;
    const std::uint64_t k = DivideByHalfPi(rest << step, rest);
    quadrant = ((step >= 2 ? 0 : quadrant << step) + static_cast<int>(k & 3)) & 3;
    s -= step;
  }
  bool negative = false;
  if (2 * rest > kHalfPi66) {
    rest = kHalfPi66 - rest;
    negative = true;
    quadrant = (quadrant + 1) & 3;
  }
  return {rest, kHalfPi66Exponent, negative, quadrant, rest << (70 + kHalfPi66Exponent)};
}

enum class Trig { Sine, Cosine };

// What fsin and fcos do before reducing: true when that decides the results.
bool TrigSpecial(Float80 x, Parts &p, Float80 &sine, Float80 &cosine) {
  if (NanResult(p)) {
    sine = cosine = x;
    return true;
  }
  if (p.K == Kind::Infinite)
    Soft80Fault(Soft80FaultKind::InvalidOperation);
  if (p.K == Kind::Zero) {
    sine = x;
    cosine = {kIntegerBit, kBias};  // 1
    return true;
  }
  Normalize(p);
  if (p.Exponent >= 0) {  // |x| >= 2^63: X87Sin and X87Cos give +0
    sine = cosine = Zero(false);
    return true;
  }
  return false;
}

// The quadrant of sin or cos of x = k P + r among the kernels of r: the cosine kernel
// where it is odd, the negated kernel where it is 2 or 3.
int QuadrantOf(const Reduced &reduced, Trig which) {
  return which == Trig::Cosine ? (reduced.Quadrant + 1) & 3 : reduced.Quadrant;
}

// sin or cos of x = k P + r from its kernel of r, by k mod 4.
Float80 TrigOf(Wide kernel, int quadrant, bool negative, Trig which) {
  if ((quadrant & 2) != 0)
    kernel = Negated(kernel);
  if (negative && which == Trig::Sine)
    kernel = Negated(kernel);
  return Rounded(kernel);
}

// The kernel of r for that quadrant from the table: the cosine's, or the sine's with r's
// sign.
Wide TableKernel(const Reduced &reduced, int quadrant, const TableParts &parts) {
  return (quadrant & 1) != 0 ? WideOf(TableValue(parts, true), -128, false)
                             : WideOf(TableValue(parts, false), -128, reduced.Negative);
}

// From the table kernels where their value decides the rounding, else from the kernels.
Float80 TrigOf(const Reduced &reduced, bool negative, Trig which) {
  const int quadrant = QuadrantOf(reduced, which);
  TableParts parts;
  if (TableSplit(reduced.Fixed, parts)) {
    const Wide kernel = TableKernel(reduced, quadrant, parts);
    if (Decided(kernel))
      return TrigOf(kernel, quadrant, negative, which);
  }
  const Wide r = Argument(reduced);
  return TrigOf((quadrant & 1) != 0 ? CosineKernel(r) : SineKernel(r), quadrant, negative, which);
}

}  // namespace

// Soft80Sin, Soft80Cos, Soft80SinCos
// |x| < 2^63 reduced by the processor's pi/2 (Reduce), then sin or cos of the reduced
// argument by k mod 4, rounded once: from the table (TableSplit, TableValue) where its
// value decides the rounding, else from SineKernel and CosineKernel (both at once for
// SinCos).
// sin(+-0) = +-0, cos(+-0) = 1; an infinity is invalid; |x| >= 2^63 gives +0.
Float80 Soft80Sin(Float80 x) {
  NoteCaller(CALLER_OF_OPERATION);
  Parts p = Split(x);
  Float80 sine, cosine;
  if (TrigSpecial(x, p, sine, cosine))
    return sine;
  return TrigOf(Reduce(p.Significand, p.Exponent), p.Negative, Trig::Sine);
}

Float80 Soft80Cos(Float80 x) {
  NoteCaller(CALLER_OF_OPERATION);
  Parts p = Split(x);
  Float80 sine, cosine;
  if (TrigSpecial(x, p, sine, cosine))
    return cosine;
  return TrigOf(Reduce(p.Significand, p.Exponent), p.Negative, Trig::Cosine);
}

void Soft80SinCos(Float80 x, Float80 &sine, Float80 &cosine) {
  NoteCaller(CALLER_OF_OPERATION);
  Parts p = Split(x);
  if (TrigSpecial(x, p, sine, cosine))
    return;
  const Reduced reduced = Reduce(p.Significand, p.Exponent);
  const int s = QuadrantOf(reduced, Trig::Sine), c = QuadrantOf(reduced, Trig::Cosine);
  TableParts parts;
  if (TableSplit(reduced.Fixed, parts)) {
    const Wide forSine = TableKernel(reduced, s, parts);
    const Wide forCosine = TableKernel(reduced, c, parts);
    if (Decided(forSine) && Decided(forCosine)) {
      sine = TrigOf(forSine, s, p.Negative, Trig::Sine);
      cosine = TrigOf(forCosine, c, p.Negative, Trig::Cosine);
      return;
    }
  }
  Wide sineKernel, cosineKernel;
  Kernels(Argument(reduced), sineKernel, cosineKernel);
  sine = TrigOf((s & 1) != 0 ? cosineKernel : sineKernel, s, p.Negative, Trig::Sine);
  cosine = TrigOf((c & 1) != 0 ? cosineKernel : sineKernel, c, p.Negative, Trig::Cosine);
}

// Soft80Atan
// AtanOfMagnitude with q's sign, rounded once, from the short kernel where its value
// decides the rounding, else from the long one. atan(+-0) = +-0, atan(+-inf) = +-P
// rounded (0xC90FDAA22168C235 * 2^-63, as fpatan gives it, and pi/2 rounded too).
Float80 Soft80Atan(Float80 q) {
  NoteCaller(CALLER_OF_OPERATION);
  Parts p = Split(q);
  if (NanResult(p) || p.K == Kind::Zero)
    return q;
  Wide result;
  bool above = false;
  if (p.K == Kind::Infinite) {
    result = FromConstant(kHalfPiOfProcessor);
  } else {
    Normalize(p);
    if (p.Significand != kIntegerBit) {  // a power of two may need above, from the long kernel
      result = AtanOfMagnitude(p.Significand, p.Exponent, above, Kernel::Short);
      if (Decided(result)) {
        result.Negative = p.Negative;
        return Rounded(result);
      }
    }
    result = AtanOfMagnitude(p.Significand, p.Exponent, above, Kernel::Long);
  }
  result.Negative = p.Negative;
  if (above)  // the magnitude lies a little above the Wide's: as a sticky bit
    return Round(result.Negative, result.Exponent - 127, result.Significand, true);
  return Rounded(result);
}
