// The software arithmetic's integer pieces (Arith/soft80/integer.h) against the compiler's
// 128-bit arithmetic: the 32-bit halves WebAssembly multiplies with, the two 32-bit digits
// aarch64 and WebAssembly divide with, and the quotient by a wider divisor, on random
// operands of every length and at the edges (a dividend's high word just below the
// divisor, low words of all ones).
#include "Arith/soft80/integer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace {

using soft80::U128;

std::uint64_t Shortened(std::mt19937_64 &random) { return random() >> (random() % 64); }

TEST(IntegerPieces, ProductsAndQuotientsAsTheCompilersOwn) {
  std::mt19937_64 random(20270103);
  for (int i = 0; i < 300000; ++i) {
    const std::uint64_t a = Shortened(random), b = Shortened(random);
    ASSERT_EQ(soft80::Mul64Pieces(a, b), U128(a) * b) << a << " " << b;

    const std::uint64_t d = Shortened(random) | 1;
    const std::uint64_t high = i % 5 == 0 ? d - 1 : Shortened(random) % d;
    const std::uint64_t low = i % 3 == 0 ? ~std::uint64_t{0} : random();
    const U128 n = U128(high) << 64 | low;
    std::uint64_t rest = 0;
    ASSERT_EQ(soft80::Div128Pieces(high, low, d, rest), static_cast<std::uint64_t>(n / d))
        << high << " " << low << " / " << d;
    ASSERT_EQ(rest, static_cast<std::uint64_t>(n % d));

    // A divisor of up to 128 bits, a dividend below it times 2^64.
    const U128 wide = (U128(Shortened(random)) << 64 | random()) >> (random() % 64) | 1;
    const U128 dividend = soft80::High(wide) == 0 ? U128(random() % wide) << 64 | random()
                                                  : U128(random()) << 64 | random();
    U128 remainder = 0;
    const std::uint64_t q = soft80::Divide(dividend, wide, remainder);
    ASSERT_TRUE(U128(q) == dividend / wide && remainder == dividend % wide);
  }
}

}  // namespace
