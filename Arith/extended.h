// The 80-bit extended arithmetic the computation runs in: 64-bit significand, round to
// nearest (ties to even), gradual underflow, and invalid operation, zero divide and
// overflow as faults that end the run with the report (Runtime/start.h). The build chooses
// its implementation (EARTHRADIUS_ARITHMETIC): the x87 unit itself (x86-64: an Extended
// holds a long double, every operation the instruction of Arith/x87.h), or the same
// operations in software (Arith/soft80.h: bit for bit the x87's for + - * / and the square
// root, the remainder and the conversions; sine and cosine reduced by the processor's 66-bit
// pi and the arctangent as fpatan's, each rounded once, so within 1 ulp of the instructions
// and mostly equal to them). Extended is the same class on both, so that both builds take
// and refuse the same code.
//
// Extended: + - * / and unary -, mixed with doubles and integers, which convert exactly, and
// with long double constants (hexadecimal literals with at most 64 significant bits; where
// long double is wider, a conversion that is not exact does not build; a long double
// computed from doubles alone is no constant: cast one operand, (Extended)d / 86400.0L).
// (double)x rounds once; a conversion to a signed integer truncates, and faults beyond its
// range. == and != are quiet; order is asked with IsLess, IsLessEqual, IsGreater,
// IsGreaterEqual and IsUnordered, quiet (no fault for a NaN), of two doubles as doubles,
// of anything else as Extended values (a long double constant beside a double is written
// (Extended)c). There is no < or > on an Extended (a signalling comparison in one compiler
// and a quiet one in another on the x87).
// ExtendedSin, ExtendedCos: sine and cosine of |x| < 2^63 reduced by the processor's pi,
// 0 for |x| >= 2^63; ExtendedSinCos both at once, the same values. ExtendedSqrt,
// ExtendedAtan (atan q in (-pi/2, pi/2)), ExtendedRemainder (x - n y, n nearest x / y,
// ties to even) and ExtendedFmod (n truncated), both exact.
// ExtendedAbs, IsNan, IsInf, SignBit read the value; ExtendedSignificand (integer bit 63
// explicit) and ExtendedBiasedExponent (0 to 0x7FFF, bias 16383, 0 for zeros and
// subnormals) are its fields: |x| = significand * 2^(max(exponent, 1) - 16383 - 63).
// Extended::OfBits and Bits() give the implementation's own value (Float80, or the x87's
// long double), for code that talks to it directly.
// ExtendedArmFaults makes the three conditions faults on the calling thread, as each
// thread that computes must; ExtendedMaskFaults undoes it on the x87 (the software
// arithmetic always faults).
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#if EARTHRADIUS_SOFT_ARITHMETIC
#include "Arith/soft80.h"
#else
#include "Arith/x87.h"
#endif

