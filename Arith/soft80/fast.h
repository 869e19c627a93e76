// The common case of the basic operations, inline where the program calls them: normal
// operands (soft80/format.h) and a normal result, which cannot fault. Each gives the same
// bits as the general operation (basic.cc), to which it leaves every other case: zeros,
// subnormals, infinities, NaNs, unsupported encodings, and results that underflow or
// overflow. The general operation notes where the program called it, for the report of
// its fault: the inline case is always inlined, so that this is the program's own code.
#pragma once

#include <cstdint>

#include "Arith/soft80.h"
#include "Arith/soft80/format.h"
#include "Arith/soft80/integer.h"

Float80 Soft80AddGeneral(Float80 a, Float80 b);
Float80 Soft80SubGeneral(Float80 a, Float80 b);
Float80 Soft80MulGeneral(Float80 a, Float80 b);
Float80 Soft80DivGeneral(Float80 a, Float80 b);
double Soft80ToDoubleGeneral(Float80 x);
int Soft80CompareGeneral(Float80 a, Float80 b);  // -1, 0, 1, or 2 for unordered

namespace soft80 {

// The normal result (-1)^sign m 2^(biased - kBias - 63), one unit in the last place more
// where up, into result: false where it is not normal, before or after the carry of up.
inline bool NormalResult(std::uint16_t sign, int biased, std::uint64_t m, bool up,
                         Float80 &result) {
  if (!IsNormalBiased(biased))
    return false;
  if (up && ++m == 0) {
    m = kIntegerBit;
    if (!IsNormalBiased(++biased))
      return false;
  }
  result = {m, static_cast<std::uint16_t>(sign | biased)};
  return true;
}

// The sum of normal operands, as AddSigned forms it (aligned 62 bits up, the bits shifted
// out jammed into bit 0) and Round rounds it where the result is normal.
inline bool SumOfNormals(Float80 x, Float80 y, bool subtract, Float80 &result) {
  int ea = NormalBiased(x), eb = NormalBiased(y);
  if (ea == 0 || eb == 0)
    return false;
  bool na = (x.SignExponent & kSign) != 0, nb = ((y.SignExponent & kSign) != 0) != subtract;
  std::uint64_t ma = x.Significand, mb = y.Significand;
  if (ea < eb || (ea == eb && ma < mb)) {
    const int e = ea;
    ea = eb;
    eb = e;
    const std::uint64_t m = ma;
    ma = mb;
    mb = m;
    const bool n = na;
    na = nb;
    nb = n;
  }
  const int d = ea - eb;
  const U128 big = U128(ma) << 62;
  U128 small = U128(mb) << 62;
  if (d >= 128) {
    small = 1;
  } else if (d > 0) {
    const bool lost = (small & ((U128(1) << d) - 1)) != 0;
    small = (small >> d) | (lost ? 1 : 0);
  }
  const U128 sum = na == nb ? big + small : big - small;
  if (sum == 0)
    return false;
  // sum < 2^127: its top bit at 126 or below, so at most 63 bits go.
  const int shift = 127 - LeadingZeros(sum) - 63;
  const std::uint16_t sign = na ? kSign : 0;
  if (shift <= 0)
    return NormalResult(sign, ea - 62 + shift, Low(sum) << -shift, false, result);
  const std::uint64_t rest = Low(sum) & ((std::uint64_t{1} << shift) - 1);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  const std::uint64_t m = Low(sum >> shift);
  return NormalResult(sign, ea - 62 + shift, m, rest > half || (rest == half && (m & 1) != 0),
                      result);
}

// The product of normal operands: its top bit is 127 or 126, the bits below the 64 kept
// round them.
inline bool ProductOfNormals(Float80 x, Float80 y, Float80 &result) {
  const int ex = NormalBiased(x), ey = NormalBiased(y);
  if (ex == 0 || ey == 0)
    return false;
  const U128 p = Mul64(x.Significand, y.Significand);
  const bool top = (High(p) >> 63) != 0;
  const std::uint64_t m = top ? High(p) : High(p) << 1 | Low(p) >> 63;
  const std::uint64_t rest = top ? Low(p) : Low(p) << 1;
  return NormalResult((x.SignExponent ^ y.SignExponent) & kSign, ex + ey - kBias + (top ? 1 : 0), m,
                      rest > kIntegerBit || (rest == kIntegerBit && (m & 1) != 0), result);
}

// The quotient of normal operands: 65 bits (the 64 and the one below) and whether a
// remainder is left, in divisions of 128 bits by 64.
inline bool QuotientOfNormals(Float80 x, Float80 y, Float80 &result) {
  const int ex = NormalBiased(x), ey = NormalBiased(y);
  if (ex == 0 || ey == 0)
    return false;
  const std::uint64_t a = x.Significand, d = y.Significand;
  std::uint64_t m, rest;
  bool below;
  int biased = ex - ey + kBias;
  if (a >= d) {  // 1, then the 64 bits of (a - d) 2^64 / d
    const std::uint64_t q = Div128(a - d, 0, d, rest);
    m = kIntegerBit | q >> 1;
    below = (q & 1) != 0;
  } else {  // 64 bits of a 2^64 / d, and one more: whether twice the remainder reaches d
    m = Div128(a, 0, d, rest);
    below = rest >= d - rest;
    rest = below ? rest - (d - rest) : 2 * rest;
    --biased;
  }
  return NormalResult((x.SignExponent ^ y.SignExponent) & kSign, biased, m,
                      below && (rest != 0 || (m & 1) != 0), result);
}

// A normal operand whose double is normal: 53 bits, rounded by the 11 below them.
inline bool DoubleOfNormal(Float80 x, double &result) {
  const int e = NormalBiased(x);
  int biased = e - kBias + kDoubleBias;
  if (e == 0 || static_cast<unsigned>(biased - 1) >= kDoubleMaxBiased)
    return false;
  std::uint64_t m = x.Significand >> 11;
  const std::uint64_t rest = x.Significand & 0x7FF;
  if (rest > 0x400 || (rest == 0x400 && (m & 1) != 0))
    ++m;
  if ((m >> 53) != 0) {
    m >>= 1;
    if (++biased > kDoubleMaxBiased)
      return false;
  }
  const std::uint64_t sign = (x.SignExponent & kSign) != 0 ? kDoubleSign : 0;
  result = DoubleOfBits(sign | std::uint64_t(biased) << 52 | (m & kDoubleFraction));
  return true;
}

// The order of normal operands and zeros: -1, 0 or 1.
inline bool OrderOfNormals(Float80 x, Float80 y, int &order) {
  const bool zx = (x.SignExponent & kExponentMask) == 0 && x.Significand == 0;
  const bool zy = (y.SignExponent & kExponentMask) == 0 && y.Significand == 0;
  if ((!zx && NormalBiased(x) == 0) || (!zy && NormalBiased(y) == 0))
    return false;
  const bool nx = (x.SignExponent & kSign) != 0, ny = (y.SignExponent & kSign) != 0;
  if (zx && zy) {
    order = 0;
  } else if (nx != ny) {
    order = nx ? -1 : 1;
  } else {
    const U128 kx = U128(x.SignExponent & kExponentMask) << 64 | x.Significand;
    const U128 ky = U128(y.SignExponent & kExponentMask) << 64 | y.Significand;
    order = kx < ky ? -1 : kx > ky ? 1 : 0;
    if (nx)
      order = -order;
  }
  return true;
}

inline int Order(Float80 a, Float80 b) {
  int order;
  return OrderOfNormals(a, b, order) ? order : Soft80CompareGeneral(a, b);
}

}  // namespace soft80

