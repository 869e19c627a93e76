// A double's bits, for tests that compare results to the last bit.
#pragma once

#include <cstdint>

// __builtin_bit_cast: std::bit_cast, which emscripten's library lacks.
inline std::uint64_t Bits(double x) { return __builtin_bit_cast(std::uint64_t, x); }
inline double DoubleOfBits(std::uint64_t bits) { return __builtin_bit_cast(double, bits); }