namespace extended_implementation {

// Each operation of the interface in the build's implementation, one line each.
#if EARTHRADIUS_SOFT_ARITHMETIC
using Bits = Float80;
constexpr Bits OfDouble(double x) { return Soft80FromDouble(x); }
template <class Integer>
constexpr Bits OfInteger(Integer n) {
  if constexpr (std::is_signed_v<Integer>)
    return Soft80FromInteger(
        n < 0, n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n));
  else
    return Soft80FromInteger(false, n);
}
consteval Bits OfConstant(long double x);
inline double ToDouble(Bits x) { return Soft80ToDouble(x); }
inline std::int64_t ToInt64(Bits x) { return Soft80ToInt64(x); }
inline Bits Add(Bits a, Bits b) { return Soft80Add(a, b); }
inline Bits Sub(Bits a, Bits b) { return Soft80Sub(a, b); }
inline Bits Mul(Bits a, Bits b) { return Soft80Mul(a, b); }
inline Bits Div(Bits a, Bits b) { return Soft80Div(a, b); }
inline Bits Negate(Bits a) { return Soft80Negate(a); }
inline Bits Abs(Bits a) { return Soft80Fabs(a); }
inline bool Equal(Bits a, Bits b) { return Soft80Equal(a, b); }
inline bool Less(Bits a, Bits b) { return Soft80Less(a, b); }
inline bool LessEqual(Bits a, Bits b) { return Soft80LessEqual(a, b); }
inline bool Greater(Bits a, Bits b) { return Soft80Greater(a, b); }
inline bool GreaterEqual(Bits a, Bits b) { return Soft80GreaterEqual(a, b); }
inline bool Unordered(Bits a, Bits b) { return Soft80Unordered(a, b); }
inline Bits Sin(Bits x) { return Soft80Sin(x); }
inline Bits Cos(Bits x) { return Soft80Cos(x); }
inline void SinCos(Bits x, Bits &sine, Bits &cosine) { Soft80SinCos(x, sine, cosine); }
inline Bits Sqrt(Bits x) { return Soft80Sqrt(x); }
inline Bits Atan(Bits q) { return Soft80Atan(q); }
inline Bits Remainder(Bits x, Bits y) { return Soft80Remainder(x, y); }
inline Bits Fmod(Bits x, Bits y) { return Soft80Fmod(x, y); }
inline bool IsNan(Bits x) { return Soft80IsNan(x); }
inline bool IsInf(Bits x) { return Soft80IsInf(x); }
inline bool SignBit(Bits x) { return Soft80SignBit(x); }
inline std::uint64_t Significand(Bits x) { return x.Significand; }
inline int BiasedExponent(Bits x) { return x.SignExponent & 0x7FFF; }
inline void ArmFaults() {}
inline void MaskFaults() {}
#else
using Bits = long double;
constexpr Bits OfDouble(double x) { return x; }
template <class Integer>
constexpr Bits OfInteger(Integer n) {
  return static_cast<long double>(n);
}
consteval Bits OfConstant(long double x) { return x; }
inline double ToDouble(Bits x) { return static_cast<double>(x); }
inline Bits Add(Bits a, Bits b) { return a + b; }
inline Bits Sub(Bits a, Bits b) { return a - b; }
inline Bits Mul(Bits a, Bits b) { return a * b; }
inline Bits Div(Bits a, Bits b) { return a / b; }
inline Bits Negate(Bits a) { return -a; }
inline Bits Abs(Bits a) { return __builtin_fabsl(a); }
inline bool Equal(Bits a, Bits b) { return a == b; }
inline bool Less(Bits a, Bits b) { return __builtin_isless(a, b); }
inline bool LessEqual(Bits a, Bits b) { return __builtin_islessequal(a, b); }
inline bool Greater(Bits a, Bits b) { return __builtin_isgreater(a, b); }
inline bool GreaterEqual(Bits a, Bits b) { return __builtin_isgreaterequal(a, b); }
inline bool Unordered(Bits a, Bits b) { return __builtin_isunordered(a, b); }
inline Bits Sin(Bits x) { return X87Sin(x); }
inline Bits Cos(Bits x) { return X87Cos(x); }
inline void SinCos(Bits x, Bits &sine, Bits &cosine) { X87SinCos(x, sine, cosine); }
inline Bits Sqrt(Bits x) { return X87Sqrt(x); }
inline Bits Atan(Bits q) { return X87Atan(q); }
inline Bits Remainder(Bits x, Bits y) { return X87Remainder(x, y); }
inline Bits Fmod(Bits x, Bits y) { return X87Fmod(x, y); }
inline bool IsNan(Bits x) { return __builtin_isnan(x); }
inline bool IsInf(Bits x) { return __builtin_isinf(x); }
inline bool SignBit(Bits x) { return __builtin_signbit(x); }
// The x87's ten bytes in memory: the significand, then sign and exponent.
inline std::uint64_t Significand(Bits x) {
  std::uint64_t significand;
  std::memcpy(&significand, &x, sizeof significand);
  return significand;
}
inline int BiasedExponent(Bits x) {
  unsigned char bytes[10];
  std::memcpy(bytes, &x, sizeof bytes);
  return (bytes[8] | bytes[9] << 8) & 0x7FFF;
}
inline void ArmFaults() { X87SetControlWord(kX87ControlWord); }
inline void MaskFaults() { X87SetControlWord(0x037F); }
#endif

}  // namespace extended_implementation

class Extended {
public:
  Extended() = default;
  constexpr Extended(double x) : bits_(extended_implementation::OfDouble(x)) {}
  template <class Integer, class = std::enable_if_t<std::is_integral_v<Integer>>>
  constexpr Extended(Integer n) : bits_(extended_implementation::OfInteger(n)) {}
  consteval Extended(long double x) : bits_(extended_implementation::OfConstant(x)) {}

  static constexpr Extended OfBits(extended_implementation::Bits bits) {
    Extended x;
    x.bits_ = bits;
    return x;
  }
  constexpr extended_implementation::Bits Bits() const { return bits_; }

  explicit operator double() const { return extended_implementation::ToDouble(bits_); }
  // Truncated, as a C++ conversion is; beyond the type's range an invalid operation, as
  // the x87's integer store finds it.
  template <class Integer,
            class = std::enable_if_t<std::is_integral_v<Integer> && std::is_signed_v<Integer>>>
  explicit operator Integer() const {
#if EARTHRADIUS_SOFT_ARITHMETIC
    const std::int64_t n = extended_implementation::ToInt64(bits_);
    if (n < std::numeric_limits<Integer>::min() || n > std::numeric_limits<Integer>::max())
      Soft80Fault(Soft80FaultKind::InvalidOperation);
    return static_cast<Integer>(n);
#else
    return static_cast<Integer>(bits_);
#endif
  }

