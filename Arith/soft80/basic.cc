// The basic operations of the software arithmetic: the conversions, + - * /, the square
// root, the remainders, the comparisons and the classification. Each works out its exact
// result and rounds it once, in Round.
#include "Arith/soft80.h"

#include <bit>
#include <cstdint>
#include <utility>

#include "Arith/soft80/round.h"

using namespace soft80;

namespace soft80 {

thread_local constinit const void *operationCaller = nullptr;

}  // namespace soft80

namespace {

// AddSigned
// Exact sum of the operands aligned to the larger one 62 bits up; bits of the smaller
// shifted out below bit 0 are jammed into bit 0, which stays far below the rounding
// place (the sum has at least 124 bits whenever anything was shifted out).
// inf - inf is invalid; an exact zero sum is +0 unless both operands are -0.
Float80 AddSigned(Float80 x, Float80 y, bool subtract) {
  Parts a = Split(x), b = Split(y);
  Float80 nan;
  if (NanResult(a, b, x, y, nan))
    return nan;
  if (subtract)
    b.Negative = !b.Negative;
  if (a.K == Kind::Infinite || b.K == Kind::Infinite) {
    if (a.K == b.K && a.Negative != b.Negative)
      Soft80Fault(Soft80FaultKind::InvalidOperation);
    return Infinity(a.K == Kind::Infinite ? a.Negative : b.Negative);
  }
  if (a.K == Kind::Zero && b.K == Kind::Zero)
    return Zero(a.Negative && b.Negative);
  if (b.K == Kind::Zero)
    return Exact(a);
  if (a.K == Kind::Zero)
    return Exact(b);
  if (a.Exponent < b.Exponent || (a.Exponent == b.Exponent && a.Significand < b.Significand)) {
    const Parts t = a;
    a = b;
    b = t;
  }
  const int d = a.Exponent - b.Exponent;
  const U128 big = U128(a.Significand) << 62;
  U128 small = U128(b.Significand) << 62;
  if (d >= 128) {
    small = 1;
  } else if (d > 0) {
    const bool lost = (small & ((U128(1) << d) - 1)) != 0;
    small = (small >> d) | (lost ? 1 : 0);
  }
  const U128 sum = a.Negative == b.Negative ? big + small : big - small;
  if (sum == 0)
    return Zero(false);
  return Round(a.Negative, a.Exponent - 62, sum, false);
}

// Magnitude order of finite or infinite operands, zero included.
U128 OrderKey(Float80 x) {
  int biased = x.SignExponent & kExponentMask;
  if (biased == 0 && (x.Significand & kIntegerBit) != 0)
    biased = 1;
  return U128(biased) << 64 | x.Significand;
}

// -1, 0, 1 for less, equal, greater, 2 for unordered. Quiet: only a signalling NaN or an
// unsupported encoding is an invalid operation.
int Compare(Float80 x, Float80 y) {
  const Parts a = Split(x), b = Split(y);
  if (Faults(a.K) || Faults(b.K))
    Soft80Fault(Soft80FaultKind::InvalidOperation);
  if (a.K == Kind::QuietNan || b.K == Kind::QuietNan)
    return 2;
  if (a.K == Kind::Zero && b.K == Kind::Zero)
    return 0;
  if (a.Negative != b.Negative)
    return a.Negative ? -1 : 1;
  const U128 ka = OrderKey(x), kb = OrderKey(y);
  const int order = ka < kb ? -1 : ka > kb ? 1 : 0;
  return a.Negative ? -order : order;
}

// The root's seed: for t in [i 2^56, (i + 1) 2^56), i = 64 .. 255, the least integer at
// or above sqrt(t), less one, so that it fits 32 bits.
struct RootSeeds {
  std::uint32_t Below[192];
};

constexpr RootSeeds MakeRootSeeds() {
  RootSeeds seeds{};
  for (int i = 64; i < 256; ++i) {
    const U128 end = U128(i + 1) << 56;  // sqrt(end - 1) rounded down, by bisection
    std::uint64_t low = 0, high = std::uint64_t{1} << 32;
    while (high - low > 1) {
      const std::uint64_t middle = (low + high) / 2;
      (U128(middle) * middle < end ? low : high) = middle;
    }
    seeds.Below[i - 64] = static_cast<std::uint32_t>(low);
  }
  return seeds;
}

constexpr RootSeeds kRootSeeds = MakeRootSeeds();

// SquareRoot
// Floor of sqrt(n), 2^126 <= n < 2^128. First s, the floor of the root of t, the top 64
// bits of n: Newton's iteration from the seed, at or above the root and within 2^-7 of it,
// stays at or above the floor and squares the error: within 2^-31 after two steps, at
// most 2 above the floor, which two comparisons at most then reach. Then one step of Newton's iteration for n from x0 = s 2^32, at
// or below the root: x1 = x0 + floor((n - x0^2) / (2 x0)) is at or above the floor of the
// root (the tangent lies above the curve) and less than 1 above the root, as
// sqrt(n) - x0 < 2^32; one comparison of x1^2 with n decides.
std::uint64_t SquareRoot(U128 n) {
  const std::uint64_t t = High(n);
  std::uint64_t r = std::uint64_t{kRootSeeds.Below[(t >> 56) - 64]} + 1;
  r = (r + t / r) >> 1;
  r = (r + t / r) >> 1;
  while (Mul64(r, r) > t)
    --r;
  // (n - x0^2) / (2 x0) with both halved: (t - s^2) 2^63 + low / 2 over s 2^32.
  const std::uint64_t rest = t - r * r, low = Low(n);
  std::uint64_t ignored;
  const std::uint64_t step = Div128(rest >> 1, rest << 63 | low >> 1, r << 32, ignored);
  const U128 x = (U128(r) << 32) + step;
  if (High(x) != 0)  // 2^64: the root is below it
    return ~std::uint64_t{0};
  const std::uint64_t root = Low(x);
  return Mul64(root, root) > n ? root - 1 : root;
}

// a mod n, for a < n 2^64.
std::uint64_t ModuloOf(U128 a, std::uint64_t n) {
  std::uint64_t rest;
  Div128(High(a), Low(a), n, rest);
  return rest;
}

// (m * 2^d) mod n, n >= 2^63: 64 bits at a time, or for a long way (the exponents of
// the format differ by up to 32829) by 2^d mod n in square-and-multiply.

std::uint64_t ShiftedRemainder(std::uint64_t m, int d, std::uint64_t n) {
  std::uint64_t rest = m % n;
  if (d > 256) {
    std::uint64_t power = 1, square = 2;
    for (; d != 0; d >>= 1) {
      if ((d & 1) != 0)
        power = ModuloOf(Mul64(power, square), n);
      square = ModuloOf(Mul64(square, square), n);
    }
    return ModuloOf(Mul64(rest, power), n);
  }
  for (; d > 0; d -= 64) {
    const int step = d < 64 ? d : 64;
    rest = ModuloOf(step == 64 ? U128(rest) << 64 : U128(rest) << step, n);
  }
  return rest;
}

// RemainderOf
// x - n y exactly, n = x / y truncated (Fmod) or to nearest, ties to even (Remainder).
// With normalized significands and e = exponent(x) - exponent(y) >= 1, the remainder of
// mx 2^(e-1) by my, doubled, gives the last quotient bit, which decides a tie.
// An infinite x or a zero y is invalid; x = +-0 or y = +-inf give x; a zero remainder
// has x's sign.
Float80 RemainderOf(Float80 x, Float80 y, bool nearest) {
  Parts a = Split(x), b = Split(y);
  Float80 nan;
  if (NanResult(a, b, x, y, nan))
    return nan;
  if (a.K == Kind::Infinite || b.K == Kind::Zero)
    Soft80Fault(Soft80FaultKind::InvalidOperation);
  if (a.K == Kind::Zero)
    return x;
  if (b.K == Kind::Infinite)
    return Exact(a);
  Normalize(a);
  Normalize(b);
  if (a.Exponent < b.Exponent) {  // |x| < |y|
    if (!nearest || a.Exponent < b.Exponent - 1 || a.Significand <= b.Significand)
      return Exact(a);
    // |y| / 2 < |x| < |y|: n = +-1
    return Round(!a.Negative, a.Exponent, (U128(b.Significand) << 1) - a.Significand, false);
  }
  const std::uint64_t divisor = b.Significand;
  const int e = a.Exponent - b.Exponent;
  U128 rest = e == 0 ? a.Significand : U128(ShiftedRemainder(a.Significand, e - 1, divisor)) << 1;
  const bool odd = rest >= divisor;
  if (odd)
    rest -= divisor;
  bool negative = a.Negative;
  if (nearest && (2 * rest > divisor || (2 * rest == divisor && odd))) {
    rest = divisor - rest;
    negative = !negative;
  }
  if (rest == 0)
    return Zero(a.Negative);
  return Round(negative, b.Exponent, rest, false);
}

}  // namespace

