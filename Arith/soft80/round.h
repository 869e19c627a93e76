// The software arithmetic's first layer: its operands and its results. Split decodes an
// operand (Parts), NanResult applies the processor's rules for NaN operands and for those
// that fault, Round rounds an exact value (or one with a sticky bit) once to the format,
// with its overflow; NoteCaller keeps where the program called the operation, for the
// report of its fault. Integer arithmetic only: significands in 64- and 128-bit integers,
// exponents in int.
#pragma once

#include <bit>
#include <cstdint>

#include "Arith/soft80.h"
#include "Arith/soft80/format.h"
#include "Arith/soft80/integer.h"

namespace soft80 {

enum class Kind { Zero, Finite, Infinite, QuietNan, SignallingNan, Unsupported };

// A decoded operand: |x| = Significand * 2^Exponent when Finite. A subnormal's
// significand lacks its integer bit until Normalize.
struct Parts {
  Kind K;
  bool Negative;
  int Exponent;
  std::uint64_t Significand;
};

// Pseudo-denormals (exponent 0, integer bit set) weigh as exponent 1, as the processor
// reads them; unnormals, pseudo-infinities and pseudo-NaNs are Unsupported.
inline Parts Split(Float80 x) {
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

inline void Normalize(Parts &p) {
  const int shift = std::countl_zero(p.Significand);
  p.Significand <<= shift;
  p.Exponent -= shift;
}

inline Float80 Zero(bool negative) { return {0, negative ? kSign : std::uint16_t{0}}; }

inline Float80 Infinity(bool negative) {
  return {kIntegerBit, static_cast<std::uint16_t>((negative ? kSign : 0) | kNanBiased)};
}

inline bool Faults(Kind k) { return k == Kind::SignallingNan || k == Kind::Unsupported; }

// Round
// The Float80 nearest to (-1)^negative * (sig + f) * 2^exp, ties to even, where
// 0 <= f < 1 and f > 0 exactly when sticky. sig != 0. With sticky, sig must reach bit 64,
// so that the bit below the result's last is in sig. Results below the normal range are
// rounded once at the subnormal's fixed last place (underflow masked); a result whose
// exponent exceeds the range after rounding is an overflow.
inline Float80 Round(bool negative, int exp, U128 sig, bool sticky) {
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

inline Float80 Exact(const Parts &p) { return Round(p.Negative, p.Exponent, p.Significand, false); }

// Operands of two-operand instructions: a signalling NaN or an unsupported encoding is an
// invalid operation; otherwise a quiet NaN is the result, of two the one with the larger
// significand, on a tie the positive one. True when the result is decided so.
inline bool NanResult(const Parts &a, const Parts &b, Float80 x, Float80 y, Float80 &result) {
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

inline bool NanResult(const Parts &a) {
  if (Faults(a.K))
    Soft80Fault(Soft80FaultKind::InvalidOperation);
  return a.K == Kind::QuietNan;
}

// Where the program called the operation in progress, for the report of its fault: one
// store, cheaper than unwinding the stack through frames of unknown depth at the fault.
extern thread_local constinit const void *operationCaller;

inline void NoteCaller(const void *address) { operationCaller = address; }

// WebAssembly's code lies outside the program's memory: emscripten finds a return address
// in the engine's stack trace, thousands of times slower than the operation. There the
// report of a fault names no address (00000000).
#if defined(__wasm__)
#define CALLER_OF_OPERATION nullptr
#else
#define CALLER_OF_OPERATION __builtin_return_address(0)
#endif

}  // namespace soft80
