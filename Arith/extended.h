// The 80-bit extended arithmetic the computation runs in: 64-bit significand, round to
// nearest (ties to even), gradual underflow, and invalid operation, zero divide and
// overflow as faults that end the run with the report (fault.h). The build chooses its
// implementation (EARTHRADIUS_ARITHMETIC): the x87 unit itself (x86-64: Extended is long
// double, every operation the instruction of Arith/x87.h), or the same operations in
// software (Arith/soft80.h: bit for bit the x87's for + - * / and the square root, the
// remainder and the conversions; sine and cosine reduced by the processor's 66-bit pi and
// the arctangent as fpatan's, each rounded once, so within 1 ulp of the instructions and
// mostly equal to them).
//
// Extended: + - * / and unary -, mixed with doubles and integers, which convert exactly, and
// with long double constants (hexadecimal literals with at most 64 significant bits; in
// software, a conversion that is not exact does not build; a long double computed from
// doubles alone is no constant: cast one operand, (Extended)d / 86400.0L). (double)x
// rounds once; a conversion to a signed integer truncates, and faults beyond its range.
// == and != are quiet; order is asked with IsLess, IsLessEqual, IsGreater,
// IsGreaterEqual and IsUnordered, quiet (no fault for a NaN), of two doubles as doubles,
// of anything else as Extended values (a long double constant beside a double is written
// (Extended)c): never write < or > on an Extended (a signalling comparison in one
// compiler, and none in software).
// ExtendedSin, ExtendedCos: sine and cosine of |x| < 2^63 reduced by the processor's pi,
// 0 for |x| >= 2^63; ExtendedSinCos both at once, the same values. ExtendedSqrt,
// ExtendedAtan (atan q in (-pi/2, pi/2)), ExtendedRemainder (x - n y, n nearest x / y,
// ties to even) and ExtendedFmod (n truncated), both exact. ExtendedToDouble rounds to
// double and raises its overflow there and then, not at some later operation.
// ExtendedAbs, IsNan, IsInf, SignBit read the value; ExtendedSignificand (integer bit 63
// explicit) and ExtendedBiasedExponent (0 to 0x7FFF, bias 16383, 0 for zeros and
// subnormals) are its fields: |x| = significand * 2^(max(exponent, 1) - 16383 - 63).
// ExtendedArmFaults makes the three conditions faults on the calling thread, as each
// thread that computes must; ExtendedMaskFaults undoes it on the x87 (the software
// arithmetic always faults).
#pragma once

#include <cstdint>

#if EARTHRADIUS_SOFT_ARITHMETIC

#include <bit>
#include <limits>
#include <type_traits>

#include "Arith/soft80.h"

// Not a value of the extended format: a constant that does not convert exactly.
long double NotExactInTheExtendedFormat(long double x);

class Extended {
public:
  Extended() = default;
  constexpr Extended(double x) : bits_(OfDouble(x)) {}
  template <class Integer, class = std::enable_if_t<std::is_integral_v<Integer>>>
  constexpr Extended(Integer n) : bits_(OfInteger(n)) {}
  consteval Extended(long double x) : bits_(OfConstant(x)) {}

  static constexpr Extended OfBits(Float80 bits) {
    Extended x;
    x.bits_ = bits;
    return x;
  }
  constexpr Float80 Bits() const { return bits_; }
  explicit operator double() const { return Soft80ToDouble(bits_); }
  // Truncated, as a C++ conversion is; beyond the type's range an invalid operation, as
  // the x87's integer store finds it.
  template <class Integer,
            class = std::enable_if_t<std::is_integral_v<Integer> && std::is_signed_v<Integer>>>
  explicit operator Integer() const {
    const std::int64_t n = Soft80ToInt64(bits_);
    if (n < std::numeric_limits<Integer>::min() || n > std::numeric_limits<Integer>::max())
      Soft80Fault(Soft80FaultKind::InvalidOperation);
    return static_cast<Integer>(n);
  }

  friend Extended operator+(Extended a, Extended b) { return OfBits(Soft80Add(a.bits_, b.bits_)); }
  friend Extended operator-(Extended a, Extended b) { return OfBits(Soft80Sub(a.bits_, b.bits_)); }
  friend Extended operator*(Extended a, Extended b) { return OfBits(Soft80Mul(a.bits_, b.bits_)); }
  friend Extended operator/(Extended a, Extended b) { return OfBits(Soft80Div(a.bits_, b.bits_)); }
  friend Extended operator-(Extended a) { return OfBits(Soft80Negate(a.bits_)); }
  friend bool operator==(Extended a, Extended b) { return Soft80Equal(a.bits_, b.bits_); }
  Extended &operator+=(Extended b) { return *this = *this + b; }
  Extended &operator-=(Extended b) { return *this = *this - b; }
  Extended &operator*=(Extended b) { return *this = *this * b; }
  Extended &operator/=(Extended b) { return *this = *this / b; }

private:
  static constexpr std::uint64_t kIntegerBit = 0x8000000000000000;
  static constexpr int kBias = 16383;