const void *Soft80Caller() { return operationCaller; }

// Soft80FromNan
// The NaN of a double: a signalling one is invalid (as fld finds it), a quiet one keeps its
// payload in the top of the significand.
Float80 Soft80FromNan(double x) {
  NoteCaller(CALLER_OF_OPERATION);
  const auto bits = BitsOfDouble(x);
  if ((bits & kDoubleQuietBit) == 0)
    Soft80Fault(Soft80FaultKind::InvalidOperation);
  return {kIntegerBit | (bits & kDoubleFraction) << 11,
          static_cast<std::uint16_t>(((bits & kDoubleSign) != 0 ? kSign : 0) | kNanBiased)};
}

// Soft80ToDouble
// Round to 53 bits, ties to even, at the subnormal double's fixed last place below
// 2^-1022 (underflow masked). Beyond DBL_MAX after rounding: overflow, as fstpl faults.
// A quiet NaN keeps the top 52 bits of its fraction; a signalling NaN is invalid.
double Soft80ToDoubleGeneral(Float80 x) {
  NoteCaller(CALLER_OF_OPERATION);
  const std::uint64_t sign = (x.SignExponent & kSign) != 0 ? kDoubleSign : 0;
  Parts p = Split(x);
  if (NanResult(p))
    return DoubleOfBits(sign | kDoubleExponent | ((x.Significand >> 11) & kDoubleFraction));
  if (p.K == Kind::Infinite)
    return DoubleOfBits(sign | kDoubleExponent);
  if (p.K == Kind::Zero)
    return DoubleOfBits(sign);
  Normalize(p);
  int shift = 11;
  if (shift < kDoubleMinExponent - p.Exponent)
    shift = kDoubleMinExponent - p.Exponent;
  std::uint64_t m = 0;
  if (shift <= 64) {
    const U128 sig = p.Significand;
    const U128 rest = sig & ((U128(1) << shift) - 1);
    const U128 half = U128(1) << (shift - 1);
    m = static_cast<std::uint64_t>(sig >> shift);
    if (rest > half || (rest == half && (m & 1) != 0))
      ++m;
  }
  if ((m >> 53) != 0) {
    m >>= 1;
    ++shift;
  }
  if ((m >> 52) == 0)  // subnormal or zero
    return DoubleOfBits(sign | m);
  const int biased = p.Exponent + shift + 52 + kDoubleBias;
  if (biased > kDoubleMaxBiased)
    Soft80Fault(Soft80FaultKind::Overflow);
  return DoubleOfBits(sign | std::uint64_t(biased) << 52 | (m & kDoubleFraction));
}

