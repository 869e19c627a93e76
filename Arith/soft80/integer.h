// The software arithmetic's integers: unsigned 128-bit values (U128) for significands and
// their products, with the products and quotients it needs built from 64-bit pieces. A
// product of two 64-bit words is the processor's one instruction on x86-64 and aarch64
// and four products of 32-bit halves in WebAssembly, which has no wider multiplication; a
// quotient is a 128-bit value by a 64-bit word (x86-64's div, elsewhere two steps of 32
// bits, Hacker's Delight's divlu), or by a wider divisor from an estimate by its top 64
// bits. No 128-by-128-bit division or multiplication of the compiler's library is called.
#pragma once

#include <bit>
#include <cstdint>

namespace soft80 {

__extension__ typedef unsigned __int128 U128;

constexpr std::uint64_t High(U128 n) { return static_cast<std::uint64_t>(n >> 64); }
constexpr std::uint64_t Low(U128 n) { return static_cast<std::uint64_t>(n); }

constexpr int LeadingZeros(U128 n) {
  return High(n) != 0 ? std::countl_zero(High(n)) : 64 + std::countl_zero(Low(n));
}

// a b from four products of 32-bit halves.
inline U128 Mul64Pieces(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t a1 = a >> 32, a0 = a & 0xFFFFFFFF, b1 = b >> 32, b0 = b & 0xFFFFFFFF;
  const std::uint64_t bottom = a0 * b0, cross1 = a1 * b0, cross2 = a0 * b1, top = a1 * b1;
  const std::uint64_t middle = (bottom >> 32) + (cross1 & 0xFFFFFFFF) + (cross2 & 0xFFFFFFFF);
  const std::uint64_t high = top + (cross1 >> 32) + (cross2 >> 32) + (middle >> 32);
  return U128(high) << 64 | (middle << 32 | (bottom & 0xFFFFFFFF));
}

// a b, all 128 bits of it.
inline U128 Mul64(std::uint64_t a, std::uint64_t b) {
#if defined(__wasm__)
  return Mul64Pieces(a, b);
#else
  return U128(a) * b;
#endif
}

// Div128 in two quotient digits of 32 bits, d normalized so that its top bit is set, each
// digit estimated from the divisor's top half and corrected at most twice.
inline std::uint64_t Div128Pieces(std::uint64_t high, std::uint64_t low, std::uint64_t d,
                                  std::uint64_t &remainder) {
  const int shift = std::countl_zero(d);
  d <<= shift;
  const std::uint64_t n = shift == 0 ? high : high << shift | low >> (64 - shift);
  low <<= shift;
  const std::uint64_t d1 = d >> 32, d0 = d & 0xFFFFFFFF;
  const std::uint64_t n1 = low >> 32, n0 = low & 0xFFFFFFFF;
  std::uint64_t q1 = n / d1, r = n - q1 * d1;
  while (q1 >> 32 != 0 || q1 * d0 > (r << 32 | n1)) {
    --q1;
    r += d1;
    if (r >> 32 != 0)
      break;
  }
  const std::uint64_t middle = (n << 32 | n1) - q1 * d;
  std::uint64_t q0 = middle / d1;
  r = middle - q0 * d1;
  while (q0 >> 32 != 0 || q0 * d0 > (r << 32 | n0)) {
    --q0;
    r += d1;
    if (r >> 32 != 0)
      break;
  }
  remainder = ((middle << 32 | n0) - q0 * d) >> shift;
  return q1 << 32 | q0;
}

// floor((high 2^64 + low) / d) and the remainder, for high < d: the quotient fits 64 bits.
inline std::uint64_t Div128(std::uint64_t high, std::uint64_t low, std::uint64_t d,
                            std::uint64_t &remainder) {
#if defined(__x86_64__)
  std::uint64_t quotient;
  asm("divq %4" : "=a"(quotient), "=d"(remainder) : "a"(low), "d"(high), "rm"(d));
  return quotient;
#else
  return Div128Pieces(high, low, d, remainder);
#endif
}

// floor(n / d) and the remainder, for a quotient below 2^64 (n < d 2^64). A divisor of
// 64 bits or less divides at once; a wider one gives an estimate from the top 64 bits of
// both, by the divisor's top word plus one, so that it is never above the quotient and
// below it by at most 3, which the remainder then corrects.
inline std::uint64_t Divide(U128 n, U128 d, U128 &remainder) {
  if (High(d) == 0) {
    std::uint64_t rest;
    const std::uint64_t q = Div128(High(n), Low(n), Low(d), rest);
    remainder = rest;
    return q;
  }
  const int shift = 64 - LeadingZeros(d);
  const std::uint64_t top = Low(d >> shift);
  const U128 m = n >> shift;
  std::uint64_t q;
  if (top == ~std::uint64_t{0}) {
    q = High(m);
  } else {
    std::uint64_t ignored;
    q = Div128(High(m), Low(m), top + 1, ignored);
  }
  U128 rest = n - (Mul64(q, Low(d)) + (U128(q * High(d)) << 64));
  // Three steps written out: a loop of them a compiler may turn back into a division.
  for (int step = 0; step < 3; ++step) {
    const bool more = rest >= d;
    q += more ? 1 : 0;
    rest -= more ? d : 0;
  }
  remainder = rest;
  return q;
}

}  // namespace soft80