  // Exact: the significand moves up 11 bits, a subnormal's is normalized. NaNs go to
  // Soft80FromDouble, which faults on a signalling one.
  static constexpr Float80 OfDouble(double x) {
    const auto bits = __builtin_bit_cast(std::uint64_t, x);
    const std::uint16_t sign = (bits >> 63) != 0 ? 0x8000 : 0;
    const int biased = static_cast<int>(bits >> 52) & 0x7FF;
    const std::uint64_t fraction = bits & 0x000FFFFFFFFFFFFF;
    if (biased == 0x7FF)
      return fraction == 0 ? Float80{kIntegerBit, static_cast<std::uint16_t>(sign | 0x7FFF)}
                           : Soft80FromDouble(x);
    if (biased == 0) {
      if (fraction == 0)
        return {0, sign};
      const int shift = std::countl_zero(fraction);
      return {fraction << shift, static_cast<std::uint16_t>(sign | (kBias + 63 - 1074 - shift))};
    }
    return {kIntegerBit | fraction << 11,
            static_cast<std::uint16_t>(sign | (biased - 1023 + kBias))};
  }

  // Exact: any integer of up to 64 bits fits the significand.
  template <class Integer>
  static constexpr Float80 OfInteger(Integer n) {
    bool negative = false;
    if constexpr (std::is_signed_v<Integer>)
      negative = n < 0;
    std::uint64_t magnitude = static_cast<std::uint64_t>(n);
    if (negative)
      magnitude = 0 - magnitude;
    if (magnitude == 0)
      return {0, 0};
    const int shift = std::countl_zero(magnitude);
    return {magnitude << shift,
            static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (kBias + 63 - shift))};
  }

  // A long double constant in the format: wherever long double is wider (binary128) its
  // value must fit 64 significant bits and the extended range, or it does not build. The
  // scaling by powers of two is exact in any binary format.
  static consteval Float80 OfConstant(long double x) {
    const bool negative = x < 0 || (x == 0 && __builtin_copysignl(1.0L, x) < 0);
    const std::uint16_t sign = negative ? 0x8000 : 0;
    long double m = sign != 0 ? -x : x;
    if (m == 0)
      return {0, sign};
    if (m == __builtin_infl())
      return {kIntegerBit, static_cast<std::uint16_t>(sign | 0x7FFF)};
    if (m != m)
      NotExactInTheExtendedFormat(x);
    int exponent = 0;
    for (; m >= 0x1p127L; exponent += 64)
      m *= 0x1p-64L;
    for (; m < 1; exponent -= 64)
      m *= 0x1p64L;
    for (; m >= 0x1p64L; ++exponent)
      m *= 0.5L;
    for (; m < 0x1p63L; --exponent)
      m *= 2;
    std::uint64_t significand = static_cast<std::uint64_t>(m);
    if (static_cast<long double>(significand) != m)
      NotExactInTheExtendedFormat(x);
    int biased = exponent + 63 + kBias;
    if (biased > 0x7FFE)
      NotExactInTheExtendedFormat(x);
    if (biased <= 0) {
      const int shift = 1 - biased;
      if (shift > 63 || (significand & ((std::uint64_t{1} << shift) - 1)) != 0)
        NotExactInTheExtendedFormat(x);
      significand >>= shift;
      biased = 0;
    }
    return {significand, static_cast<std::uint16_t>(sign | biased)};
  }

  Float80 bits_;
};

inline Extended ExtendedSin(Extended x) { return Extended::OfBits(Soft80Sin(x.Bits())); }
inline Extended ExtendedCos(Extended x) { return Extended::OfBits(Soft80Cos(x.Bits())); }
inline void ExtendedSinCos(Extended x, Extended &sine, Extended &cosine) {
  Float80 s, c;
  Soft80SinCos(x.Bits(), s, c);
  sine = Extended::OfBits(s);
  cosine = Extended::OfBits(c);
}
inline Extended ExtendedSqrt(Extended x) { return Extended::OfBits(Soft80Sqrt(x.Bits())); }
inline Extended ExtendedAtan(Extended q) { return Extended::OfBits(Soft80Atan(q.Bits())); }
inline Extended ExtendedRemainder(Extended x, Extended y) {
  return Extended::OfBits(Soft80Remainder(x.Bits(), y.Bits()));
}
inline Extended ExtendedFmod(Extended x, Extended y) {
  return Extended::OfBits(Soft80Fmod(x.Bits(), y.Bits()));
}
inline double ExtendedToDouble(Extended x) { return Soft80ToDouble(x.Bits()); }
inline Extended ExtendedAbs(Extended x) { return Extended::OfBits(Soft80Fabs(x.Bits())); }

