// The extended format's fields and the double's, for the software arithmetic's layers
// and its inline fast paths (fast.h).
#pragma once

#include <cstdint>

#include "Arith/soft80.h"

namespace soft80 {

inline constexpr int kBias = 16383;
inline constexpr int kMaxBiased = 0x7FFE;
inline constexpr int kNanBiased = 0x7FFF;
inline constexpr std::uint16_t kSign = 0x8000;
inline constexpr std::uint16_t kExponentMask = 0x7FFF;
inline constexpr std::uint64_t kIntegerBit = 0x8000000000000000;
inline constexpr std::uint64_t kQuietBit = 0x4000000000000000;
inline constexpr int kMinExponent = 1 - kBias - 63;  // weight of bit 0 of the smallest subnormal

inline constexpr int kDoubleBias = 1023;
inline constexpr int kDoubleMaxBiased = 0x7FE;
inline constexpr int kDoubleMinExponent = 1 - kDoubleBias - 52;
inline constexpr std::uint64_t kDoubleFraction = 0x000FFFFFFFFFFFFF;
inline constexpr std::uint64_t kDoubleQuietBit = 0x0008000000000000;
inline constexpr std::uint64_t kDoubleExponent = 0x7FF0000000000000;
inline constexpr std::uint64_t kDoubleSign = 0x8000000000000000;

// std::bit_cast, which emscripten's library lacks.
inline std::uint64_t BitsOfDouble(double x) { return __builtin_bit_cast(std::uint64_t, x); }
inline double DoubleOfBits(std::uint64_t bits) { return __builtin_bit_cast(double, bits); }

// The biased exponent of a normal operand (1 to 0x7FFE, its integer bit set), 0 for any
// other: the operations' fast paths take normal operands, and leave the rest to Split.
inline int NormalBiased(Float80 x) {
  const int biased = x.SignExponent & kExponentMask;
  return static_cast<unsigned>(biased - 1) < kMaxBiased && (x.Significand & kIntegerBit) != 0
             ? biased
             : 0;
}

inline bool IsNormalBiased(int biased) { return static_cast<unsigned>(biased - 1) < kMaxBiased; }

}  // namespace soft80
