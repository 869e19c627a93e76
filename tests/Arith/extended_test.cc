// The extended arithmetic's interface on either implementation: the values that doubles,
// integers and constants convert to, bit for bit as the format defines them; the quiet
// comparisons; the fields the real forms read. In the software arithmetic also its own
// exact conversion of doubles against soft80's, over every kind of double.
#include "Arith/extended.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "support/armed.h"
#include "support/bits.h"

namespace {

class ExtendedInterface : public Armed {};

struct Expected {
  Extended value;
  std::uint16_t signExponent;
  std::uint64_t significand;
  const char *what;
};

TEST_F(ExtendedInterface, ConversionsAreExact) {
  volatile double third = 1.0 / 3.0, tiny = 0x1p-1074, largest = 0x1.fffffffffffffp1023;
  volatile std::int64_t most = INT64_MIN;
  volatile std::uint64_t all = UINT64_MAX;
  volatile int minusSeven = -7;
  const Expected cases[] = {
      {1.5, 0x3FFF, 0xC000000000000000, "1.5"},
      {-0.0, 0x8000, 0, "-0 keeps its sign"},
      {third, 0x3FFD, 0xAAAAAAAAAAAAA800, "the double nearest 1/3, 53 bits"},
      {tiny, 0x3FFF - 1074, 0x8000000000000000, "the smallest subnormal double, normalized"},
      {largest, 0x43FE, 0xFFFFFFFFFFFFF800, "DBL_MAX"},
      {std::numeric_limits<double>::infinity(), 0x7FFF, 0x8000000000000000, "infinity"},
      {(Extended)minusSeven, 0xC001, 0xE000000000000000, "an int"},
      {(Extended)most, 0xC03E, 0x8000000000000000, "INT64_MIN"},
      {(Extended)all, 0x403E, 0xFFFFFFFFFFFFFFFF, "UINT64_MAX, all 64 bits"},
      {0xc.90fdaa22168c235p-2L, 0x4000, 0xC90FDAA22168C235, "pi to 64 bits"},
      {-0x1p-16445L, 0x8000, 1, "the smallest subnormal, a constant"},
      {0xf.fffffffffffffffp+16380L, 0x7FFE, 0xFFFFFFFFFFFFFFFF, "the largest, a constant"},
  };
  for (const Expected &c : cases) {
    EXPECT_EQ(SignExponent(c.value), c.signExponent) << c.what << ": " << BitsText(c.value);
    EXPECT_EQ(ExtendedSignificand(c.value), c.significand) << c.what << ": " << BitsText(c.value);
  }
  EXPECT_EQ(ExtendedBiasedExponent(-0x1p-16445L), 0);
  EXPECT_EQ(Bits((double)(Extended)third), Bits(third));
  EXPECT_EQ((double)((Extended)third * 3), 1.0);  // 1 - 2^-54, rounded to double once
}

TEST_F(ExtendedInterface, QuietComparisonsAndClassification) {
  volatile double nan = std::numeric_limits<double>::quiet_NaN();
  const Extended quiet = nan, one = 1.0;
  EXPECT_FALSE(IsLess(quiet, one));
  EXPECT_FALSE(IsGreaterEqual(one, quiet));
  EXPECT_TRUE(IsUnordered(quiet, one));
  EXPECT_FALSE(quiet == quiet);
  EXPECT_TRUE(IsNan(quiet) && !IsInf(quiet));
  EXPECT_TRUE(IsLess((Extended)-0x1p-16445L, 0.0) && IsLessEqual(-0.0, (Extended)0.0));
  EXPECT_TRUE(IsGreater((Extended)0x1.0000000000000002p0L, 1.0));  // beyond a double's 53 bits
  EXPECT_TRUE(IsLess(1.0, 2.0) && IsGreater(one, 0));
  EXPECT_TRUE(SignBit(-(Extended)0.0) && !SignBit((Extended)0.0));
  EXPECT_TRUE(IsInf(-(Extended)std::numeric_limits<double>::infinity()));
  EXPECT_TRUE(SameBits(ExtendedAbs(-0x1.8p0L), 0x1.8p0L));
}

TEST_F(ExtendedInterface, RemaindersAndIntegersAreExact) {
  volatile double x = 725.5;
  EXPECT_EQ((double)ExtendedRemainder(x, 360.0L), 5.5);
  EXPECT_EQ((double)ExtendedFmod(-(Extended)x, 360.0L), -5.5);
  EXPECT_EQ(static_cast<int>((Extended)x / 2), 362);  // truncated
  EXPECT_EQ(static_cast<long long>(-(Extended)x), -725);
}

#if EARTHRADIUS_SOFT_ARITHMETIC
// Extended's conversion of a double, written out for constants, against soft80's: every
// double but the signalling NaNs, which fault.
TEST_F(ExtendedInterface, DoublesConvertAsSoft80Converts) {
  std::mt19937_64 random(20261225);
  for (int i = 0; i < 200000; ++i) {
    std::uint64_t bits = random();
    if (i % 4 == 0)
      bits &= 0x800FFFFFFFFFFFFF;  // subnormals and zeros
    else if (i % 4 == 1)
      bits |= 0x7FF8000000000000;  // infinities' exponent: quiet NaNs
    const bool nan =
        (bits & 0x7FF0000000000000) == 0x7FF0000000000000 && (bits & 0x000FFFFFFFFFFFFF) != 0;
    if (nan && (bits & 0x0008000000000000) == 0)
      continue;
    const double d = __builtin_bit_cast(double, bits);
    const Float80 want = Soft80FromDouble(d);
    const Float80 got = Extended(d).Bits();
    ASSERT_TRUE(got.Significand == want.Significand && got.SignExponent == want.SignExponent)
        << std::hex << bits;
  }
}
#endif

}  // namespace