  friend Extended operator+(Extended a, Extended b) {
    return OfBits(extended_implementation::Add(a.bits_, b.bits_));
  }
  friend Extended operator-(Extended a, Extended b) {
    return OfBits(extended_implementation::Sub(a.bits_, b.bits_));
  }
  friend Extended operator*(Extended a, Extended b) {
    return OfBits(extended_implementation::Mul(a.bits_, b.bits_));
  }
  friend Extended operator/(Extended a, Extended b) {
    return OfBits(extended_implementation::Div(a.bits_, b.bits_));
  }
  friend Extended operator-(Extended a) { return OfBits(extended_implementation::Negate(a.bits_)); }
  friend bool operator==(Extended a, Extended b) {
    return extended_implementation::Equal(a.bits_, b.bits_);
  }
  Extended &operator+=(Extended b) { return *this = *this + b; }
  Extended &operator-=(Extended b) { return *this = *this - b; }
  Extended &operator*=(Extended b) { return *this = *this * b; }
  Extended &operator/=(Extended b) { return *this = *this / b; }

private:
  extended_implementation::Bits bits_;
};

inline Extended ExtendedSin(Extended x) {
  return Extended::OfBits(extended_implementation::Sin(x.Bits()));
}
inline Extended ExtendedCos(Extended x) {
  return Extended::OfBits(extended_implementation::Cos(x.Bits()));
}
inline void ExtendedSinCos(Extended x, Extended &sine, Extended &cosine) {
  extended_implementation::Bits s, c;
  extended_implementation::SinCos(x.Bits(), s, c);
  sine = Extended::OfBits(s);
  cosine = Extended::OfBits(c);
}
inline Extended ExtendedSqrt(Extended x) {
  return Extended::OfBits(extended_implementation::Sqrt(x.Bits()));
}
inline Extended ExtendedAtan(Extended q) {
  return Extended::OfBits(extended_implementation::Atan(q.Bits()));
}
inline Extended ExtendedRemainder(Extended x, Extended y) {
  return Extended::OfBits(extended_implementation::Remainder(x.Bits(), y.Bits()));
}
inline Extended ExtendedFmod(Extended x, Extended y) {
  return Extended::OfBits(extended_implementation::Fmod(x.Bits(), y.Bits()));
}
inline Extended ExtendedAbs(Extended x) {
  return Extended::OfBits(extended_implementation::Abs(x.Bits()));
}

inline bool IsNan(Extended x) { return extended_implementation::IsNan(x.Bits()); }
inline bool IsInf(Extended x) { return extended_implementation::IsInf(x.Bits()); }
inline bool SignBit(Extended x) { return extended_implementation::SignBit(x.Bits()); }
inline std::uint64_t ExtendedSignificand(Extended x) {
  return extended_implementation::Significand(x.Bits());
}
inline int ExtendedBiasedExponent(Extended x) {
  return extended_implementation::BiasedExponent(x.Bits());
}

inline void ExtendedArmFaults() { extended_implementation::ArmFaults(); }
inline void ExtendedMaskFaults() { extended_implementation::MaskFaults(); }

// Two doubles compare as doubles, anything else as Extended values (a long double
// constant too). A long double beside a double is refused: it would be rounded to double.
#define EARTHRADIUS_QUIET_COMPARISON(name, builtin, implementation)     \
  inline bool name(Extended a, Extended b) {                            \
    return extended_implementation::implementation(a.Bits(), b.Bits()); \
  }                                                                     \
  inline bool name(double a, double b) { return builtin(a, b); }        \
  bool name(double, long double) = delete;                              \
  bool name(long double, double) = delete;                              \
  bool name(long double, long double) = delete;
EARTHRADIUS_QUIET_COMPARISON(IsLess, __builtin_isless, Less)
EARTHRADIUS_QUIET_COMPARISON(IsLessEqual, __builtin_islessequal, LessEqual)
EARTHRADIUS_QUIET_COMPARISON(IsGreater, __builtin_isgreater, Greater)
EARTHRADIUS_QUIET_COMPARISON(IsGreaterEqual, __builtin_isgreaterequal, GreaterEqual)
EARTHRADIUS_QUIET_COMPARISON(IsUnordered, __builtin_isunordered, Unordered)
#undef EARTHRADIUS_QUIET_COMPARISON

#if EARTHRADIUS_SOFT_ARITHMETIC
// Not a value of the extended format: a constant that does not convert exactly.
long double NotExactInTheExtendedFormat(long double x);

// A long double constant in the format: wherever long double is wider (binary128) its
// value must fit 64 significant bits and the extended range, or it does not build. The
// scaling by powers of two is exact in any binary format.
consteval Float80 extended_implementation::OfConstant(long double x) {
  constexpr std::uint64_t kIntegerBit = 0x8000000000000000;
  constexpr int kBias = 16383;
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
#endif
