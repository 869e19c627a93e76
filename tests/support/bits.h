// A double's bits, for tests that compare results to the last bit.
#pragma once

#include <bit>
#include <cstdint>

inline std::uint64_t Bits(double x) { return std::bit_cast<std::uint64_t>(x); }