inline bool IsNan(Extended x) { return Soft80IsNan(x.Bits()); }
inline bool IsInf(Extended x) { return Soft80IsInf(x.Bits()); }
inline bool SignBit(Extended x) { return Soft80SignBit(x.Bits()); }
inline std::uint64_t ExtendedSignificand(Extended x) { return x.Bits().Significand; }
inline int ExtendedBiasedExponent(Extended x) { return x.Bits().SignExponent & 0x7FFF; }

inline void ExtendedArmFaults() {}
inline void ExtendedMaskFaults() {}

// Two doubles compare as doubles, anything else as Extended values (a long double
// constant too). A long double beside a double is refused: it would be rounded to double.
#define EARTHRADIUS_QUIET_COMPARISON(name, builtin, soft)                       \
  inline bool name(Extended a, Extended b) { return soft(a.Bits(), b.Bits()); } \
  inline bool name(double a, double b) { return builtin(a, b); }                \
  bool name(double, long double) = delete;                                      \
  bool name(long double, double) = delete;                                      \
  bool name(long double, long double) = delete;
EARTHRADIUS_QUIET_COMPARISON(IsLess, __builtin_isless, Soft80Less)
EARTHRADIUS_QUIET_COMPARISON(IsLessEqual, __builtin_islessequal, Soft80LessEqual)
EARTHRADIUS_QUIET_COMPARISON(IsGreater, __builtin_isgreater, Soft80Greater)
EARTHRADIUS_QUIET_COMPARISON(IsGreaterEqual, __builtin_isgreaterequal, Soft80GreaterEqual)
EARTHRADIUS_QUIET_COMPARISON(IsUnordered, __builtin_isunordered, Soft80Unordered)
#undef EARTHRADIUS_QUIET_COMPARISON

#else  // the x87 unit

#include <cmath>
#include <cstring>

#include "Arith/x87.h"

using Extended = long double;

inline Extended ExtendedSin(Extended x) { return X87Sin(x); }
inline Extended ExtendedCos(Extended x) { return X87Cos(x); }
inline void ExtendedSinCos(Extended x, Extended &sine, Extended &cosine) {
  X87SinCos(x, sine, cosine);
}
inline Extended ExtendedSqrt(Extended x) { return X87Sqrt(x); }
inline Extended ExtendedAtan(Extended q) { return X87Atan(q); }
inline Extended ExtendedRemainder(Extended x, Extended y) { return X87Remainder(x, y); }
inline Extended ExtendedFmod(Extended x, Extended y) { return X87Fmod(x, y); }
inline double ExtendedToDouble(Extended x) { return X87StoreDouble(x); }
inline Extended ExtendedAbs(Extended x) { return __builtin_fabsl(x); }

inline bool IsNan(Extended x) { return std::isnan(x); }
inline bool IsInf(Extended x) { return std::isinf(x); }
inline bool SignBit(Extended x) { return std::signbit(x); }
// The x87's ten bytes in memory: the significand, then sign and exponent.
inline std::uint64_t ExtendedSignificand(Extended x) {
  std::uint64_t significand;
  std::memcpy(&significand, &x, sizeof significand);
  return significand;
}
inline int ExtendedBiasedExponent(Extended x) {
  unsigned char bytes[10];
  std::memcpy(bytes, &x, sizeof bytes);
  return (bytes[8] | bytes[9] << 8) & 0x7FFF;
}

inline void ExtendedArmFaults() { X87SetControlWord(kX87ControlWord); }
inline void ExtendedMaskFaults() { X87SetControlWord(0x037F); }

template <class A, class B>
bool IsLess(A a, B b) {
  return __builtin_isless(a, b);
}
template <class A, class B>
bool IsLessEqual(A a, B b) {
  return __builtin_islessequal(a, b);
}
template <class A, class B>
bool IsGreater(A a, B b) {
  return __builtin_isgreater(a, b);
}
template <class A, class B>
bool IsGreaterEqual(A a, B b) {
  return __builtin_isgreaterequal(a, b);
}
template <class A, class B>
bool IsUnordered(A a, B b) {
  return __builtin_isunordered(a, b);
}

#endif
