// A double's bits and an extended value's, for tests that compare results to the last bit.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "Arith/extended.h"

// __builtin_bit_cast: std::bit_cast, which emscripten's library lacks.
inline std::uint64_t Bits(double x) { return __builtin_bit_cast(std::uint64_t, x); }
inline double DoubleOfBits(std::uint64_t bits) { return __builtin_bit_cast(double, bits); }

// Sign and biased exponent as the format's top 16 bits.
inline std::uint16_t SignExponent(Extended x) {
  return static_cast<std::uint16_t>((SignBit(x) ? 0x8000 : 0) | ExtendedBiasedExponent(x));
}

inline bool SameBits(Extended a, Extended b) {
  return ExtendedSignificand(a) == ExtendedSignificand(b) && SignExponent(a) == SignExponent(b);
}

// Built from its bits at run time, so the compiler cannot fold anything about it.
inline Extended ExtendedOfBits(std::uint64_t significand, std::uint16_t signExponent) {
#if EARTHRADIUS_SOFT_ARITHMETIC
  volatile std::uint64_t m = significand;
  volatile std::uint16_t e = signExponent;
  return Extended::OfBits({m, e});
#else
  volatile unsigned char bytes[sizeof(long double)] = {};
  for (int k = 0; k < 8; ++k)
    bytes[k] = static_cast<unsigned char>(significand >> (8 * k));
  bytes[8] = static_cast<unsigned char>(signExponent);
  bytes[9] = static_cast<unsigned char>(signExponent >> 8);
  long double value;
  std::memcpy(&value, const_cast<unsigned char *>(bytes), 10);
  return Extended::OfBits(value);
#endif
}

// SSSS:MMMMMMMMMMMMMMMM, the top 16 bits and the significand in hexadecimal.
inline std::string BitsText(Extended x) {
  char text[32];
  std::snprintf(text, sizeof text, "%04X:%016llX", SignExponent(x),
                static_cast<unsigned long long>(ExtendedSignificand(x)));
  return text;
}
