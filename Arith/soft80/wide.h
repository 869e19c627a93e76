// The software arithmetic's wide layer, for the transcendental functions: Wide, a float
// with a 128-bit significand, its products rounded and its sums truncated, good to about
// 2^-127 each; quotients of integers; and fixed point 0.128 for the series.
#pragma once

#include <cstdint>

#include "Arith/soft80/round.h"

namespace soft80 {

// The 256-bit product a b in two halves.
inline void Product(U128 a, U128 b, U128 &high, U128 &low) {
  const std::uint64_t a1 = High(a), a0 = Low(a), b1 = High(b), b0 = Low(b);
  const U128 bottom = Mul64(a0, b0), cross1 = Mul64(a1, b0), cross2 = Mul64(a0, b1);
  const U128 middle = (bottom >> 64) + Low(cross1) + Low(cross2);
  high = Mul64(a1, b1) + (cross1 >> 64) + (cross2 >> 64) + (middle >> 64);
  low = middle << 64 | Low(bottom);
}

// Wide: (-1)^Negative * Significand * 2^(Exponent - 127), Significand with bit 127 set,
// or 0 for zero. Products are rounded to 128 bits, sums truncated: each operation is good
// to about 2^-127 relative where no cancellation happens, and the kernels avoid any.
struct Wide {
  U128 Significand;
  int Exponent;
  bool Negative;
};

struct WideConstant {
  std::uint64_t High, Low;
  int Exponent;
};

inline Wide FromConstant(const WideConstant &c) {
  return {U128(c.High) << 64 | c.Low, c.Exponent, false};
}

// n * 2^exp
inline Wide WideOf(U128 n, int exp, bool negative) {
  if (n == 0)
    return {0, 0, negative};
  const int shift = LeadingZeros(n);
  return {n << shift, exp + 127 - shift, negative};
}

inline Wide Negated(Wide a) {
  a.Negative = !a.Negative;
  return a;
}

inline Wide Mul(const Wide &a, const Wide &b) {
  if (a.Significand == 0 || b.Significand == 0)
    return {0, 0, a.Negative != b.Negative};
  U128 high, low;
  Product(a.Significand, b.Significand, high, low);
  int exponent = a.Exponent + b.Exponent;
  if ((high >> 127) != 0) {
    ++exponent;
  } else {
    high = high << 1 | low >> 127;
    low <<= 1;
  }
  if ((low >> 127) != 0 && ++high == 0) {
    high = U128(1) << 127;
    ++exponent;
  }
  return {high, exponent, a.Negative != b.Negative};
}

inline Wide Add(Wide a, Wide b) {
  if (b.Significand == 0)
    return a;
  if (a.Significand == 0)
    return b;
  if (a.Exponent < b.Exponent || (a.Exponent == b.Exponent && a.Significand < b.Significand)) {
    const Wide t = a;
    a = b;
    b = t;
  }
  const int d = a.Exponent - b.Exponent;
  if (d >= 128)
    return a;
  const U128 small = b.Significand >> d;
  if (a.Negative == b.Negative) {
    const U128 sum = a.Significand + small;
    if (sum < a.Significand)
      return {sum >> 1 | U128(1) << 127, a.Exponent + 1, a.Negative};
    return {sum, a.Exponent, a.Negative};
  }
  const U128 difference = a.Significand - small;
  if (difference == 0)
    return {0, 0, false};
  const int shift = LeadingZeros(difference);
  return {difference << shift, a.Exponent - shift, a.Negative};
}

inline Wide Sub(const Wide &a, const Wide &b) { return Add(a, Negated(b)); }

// n / d * 2^exp for integers 0 < n, d < 2^100, truncated to bits + 1 <= 128 significant
// bits: long division, as many quotient bits per step as the divisor leaves room for, 64
// at most.
inline Wide Quotient(U128 n, U128 d, int exp, bool negative, int bits) {
  const int topN = 127 - LeadingZeros(n), topD = 127 - LeadingZeros(d);
  if (topN > topD) {
    d <<= topN - topD;
    exp += topN - topD;
  } else {
    n <<= topD - topN;
    exp -= topD - topN;
  }
  if (n < d) {
    n <<= 1;
    --exp;
  }
  const int room = LeadingZeros(d) < 64 ? LeadingZeros(d) : 64;
  U128 q = 1, rest = n - d;
  for (int left = bits; left > 0;) {
    const int step = left < room ? left : room;
    const std::uint64_t digit = Divide(rest << step, d, rest);
    q = q << step | digit;
    left -= step;
  }
  return {q << (127 - bits), exp, negative};
}

// Round's result for a Wide: its top bit is bit 127, so the 64 below the result's round it
// wherever the result is normal.
inline Float80 Rounded(const Wide &w) {
  if (w.Significand == 0)
    return Zero(w.Negative);
  int biased = w.Exponent + kBias;
  if (IsNormalBiased(biased)) {
    std::uint64_t m = High(w.Significand);
    const std::uint64_t rest = Low(w.Significand);
    if (rest > kIntegerBit || (rest == kIntegerBit && (m & 1) != 0)) {
      if (++m == 0) {
        m = kIntegerBit;
        ++biased;
      }
    }
    if (biased <= kMaxBiased)
      return {m, static_cast<std::uint16_t>((w.Negative ? kSign : 0) | biased)};
  }
  return Round(w.Negative, w.Exponent - 127, w.Significand, false);
}

// The series of the kernels run in 0.128 fixed point, value n / 2^128: their terms
// after the first lie in [0, 1/2], and so errors stay below 2^-126 of the sum.
struct FixedConstant {
  std::uint64_t High, Low;
};

inline U128 FixedOf(const FixedConstant &c) { return U128(c.High) << 64 | c.Low; }

// floor(a b / 2^128). Where b has no bits above 2^64 (a series' later terms), a b is
// a1 b0 2^64 + a0 b0, and two products give it.
inline U128 MulHigh(U128 a, U128 b) {
  if ((b >> 64) == 0) {
    return (Mul64(High(a), Low(b)) + (Mul64(Low(a), Low(b)) >> 64)) >> 64;
  }
  U128 high, low;
  Product(a, b, high, low);
  return high;
}

// floor(a b / 2^64), 128 bits, for a 64-bit b: two products.
inline U128 MulWord(U128 a, std::uint64_t b) {
  return Mul64(High(a), b) + (Mul64(Low(a), b) >> 64);
}

// a b / 2^128 less at most 3, from three products: the low halves' product is left out
// and the carries of the two crossed ones below 2^128.
inline U128 MulHighShort(U128 a, U128 b) {
  return Mul64(High(a), High(b)) + (Mul64(High(a), Low(b)) >> 64) + (Mul64(Low(a), High(b)) >> 64);
}

// r^2 in fixed point, |r| < 1.
inline U128 SquareFixed(const Wide &r) {
  const int shift = -2 * r.Exponent - 2;
  return shift >= 128 ? 0 : MulHigh(r.Significand, r.Significand) >> shift;
}

// 1 - t in fixed point as a Wide, t <= 1/2.
inline Wide OneMinus(U128 t) {
  if (t == 0)
    return WideOf(1, 0, false);
  return {0 - t, -1, false};
}

}  // namespace soft80
