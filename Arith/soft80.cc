// Integer arithmetic only: significands in 64- and 128-bit integers, exponents in int.
// Each operation works out its exact result, or for sine, cosine and arctangent one good
// to 2^-126 relative, and rounds it once, in Round. The transcendental functions compute
// in Wide, a float with a 128-bit significand, their series in 0.128 fixed point.
// Written out here: no packaged library computes the format in software with the
// processor's reduction by its 66-bit pi and its faults.
#include "Arith/soft80.h"

#include <bit>
#include <cstdint>

namespace {

__extension__ typedef unsigned __int128 U128;

constexpr int kBias = 16383;
constexpr int kMaxBiased = 0x7FFE;
constexpr int kNanBiased = 0x7FFF;
constexpr std::uint16_t kSign = 0x8000;
constexpr std::uint16_t kExponentMask = 0x7FFF;
constexpr std::uint64_t kIntegerBit = 0x8000000000000000;
constexpr std::uint64_t kQuietBit = 0x4000000000000000;
constexpr int kMinExponent = 1 - kBias - 63;  // weight of bit 0 of the smallest subnormal

constexpr int kDoubleBias = 1023;
constexpr int kDoubleMaxBiased = 0x7FE;
constexpr int kDoubleMinExponent = 1 - kDoubleBias - 52;
constexpr std::uint64_t kDoubleFraction = 0x000FFFFFFFFFFFFF;
constexpr std::uint64_t kDoubleQuietBit = 0x0008000000000000;
constexpr std::uint64_t kDoubleExponent = 0x7FF0000000000000;
constexpr std::uint64_t kDoubleSign = 0x8000000000000000;

// std::bit_cast, which emscripten's library lacks.
std::uint64_t BitsOfDouble(double x) { return __builtin_bit_cast(std::uint64_t, x); }
double DoubleOfBits(std::uint64_t bits) { return __builtin_bit_cast(double, bits); }

enum class Kind { Zero, Finite, Infinite, QuietNan, SignallingNan, Unsupported };

// A decoded operand: |x| = Significand * 2^Exponent when Finite. A subnormal's
// significand lacks its integer bit until Normalize.
struct Parts {
  Kind K;
  bool Negative;
  int Exponent;
  std::uint64_t Significand;
};

int LeadingZeros(U128 n) {
  const auto high = static_cast<std::uint64_t>(n >> 64);
  return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(n));
}

// Pseudo-denormals (exponent 0, integer bit set) weigh as exponent 1, as the processor
// reads them; unnormals, pseudo-infinities and pseudo-NaNs are Unsupported.
Parts Split(Float80 x) {
  const bool negative = (x.SignExponent & kSign) != 0;
  const int biased = x.SignExponent & kExponentMask;
  const std::uint64_t m = x.Significand;
  if (biased == 0)
    return {m == 0 ? Kind::Zero : Kind::Finite, negative, kMinExponent, m};
  if ((m & kIntegerBit) == 0)
    return {Kind::Unsupported, negative, 0, m};
  if (biased == kNanBiased) {
    const Kind k = m == kIntegerBit       ? Kind::Infinite
                   : (m & kQuietBit) != 0 ? Kind::QuietNan
                                          : Kind::SignallingNan;
    return {k, negative, 0, m};
  }
  return {Kind::Finite, negative, biased - kBias - 63, m};
}

void Normalize(Parts &p) {
  const int shift = std::countl_zero(p.Significand);
  p.Significand <<= shift;
  p.Exponent -= shift;
}

Float80 Zero(bool negative) { return {0, negative ? kSign : std::uint16_t{0}}; }

Float80 Infinity(bool negative) {
  return {kIntegerBit, static_cast<std::uint16_t>((negative ? kSign : 0) | kNanBiased)};
}

bool Faults(Kind k) { return k == Kind::SignallingNan || k == Kind::Unsupported; }

