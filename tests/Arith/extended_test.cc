// The extended arithmetic's interface on either implementation: the values that doubles,
// integers and constants convert to, bit for bit as the format defines them; the quiet
// comparisons; the fields the real forms read.
#include "Arith/extended.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <type_traits>

#include "support/armed.h"
#include "support/bits.h"

namespace {

// What both builds refuse, the x87's as the software's: an order written with < or >, a
// long double beside a double in a quiet comparison, an Extended turned into a double
// without a cast, an unsigned conversion (the x87 has none).
template <class A, class B>
concept Ordered = requires(A a, B b) {
  a < b;
};
template <class A, class B>
concept QuietlyOrdered = requires(A a, B b) {
  IsLess(a, b);
};
static_assert(!Ordered<Extended, Extended> && !Ordered<Extended, double>);
static_assert(QuietlyOrdered<Extended, double> && QuietlyOrdered<double, Extended> &&
              QuietlyOrdered<double, double>);
static_assert(!QuietlyOrdered<double, long double> && !QuietlyOrdered<long double, double>);
static_assert(!std::is_convertible_v<Extended, double> &&
              std::is_constructible_v<double, Extended>);
static_assert(std::is_constructible_v<long, Extended> &&
              !std::is_constructible_v<unsigned long, Extended>);
static_assert(std::is_trivially_copyable_v<Extended>);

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

}  // namespace
