// The x87 80-bit extended format in software, bit for bit as the processor computes it
// with the control word kX87ControlWord: 64-bit significand, round to nearest (ties to
// even), underflow masked (gradual: subnormal results rounded once), invalid operation,
// zero divide and overflow faults. Builds where no x87 exists (long double there is
// binary128 or binary64); needs only 64-bit integers and unsigned __int128, whose products
// and quotients it builds from 64-bit pieces (soft80/integer.h). No state: any thread may
// call any function. The layers are in soft80/: the operands and the rounding (round.h),
// the basic operations (basic.cc, their common case inline in fast.h), the wide arithmetic
// (wide.h), the constant tables (tables.h), the transcendental functions
// (transcendental.cc).
//
// A Float80 holds the ten bytes of the format: Significand with its integer bit 63
// explicit, SignExponent with the sign in bit 15 and the exponent biased by 16383 below.
// Exponent 0 holds zeros and subnormals; exponent 0x7FFF infinities (significand
// 0x8000000000000000) and NaNs (bit 62 set: quiet, clear: signalling). As the processor
// does, a set integer bit under exponent 0 reads as exponent 1, and an operation given a
// clear integer bit under exponent 1..0x7FFF (an encoding it no longer supports) faults.
//
// Where the processor faults, Soft80Fault is called and does not return: invalid operation
// for a signalling NaN or unsupported operand, inf - inf, 0 * inf, 0 / 0, inf / inf, the
// root of a negative number, the sine or cosine of an infinity, a remainder by zero or of
// an infinity, a conversion to an integer out of range; zero divide for finite nonzero / 0;
// overflow for a result beyond the extended range (after rounding) or a double's range.
// A quiet NaN operand goes through without a fault; of two, the one with the larger
// significand (on a tie the positive one).
//
// Add, Sub, Mul, Div, Sqrt, FromDouble, ToDouble are the correctly rounded operations of
// the processor, Remainder and Fmod are exact. Sin and Cos reduce |x| < 2^63 exactly by
// the processor's own pi/2, 0xC90FDAA22168C234C * 2^-67, and give the correctly rounded
// sine or cosine of the reduced argument; for |x| >= 2^63 they give +0, as X87Sin and
// X87Cos do. Atan is correctly rounded up to 1 in magnitude; above, it is P - atan(1/q)
// correctly rounded, P that same pi/2, as the processor's results are far more often than
// atan q. (Their values before the rounding are good to 2^-126: only an exact value that
// near a half-way point could round the wrong way.) The processor's fsin, fcos and fpatan
// are not correctly rounded: fsin and fcos agree with these in 99 to 100 % of arguments,
// fpatan in 99.2 to 100 % (least from 1 to 2^5), never more than 1 ulp apart. Angles are
// in radians.
#pragma once

#include <bit>
#include <cstdint>

struct Float80 {
  std::uint64_t Significand;
  std::uint16_t SignExponent;
};

enum class Soft80FaultKind { InvalidOperation, ZeroDivide, Overflow };

// Defined by the program: reports the fault and ends the run.
[[noreturn]] void Soft80Fault(Soft80FaultKind kind);

// The code address that the calling thread's latest operation that can fault returns
// to: where the program called it, for the report of its fault.
const void *Soft80Caller();

// The exact conversions, constexpr so that a constant converts as a value does: the
// double's significand moves up 11 bits, a subnormal's is normalized; any integer's 64 bits
// fit the significand. A NaN goes to Soft80FromNan: a signalling one is invalid (as fld
// finds it), a quiet one keeps its payload.
constexpr Float80 Soft80FromDouble(double x);
constexpr Float80 Soft80FromInteger(bool negative, std::uint64_t magnitude);
constexpr Float80 Soft80FromInt64(std::int64_t n);
Float80 Soft80FromNan(double x);

// Inline where the operands are normal and so is the result (soft80/fast.h).
inline double Soft80ToDouble(Float80 x);
std::int64_t Soft80ToInt64(Float80 x);  // truncates, as a C++ conversion does

Float80 Soft80Negate(Float80 x);
Float80 Soft80Fabs(Float80 x);
inline Float80 Soft80Add(Float80 a, Float80 b);  // these four: as Soft80ToDouble
inline Float80 Soft80Sub(Float80 a, Float80 b);
inline Float80 Soft80Mul(Float80 a, Float80 b);
inline Float80 Soft80Div(Float80 a, Float80 b);
Float80 Soft80Sqrt(Float80 x);
Float80 Soft80Remainder(Float80 x, Float80 y);  // x - n y, n nearest x / y (ties even)
Float80 Soft80Fmod(Float80 x, Float80 y);       // x - n y, n = x / y truncated

// Quiet comparisons: false with a quiet NaN operand, a fault only for a signalling one.
// Inline for normal operands and zeros.
inline bool Soft80Less(Float80 a, Float80 b);
inline bool Soft80LessEqual(Float80 a, Float80 b);
inline bool Soft80Greater(Float80 a, Float80 b);
inline bool Soft80GreaterEqual(Float80 a, Float80 b);
inline bool Soft80Equal(Float80 a, Float80 b);
inline bool Soft80Unordered(Float80 a, Float80 b);

bool Soft80IsNan(Float80 x);
bool Soft80IsInf(Float80 x);
bool Soft80SignBit(Float80 x);

Float80 Soft80Sin(Float80 x);
Float80 Soft80Cos(Float80 x);
void Soft80SinCos(Float80 x, Float80 &sine, Float80 &cosine);
Float80 Soft80Atan(Float80 q);  // in [-pi/2, pi/2], +-pi/2 rounded for +-inf

constexpr Float80 Soft80FromDouble(double x) {
  const auto bits = __builtin_bit_cast(std::uint64_t, x);
  const std::uint16_t sign = (bits >> 63) != 0 ? 0x8000 : 0;
  const int biased = static_cast<int>(bits >> 52) & 0x7FF;
  const std::uint64_t fraction = bits & 0x000FFFFFFFFFFFFF;
  if (biased == 0x7FF)
    return fraction == 0 ? Float80{0x8000000000000000, static_cast<std::uint16_t>(sign | 0x7FFF)}
                         : Soft80FromNan(x);
  if (biased == 0) {
    if (fraction == 0)
      return {0, sign};
    const int shift = std::countl_zero(fraction);
    return {fraction << shift, static_cast<std::uint16_t>(sign | (16383 + 63 - 1074 - shift))};
  }
  return {0x8000000000000000 | fraction << 11,
          static_cast<std::uint16_t>(sign | (biased - 1023 + 16383))};
}

constexpr Float80 Soft80FromInteger(bool negative, std::uint64_t magnitude) {
  if (magnitude == 0)
    return {0, 0};
  const int shift = std::countl_zero(magnitude);
  return {magnitude << shift,
          static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (16383 + 63 - shift))};
}

constexpr Float80 Soft80FromInt64(std::int64_t n) {
  return Soft80FromInteger(
      n < 0, n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n));
}

#include "Arith/soft80/fast.h"