// Round
// The Float80 nearest to (-1)^negative * (sig + f) * 2^exp, ties to even, where
// 0 <= f < 1 and f > 0 exactly when sticky. sig != 0. With sticky, sig must reach bit 64,
// so that the bit below the result's last is in sig. Results below the normal range are
// rounded once at the subnormal's fixed last place (underflow masked); a result whose
// exponent exceeds the range after rounding is an overflow.
Float80 Round(bool negative, int exp, U128 sig, bool sticky) {
  const std::uint16_t sign = negative ? kSign : 0;
  const int top = 127 - LeadingZeros(sig);
  int shift = top - 63;
  if (shift < kMinExponent - exp)
    shift = kMinExponent - exp;
  U128 m;
  if (shift <= 0) {
    m = sig << -shift;
  } else if (shift > 128) {
    m = 0;  // below half the smallest subnormal
  } else {
    const U128 rest = shift == 128 ? sig : sig & ((U128(1) << shift) - 1);
    const U128 half = U128(1) << (shift - 1);
    m = shift == 128 ? 0 : sig >> shift;
    if (rest > half || (rest == half && (sticky || (m & 1) != 0)))
      ++m;
  }
  if ((m >> 64) != 0) {  // rounded up to 2^64: exactly 2^63 one place higher
    m >>= 1;
    ++shift;
  }
  const auto significand = static_cast<std::uint64_t>(m);
  if ((significand & kIntegerBit) == 0)  // subnormal or zero: exp + shift == kMinExponent
    return {significand, sign};
  const int biased = exp + shift + 63 + kBias;
  if (biased > kMaxBiased)
    Soft80Fault(Soft80FaultKind::Overflow);
  return {significand, static_cast<std::uint16_t>(sign | biased)};
}

Float80 Exact(const Parts &p) { return Round(p.Negative, p.Exponent, p.Significand, false); }

// Operands of two-operand instructions: a signalling NaN or an unsupported encoding is an
// invalid operation; otherwise a quiet NaN is the result, of two the one with the larger
// significand, on a tie the positive one. True when the result is decided so.
bool NanResult(const Parts &a, const Parts &b, Float80 x, Float80 y, Float80 &result) {
  if (Faults(a.K) || Faults(b.K))
    Soft80Fault(Soft80FaultKind::InvalidOperation);
  if (a.K == Kind::QuietNan && b.K == Kind::QuietNan) {
    if (x.Significand != y.Significand)
      result = x.Significand > y.Significand ? x : y;
    else
      result = a.Negative ? y : x;
    return true;
  }
  if (a.K == Kind::QuietNan || b.K == Kind::QuietNan) {
    result = a.K == Kind::QuietNan ? x : y;
    return true;
  }
  return false;
}

bool NanResult(const Parts &a) {
  if (Faults(a.K))
    Soft80Fault(Soft80FaultKind::InvalidOperation);
  return a.K == Kind::QuietNan;
}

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

// SquareRoot
// Floor of sqrt(n), 2^126 <= n < 2^128. Newton's iteration started above the root falls
// to its floor and then stops falling: first for t, the top 64 bits of n, from the
// tangent of sqrt at 2^64, t / 2^33 + 2^31 (+ 1 for the truncated shift), then for n
// from (root(t) + 1) 2^32 - 1, above sqrt(n) and good to 31 bits.
std::uint64_t SquareRoot(U128 n) {
  const auto t = static_cast<std::uint64_t>(n >> 64);
  std::uint64_t r = (t >> 33) + (std::uint64_t{1} << 31) + 1;
  for (std::uint64_t next; (next = (r + t / r) >> 1) < r;)
    r = next;
  U128 x = (U128(r + 1) << 32) - 1;
  for (U128 next; (next = (x + n / x) >> 1) < x;)
    x = next;
  return static_cast<std::uint64_t>(x);
}