// Soft80ToInt64
// Truncated toward zero. A NaN, an infinity or a value outside [-2^63, 2^63) is invalid,
// as the processor's integer store finds it.
std::int64_t Soft80ToInt64(Float80 x) {
  NoteCaller(CALLER_OF_OPERATION);
  Parts p = Split(x);
  if (NanResult(p) || p.K == Kind::Infinite)
    Soft80Fault(Soft80FaultKind::InvalidOperation);
  if (p.K == Kind::Zero)
    return 0;
  Normalize(p);
  if (p.Exponent >= 0) {
    if (p.Negative && p.Exponent == 0 && p.Significand == kIntegerBit)
      return static_cast<std::int64_t>(kIntegerBit);  // -2^63
    Soft80Fault(Soft80FaultKind::InvalidOperation);
  }
  if (p.Exponent <= -64)
    return 0;
  const std::uint64_t magnitude = p.Significand >> -p.Exponent;
  return p.Negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
}

// Sign changes touch no other bit and never fault, as fchs and fabs.
Float80 Soft80Negate(Float80 x) {
  return {x.Significand, static_cast<std::uint16_t>(x.SignExponent ^ kSign)};
}

Float80 Soft80Fabs(Float80 x) {
  return {x.Significand, static_cast<std::uint16_t>(x.SignExponent & kExponentMask)};
}

Float80 Soft80AddGeneral(Float80 a, Float80 b) {
  NoteCaller(CALLER_OF_OPERATION);
  return AddSigned(a, b, false);
}

// A quiet NaN b keeps its sign: it is the result, not -b.
Float80 Soft80SubGeneral(Float80 a, Float80 b) {
  NoteCaller(CALLER_OF_OPERATION);
  return AddSigned(a, b, true);
}