#define SOFT80_INLINE inline __attribute__((always_inline))

SOFT80_INLINE Float80 Soft80Add(Float80 a, Float80 b) {
  Float80 r;
  return soft80::SumOfNormals(a, b, false, r) ? r : Soft80AddGeneral(a, b);
}
SOFT80_INLINE Float80 Soft80Sub(Float80 a, Float80 b) {
  Float80 r;
  return soft80::SumOfNormals(a, b, true, r) ? r : Soft80SubGeneral(a, b);
}
SOFT80_INLINE Float80 Soft80Mul(Float80 a, Float80 b) {
  Float80 r;
  return soft80::ProductOfNormals(a, b, r) ? r : Soft80MulGeneral(a, b);
}
SOFT80_INLINE Float80 Soft80Div(Float80 a, Float80 b) {
  Float80 r;
  return soft80::QuotientOfNormals(a, b, r) ? r : Soft80DivGeneral(a, b);
}
SOFT80_INLINE double Soft80ToDouble(Float80 x) {
  double r;
  return soft80::DoubleOfNormal(x, r) ? r : Soft80ToDoubleGeneral(x);
}
SOFT80_INLINE bool Soft80Less(Float80 a, Float80 b) { return soft80::Order(a, b) == -1; }
SOFT80_INLINE bool Soft80LessEqual(Float80 a, Float80 b) {
  const int order = soft80::Order(a, b);
  return order == -1 || order == 0;
}
SOFT80_INLINE bool Soft80Greater(Float80 a, Float80 b) { return soft80::Order(a, b) == 1; }
SOFT80_INLINE bool Soft80GreaterEqual(Float80 a, Float80 b) {
  const int order = soft80::Order(a, b);
  return order == 0 || order == 1;
}
SOFT80_INLINE bool Soft80Equal(Float80 a, Float80 b) { return soft80::Order(a, b) == 0; }
SOFT80_INLINE bool Soft80Unordered(Float80 a, Float80 b) { return soft80::Order(a, b) == 2; }

#undef SOFT80_INLINE