// (m * 2^d) mod n, n >= 2^63: 64 bits at a time, or for a long way (the exponents of
// the format differ by up to 32829) by 2^d mod n in square-and-multiply.
std::uint64_t ShiftedRemainder(std::uint64_t m, int d, std::uint64_t n) {
  U128 rest = m % n;
  if (d > 256) {
    U128 power = 1, square = 2;
    for (; d != 0; d >>= 1) {
      if ((d & 1) != 0)
        power = power * square % n;
      square = square * square % n;
    }
    return static_cast<std::uint64_t>(rest * power % n);
  }
  for (; d > 0; d -= 64)
    rest = (rest << (d < 64 ? d : 64)) % n;
  return static_cast<std::uint64_t>(rest);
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

// The 256-bit product a b in two halves.
void Product(U128 a, U128 b, U128 &high, U128 &low) {
  const auto a1 = static_cast<std::uint64_t>(a >> 64), a0 = static_cast<std::uint64_t>(a);
  const auto b1 = static_cast<std::uint64_t>(b >> 64), b0 = static_cast<std::uint64_t>(b);
  const U128 bottom = U128(a0) * b0, cross1 = U128(a1) * b0, cross2 = U128(a0) * b1;
  const U128 middle =
      (bottom >> 64) + static_cast<std::uint64_t>(cross1) + static_cast<std::uint64_t>(cross2);
  high = U128(a1) * b1 + (cross1 >> 64) + (cross2 >> 64) + (middle >> 64);
  low = middle << 64 | static_cast<std::uint64_t>(bottom);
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

Wide FromConstant(const WideConstant &c) { return {U128(c.High) << 64 | c.Low, c.Exponent, false}; }

// n * 2^exp
Wide WideOf(U128 n, int exp, bool negative) {
  if (n == 0)
    return {0, 0, negative};
  const int shift = LeadingZeros(n);
  return {n << shift, exp + 127 - shift, negative};
}

Wide Negated(Wide a) {
  a.Negative = !a.Negative;
  return a;
}

Wide Mul(const Wide &a, const Wide &b) {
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

Wide Add(Wide a, Wide b) {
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

Wide Sub(const Wide &a, const Wide &b) { return Add(a, Negated(b)); }

// n / d * 2^exp for integers 0 < n, d < 2^100, truncated to 128 bits: long division,
// as many quotient bits per step as the divisor leaves room for.
Wide Quotient(U128 n, U128 d, int exp, bool negative) {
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
  const int room = LeadingZeros(d);
  U128 q = 1, rest = n - d;
  for (int bits = 127; bits > 0;) {
    const int step = bits < room ? bits : room;
    const U128 w = rest << step;
    const U128 digit = w / d;
    rest = w - digit * d;
    q = q << step | digit;
    bits -= step;
  }
  return {q, exp, negative};
}

Float80 Rounded(const Wide &w) {
  if (w.Significand == 0)
    return Zero(w.Negative);
  return Round(w.Negative, w.Exponent - 127, w.Significand, false);
}

// The processor's own pi/2 (kHalfPi66 below), from which fpatan takes atan q = P - atan(1/q)
// above 1.
constexpr WideConstant kHalfPiOfProcessor = {0xC90FDAA22168C234, 0xC000000000000000, 0};

// atan(i/16) for i = 1 .. 16, rounded to 128 bits.
constexpr WideConstant kAtanOfSixteenths[] = {
    {0xFFAADDB967EF4E36, 0xCB2792DC0E2E0D51, -5},  // atan(1/16)
    {0xFEADD4D5617B6E32, 0xC897989F3E888EF8, -4},  // atan(2/16)
    {0xBDCBDA5E72D81134, 0x7B0B4F881C9C7488, -3},  // atan(3/16)
    {0xFADBAFC96406EB15, 0x6DC79EF5F7A217E6, -3},  // atan(4/16)
    {0x9B13B9B83F5E5E69, 0xC5ABB498D27AF328, -2},  // atan(5/16)
    {0xB7B0CA0F26F78473, 0x8AA32122DCFE4483, -2},  // atan(6/16)
    {0xD327761E611FE5B6, 0x427C95E9001E7136, -2},  // atan(7/16)
    {0xED63382B0DDA7B45, 0x6FE445ECBC3A8D03, -2},  // atan(8/16)
    {0x832BF4A6D9867E2A, 0x4B6A09CB61A515C1, -1},  // atan(9/16)
    {0x8F005D5EF7F59F9B, 0x5C835E1665C43748, -1},  // atan(10/16)
    {0x9A2F80E671BDDA20, 0x4226F8E2204FF3BD, -1},  // atan(11/16)
    {0xA4BC7D1934F70924, 0x19A87F2A457DAC9F, -1},  // atan(12/16)
    {0xAEAC4C38B4D8C080, 0x14725E2F3E52070A, -1},  // atan(13/16)
    {0xB8053E2BC2319E73, 0xCB2DA55210A4443D, -1},  // atan(14/16)
    {0xC0CE85B8AC526640, 0x89DD62C46E92FA25, -1},  // atan(15/16)
    {0xC90FDAA22168C234, 0xC4C6628B80DC1CD1, -1},  // atan(16/16)
};

// The processor's pi/2: 0xC90FDAA22168C234C * 2^-67, 66 significant bits (the true value
// continues ...C234C4C6628B...).
constexpr U128 kHalfPi66 = U128(0xC) << 64 | 0x90FDAA22168C234C;
constexpr int kHalfPi66Exponent = -67;

// The series of the kernels run in 0.128 fixed point, value n / 2^128: their terms
// after the first lie in [0, 1/2], and so errors stay below 2^-126 of the sum.
struct FixedConstant {
  std::uint64_t High, Low;
};

U128 FixedOf(const FixedConstant &c) { return U128(c.High) << 64 | c.Low; }

// 1/3!, 1/5!, ..., 1/33! and 1/2!, 1/4!, ..., 1/34!, rounded to 2^-128.
constexpr FixedConstant kSineCoefficients[] = {
    {0x2AAAAAAAAAAAAAAA, 0xAAAAAAAAAAAAAAAB},  // 1/3!
    {0x0222222222222222, 0x2222222222222222},  // 1/5!
    {0x000D00D00D00D00D, 0x00D00D00D00D00D0},  // 1/7!
    {0x00002E3BC74AAD8E, 0x671F5583911CA003},  // 1/9!
    {0x0000006B99159FD5, 0x138E3F9D1F92E0DF},  // 1/11!
    {0x00000000B092309D, 0x43684BE51C198E92},  // 1/13!
    {0x0000000000D73F9F, 0x399DC0F88EC32B58},  // 1/15!
    {0x000000000000CA96, 0x3B81856A53593029},  // 1/17!
    {0x0000000000000097, 0xA4DA340A0AB92651},  // 1/19!
    {0x0000000000000000, 0x5C6E3BDB73D5C630},  // 1/21!
    {0x0000000000000000, 0x002EC368262C7034},  // 1/23!
    {0x0000000000000000, 0x000013F3CCDD1660},  // 1/25!
    {0x0000000000000000, 0x0000000746AC70B7},  // 1/27!
    {0x0000000000000000, 0x00000000024B3F31},  // 1/29!
    {0x0000000000000000, 0x000000000000A1A7},  // 1/31!
    {0x0000000000000000, 0x0000000000000027},  // 1/33!
};
constexpr FixedConstant kCosineCoefficients[] = {
    {0x8000000000000000, 0x0000000000000000},  // 1/2!
    {0x0AAAAAAAAAAAAAAA, 0xAAAAAAAAAAAAAAAB},  // 1/4!
    {0x005B05B05B05B05B, 0x05B05B05B05B05B0},  // 1/6!
    {0x0001A01A01A01A01, 0xA01A01A01A01A01A},  // 1/8!
    {0x0000049F93EDDE27, 0xD71CBBC05B4FA99A},  // 1/10!
    {0x00000008F76C77FC, 0x6C4BDAA26D4C3D68},  // 1/12!
    {0x000000000C9CBA54, 0x603E4E905D6F8A2F},  // 1/14!
    {0x00000000000D73F9, 0xF399DC0F88EC32B6},  // 1/16!
    {0x0000000000000B41, 0x3C31DCBECBBDD802},  // 1/18!
    {0x0000000000000007, 0x950AE900808941EA},  // 1/20!
    {0x0000000000000000, 0x04338E5B6DFE14A5},  // 1/22!
    {0x0000000000000000, 0x0001F2CF01972F57},  // 1/24!
    {0x0000000000000000, 0x000000C4742FE352},  // 1/26!
    {0x0000000000000000, 0x0000000042862899},  // 1/28!
    {0x0000000000000000, 0x000000000013932C},  // 1/30!
    {0x0000000000000000, 0x000000000000050D},  // 1/32!
    {0x0000000000000000, 0x0000000000000001},  // 1/34!
};

// 1/3, 1/5, ..., 1/27, rounded to 2^-128.
constexpr FixedConstant kAtanCoefficients[] = {
    {0x5555555555555555, 0x5555555555555555},  // 1/3
    {0x3333333333333333, 0x3333333333333333},  // 1/5
    {0x2492492492492492, 0x4924924924924925},  // 1/7
    {0x1C71C71C71C71C71, 0xC71C71C71C71C71C},  // 1/9
    {0x1745D1745D1745D1, 0x745D1745D1745D17},  // 1/11
    {0x13B13B13B13B13B1, 0x3B13B13B13B13B14},  // 1/13
    {0x1111111111111111, 0x1111111111111111},  // 1/15
    {0x0F0F0F0F0F0F0F0F, 0x0F0F0F0F0F0F0F0F},  // 1/17
    {0x0D79435E50D79435, 0xE50D79435E50D794},  // 1/19
    {0x0C30C30C30C30C30, 0xC30C30C30C30C30C},  // 1/21
    {0x0B21642C8590B216, 0x42C8590B21642C86},  // 1/23
    {0x0A3D70A3D70A3D70, 0xA3D70A3D70A3D70A},  // 1/25
    {0x097B425ED097B425, 0xED097B425ED097B4},  // 1/27
};

template <int N>
constexpr int CountOf(const FixedConstant (&)[N]) {
  return N;
}

// floor(a b / 2^128)
U128 MulHigh(U128 a, U128 b) {
  U128 high, low;
  Product(a, b, high, low);
  return high;
}

// c[0] - z (c[1] - z (c[2] - ...)), 0 <= z < 1, from the last term c[k] z^k that reaches
// 2^-133 (z < 2^-zeros bounds it).
U128 Series(const FixedConstant *c, int count, U128 z) {
  const int zeros = LeadingZeros(z);
  int last = 0;
  while (last + 1 < count && -zeros * (last + 1) - 1 - LeadingZeros(FixedOf(c[last + 1])) >= -133)
    ++last;
  U128 s = FixedOf(c[last]);
  for (int k = last - 1; k >= 0; --k)
    s = FixedOf(c[k]) - MulHigh(z, s);
  return s;
}

// r^2 in fixed point, |r| < 1.
U128 SquareFixed(const Wide &r) {
  const int shift = -2 * r.Exponent - 2;
  return shift >= 128 ? 0 : MulHigh(r.Significand, r.Significand) >> shift;
}

// 1 - t in fixed point as a Wide, t <= 1/2.
Wide OneMinus(U128 t) {
  if (t == 0)
    return WideOf(1, 0, false);
  return {0 - t, -1, false};
}

// SineKernel, CosineKernel
// sin r = r (1 - z (1/3! - z (1/5! - ...))), cos r = 1 - z (1/2! - z (1/4! - ...)),
// z = r^2, |r| <= pi/4: the Taylor series, to 1/33! r^33 and r^34/34! at most.
Wide SineKernel(const Wide &r) {
  const U128 z = SquareFixed(r);
  const U128 t = MulHigh(z, Series(kSineCoefficients, CountOf(kSineCoefficients), z));
  return t == 0 ? r : Mul(r, OneMinus(t));
}

Wide CosineKernel(const Wide &r) {
  const U128 z = SquareFixed(r);
  return OneMinus(MulHigh(z, Series(kCosineCoefficients, CountOf(kCosineCoefficients), z)));
}

// AtanKernel
// atan u = u (1 - w (1/3 - w (1/5 - ...))), w = u^2, |u| <= 1/32: to u^27/27 at most.
Wide AtanKernel(const Wide &u) {
  const U128 w = SquareFixed(u);
  const U128 t = MulHigh(w, Series(kAtanCoefficients, CountOf(kAtanCoefficients), w));
  return t == 0 ? u : Mul(u, OneMinus(t));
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
Wide AtanOfMagnitude(std::uint64_t m, int e, bool &above) {
  above = false;
  using I128 = __int128;
  const int top = e + 63;  // 2^top <= t < 2^(top + 1)
  if (top < -5)
    return AtanKernel(WideOf(m, e, false));
  const int s = -e;
  if (top < 0 || (top == 0 && m == kIntegerBit)) {
    const int i = static_cast<int>(((m >> (s - 5)) + 1) >> 1);
    const I128 n = I128(U128(m) << 4) - I128(U128(i) << s);
    const U128 d = (U128(1) << (s + 4)) + U128(i) * m;
    const Wide a = FromConstant(kAtanOfSixteenths[i - 1]);
    if (n == 0)
      return a;
    return Add(a, AtanKernel(Quotient(U128(n < 0 ? -n : n), d, 0, n < 0)));
  }
  if (top < 5) {
    const int j = static_cast<int>(((U128(1) << (s + 5)) / m + 1) >> 1);
    const I128 n = I128(U128(j) * m) - I128(U128(16) << s);
    const U128 d = (U128(m) << 4) + (U128(j) << s);
    const Wide a = Sub(FromConstant(kHalfPiOfProcessor), FromConstant(kAtanOfSixteenths[j - 1]));
    if (n == 0)
      return a;
    return Add(a, AtanKernel(Quotient(U128(n < 0 ? -n : n), d, 0, n < 0)));
  }
  const Wide u = Quotient(1, m, s, true);
  const Wide kernel = AtanKernel(u);
  above = m == kIntegerBit && kernel.Significand == u.Significand && kernel.Exponent == u.Exponent;
  return Add(FromConstant(kHalfPiOfProcessor), kernel);
}

// Reduce
// |x| = m * 2^e < 2^63 as k * P + r, P the processor's pi/2, k nearest |x| / P, exactly:
// |x| * 2^67 is an integer N (or |x| < 1/2 and k = 0), N mod 4C (C = P * 2^67) is taken
// by shifting up to 57 bits at a time; its quotient by C is k mod 4. |r| <= P/2 has at
// most 68 significant bits. N mod C is never C/2 (C/4 is odd, 8 divides N): no ties.
struct Reduced {
  Wide R;
  int Quadrant;  // k mod 4
};

Reduced Reduce(std::uint64_t m, int e) {
  if (e + 63 < -1)
    return {WideOf(m, e, false), 0};
  const U128 period = kHalfPi66 << 2;
  U128 rest = m;
  for (int s = e - kHalfPi66Exponent; s > 0;) {
    const int step = s < 57 ? s : 57;
    rest = (rest << step) % period;
    s -= step;
  }
  int quadrant = static_cast<int>(rest / kHalfPi66);
  rest -= quadrant * kHalfPi66;
  bool negative = false;
  if (2 * rest > kHalfPi66) {
    rest = kHalfPi66 - rest;
    negative = true;
    quadrant = (quadrant + 1) & 3;
  }
  return {WideOf(rest, kHalfPi66Exponent, negative), quadrant};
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

// sin or cos of x = k P + r from the kernels of r, by k mod 4.
Float80 TrigOf(const Reduced &reduced, bool negative, Trig which) {
  const int quadrant = which == Trig::Cosine ? (reduced.Quadrant + 1) & 3 : reduced.Quadrant;
  Wide w = (quadrant & 1) != 0 ? CosineKernel(reduced.R) : SineKernel(reduced.R);
  if ((quadrant & 2) != 0)
    w = Negated(w);
  if (negative && which == Trig::Sine)
    w = Negated(w);
  return Rounded(w);
}

// Where the program called the operation in progress, for the report of its fault: one
// store, cheaper than unwinding the stack through frames of unknown depth at the fault.
thread_local const void *operationCaller;

void NoteCaller(const void *address) { operationCaller = address; }

// WebAssembly's code lies outside the program's memory: emscripten finds a return address
// in the engine's stack trace, thousands of times slower than the operation. There the
// report of a fault names no address (00000000).
#if defined(__wasm__)
#define CALLER_OF_OPERATION nullptr
#else
#define CALLER_OF_OPERATION __builtin_return_address(0)
#endif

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
double Soft80ToDouble(Float80 x) {
  NoteCaller(CALLER_OF_OPERATION);
  Parts p = Split(x);
  const std::uint64_t sign = p.Negative ? kDoubleSign : 0;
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

Float80 Soft80Add(Float80 a, Float80 b) {
  NoteCaller(CALLER_OF_OPERATION);
  return AddSigned(a, b, false);
}

// A quiet NaN b keeps its sign: it is the result, not -b.
Float80 Soft80Sub(Float80 a, Float80 b) {
  NoteCaller(CALLER_OF_OPERATION);
  return AddSigned(a, b, true);
}

// Soft80Mul
// The 128-bit product of the significands, rounded once. 0 * inf is invalid.
Float80 Soft80Mul(Float80 x, Float80 y) {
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
  return Round(negative, a.Exponent + b.Exponent, U128(a.Significand) * b.Significand, false);
}

// Soft80Div
// Normalized significands: a 65-bit quotient (the 64 bits and the one below) and whether
// a remainder is left. 0/0 and inf/inf are invalid, finite nonzero / 0 a zero divide;
// inf / 0 is inf.
Float80 Soft80Div(Float80 x, Float80 y) {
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
  const U128 dividend = U128(a.Significand) << 64;
  U128 quotient = dividend / b.Significand;
  U128 rest = dividend - quotient * b.Significand;
  int exp = a.Exponent - b.Exponent - 64;
  if (a.Significand < b.Significand) {  // one more quotient bit
    quotient <<= 1;
    rest <<= 1;
    if (rest >= b.Significand) {
      quotient |= 1;
      rest -= b.Significand;
    }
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
  const U128 rest = n - U128(root) * root;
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

bool Soft80Less(Float80 a, Float80 b) {
  NoteCaller(CALLER_OF_OPERATION);
  return Compare(a, b) == -1;
}
bool Soft80LessEqual(Float80 a, Float80 b) {
  NoteCaller(CALLER_OF_OPERATION);
  return Compare(a, b) <= 0;
}
bool Soft80Greater(Float80 a, Float80 b) {
  NoteCaller(CALLER_OF_OPERATION);
  return Compare(a, b) == 1;
}
bool Soft80GreaterEqual(Float80 a, Float80 b) {
  NoteCaller(CALLER_OF_OPERATION);
  const int order = Compare(a, b);
  return order == 0 || order == 1;
}
bool Soft80Equal(Float80 a, Float80 b) {
  NoteCaller(CALLER_OF_OPERATION);
  return Compare(a, b) == 0;
}
bool Soft80Unordered(Float80 a, Float80 b) {
  NoteCaller(CALLER_OF_OPERATION);
  return Compare(a, b) == 2;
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

// Soft80Sin, Soft80Cos, Soft80SinCos
// |x| < 2^63 reduced by the processor's pi/2 (Reduce), then sin or cos of the reduced
// argument (SineKernel, CosineKernel) by k mod 4, rounded once.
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
  sine = TrigOf(reduced, p.Negative, Trig::Sine);
  cosine = TrigOf(reduced, p.Negative, Trig::Cosine);
}

// Soft80Atan
// AtanOfMagnitude with q's sign, rounded once. atan(+-0) = +-0, atan(+-inf) = +-P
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
    result = AtanOfMagnitude(p.Significand, p.Exponent, above);
  }
  result.Negative = p.Negative;
  if (above)  // the magnitude lies a little above the Wide's: as a sticky bit
    return Round(result.Negative, result.Exponent - 127, result.Significand, true);
  return Rounded(result);
}