// Soft80Mul
// The 128-bit product of the significands, rounded once. 0 * inf is invalid.
Float80 Soft80MulGeneral(Float80 x, Float80 y) {
  NoteCaller(CALLER_OF_OPERATION);
  const Parts a = Split(x), b = Split(y);
  Float80 nan;
  if (NanResult(a, b, x, y, nan))
    return nan;
  const bool negative = a.Negative != b.Negative;
  if (a.K == Kind::Infinite || b.K == Kind::Infinite) {
    if (a.K == Kind::Zero || b.K == Kind::Zero)
      Soft80Fault(Soft80FaultKind::InvalidOperation);
    return Infinity(negative);
  }
  if (a.K == Kind::Zero || b.K == Kind::Zero)
    return Zero(negative);
  return Round(negative, a.Exponent + b.Exponent, Mul64(a.Significand, b.Significand), false);
}

// Soft80Div
// Normalized significands: a 65-bit quotient (the 64 bits and the one below) and whether
// a remainder is left, in divisions of 128 bits by 64 whose quotients fit 64 bits. 0/0 and inf/inf are invalid, finite nonzero / 0 a zero divide;
// inf / 0 is inf.
Float80 Soft80DivGeneral(Float80 x, Float80 y) {
  NoteCaller(CALLER_OF_OPERATION);
  Parts a = Split(x), b = Split(y);
  Float80 nan;
  if (NanResult(a, b, x, y, nan))
    return nan;
  const bool negative = a.Negative != b.Negative;
  if (a.K == Kind::Infinite) {
    if (b.K == Kind::Infinite)
      Soft80Fault(Soft80FaultKind::InvalidOperation);
    return Infinity(negative);
  }
  if (b.K == Kind::Zero) {
    Soft80Fault(a.K == Kind::Zero ? Soft80FaultKind::InvalidOperation
                                  : Soft80FaultKind::ZeroDivide);
  }
  if (a.K == Kind::Zero || b.K == Kind::Infinite)
    return Zero(negative);
  Normalize(a);
  Normalize(b);
  const std::uint64_t m = a.Significand, d = b.Significand;
  int exp = a.Exponent - b.Exponent - 64;
  U128 quotient;
  std::uint64_t rest;
  if (m >= d) {  // 1, then the 64 bits of (m - d) 2^64 / d
    quotient = U128(1) << 64 | Div128(m - d, 0, d, rest);
  } else {  // 64 bits of m 2^64 / d, and one more: whether twice the remainder reaches d
    const std::uint64_t q = Div128(m, 0, d, rest);
    const bool bit = rest >= d - rest;
    rest = bit ? rest - (d - rest) : 2 * rest;
    quotient = U128(q) << 1 | (bit ? 1 : 0);
    --exp;
  }
  return Round(negative, exp, quotient, rest != 0);
}

// Soft80Sqrt
// The integer root r of the significand moved up to 127 or 128 bits (an even exponent
// left), with the bit below it (remainder > r) and whether anything remains; the root of
// an integer is never half-way. sqrt(-0) = -0; any other negative is invalid.
Float80 Soft80Sqrt(Float80 x) {
  NoteCaller(CALLER_OF_OPERATION);
  Parts p = Split(x);
  if (NanResult(p) || p.K == Kind::Zero)
    return x;
  if (p.Negative)
    Soft80Fault(Soft80FaultKind::InvalidOperation);
  if (p.K == Kind::Infinite)
    return x;
  Normalize(p);
  const int up = (p.Exponent & 1) == 0 ? 64 : 63;
  const U128 n = U128(p.Significand) << up;
  const std::uint64_t root = SquareRoot(n);
  const U128 rest = n - Mul64(root, root);
  const U128 sig = U128(root) << 1 | (rest > root ? 1 : 0);
  return Round(false, (p.Exponent - up) / 2 - 1, sig, rest != 0);
}

Float80 Soft80Remainder(Float80 x, Float80 y) {
  NoteCaller(CALLER_OF_OPERATION);
  return RemainderOf(x, y, true);
}

Float80 Soft80Fmod(Float80 x, Float80 y) {
  NoteCaller(CALLER_OF_OPERATION);
  return RemainderOf(x, y, false);
}

int Soft80CompareGeneral(Float80 a, Float80 b) {
  NoteCaller(CALLER_OF_OPERATION);
  return Compare(a, b);
}

// Classification reads the bits and never faults: every encoding under exponent 0x7FFF
// but the infinity's is a NaN.
bool Soft80IsNan(Float80 x) {
  return (x.SignExponent & kExponentMask) == kNanBiased && x.Significand != kIntegerBit;
}

bool Soft80IsInf(Float80 x) {
  return (x.SignExponent & kExponentMask) == kNanBiased && x.Significand == kIntegerBit;
}

bool Soft80SignBit(Float80 x) { return (x.SignExponent & kSign) != 0; }
