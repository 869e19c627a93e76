#include "KernDos/realform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "support/bits.h"

namespace {

// Extended constants as the nearest extended value to the decimal they stand for, in
// hexadecimal: the same value in every build.
struct Fixed {
  Extended value;
  // The least number of columns: a shorter text gets spaces on the left, a longer one is written
  // whole, as 123456.789 at width 7 gives the eight characters of 123456.8.
  int width;
  // Places after the point; -2 gives the same whole number as 0 would. The exponent layout takes
  // its digit count from the width instead.
  int decimals;
  const char *text;
};

TEST(FixedRealText, WritesTheResultLineForm) {
  // 6371.05 and 6370.95 look like ties but are doubles just above and just below them, hence
  // 6371.1 and 6370.9. 6371.25 is exact in binary, a true tie, and goes away from zero to 6371.3.
  const Fixed cases[] = {
      {6371.04, 7, 1, " 6371.0"}, {6371.05, 7, 1, " 6371.1"},  {6371.25, 7, 1, " 6371.3"},
      {6370.95, 7, 1, " 6370.9"}, {12.34, 7, 1, "   12.3"},    {9.96, 7, 1, "   10.0"},
      {999.95, 7, 1, " 1000.0"},  {0, 7, 1, "    0.0"},        {0.25, 7, 1, "    0.3"},
      {-0.04, 7, 1, "   -0.0"},   {-6371.04, 7, 1, "-6371.0"}, {123456.789, 7, 1, "123456.8"},
      {1e40, 7, 1, " 1.0E+0040"},
  };
  for (const Fixed &c : cases)
    EXPECT_EQ(FixedRealText(c.value, c.width, c.decimals), c.text) << (double)c.value;
}

TEST(FixedRealText, RoundsHalfAwayFromZeroAtAnyPlace) {
  // A carry may add a digit in front: 9.5 becomes 10, and 99.5 becomes 100 although the width is
  // 1. A negative value that rounds to zero keeps its minus sign.
  const Fixed cases[] = {
      {0.05, 7, 1, "    0.1"},
      {-0.05, 7, 1, "   -0.1"},
      {0.96, 7, 1, "    1.0"},
      {0.04, 7, 1, "    0.0"},
      {1e-30, 7, 1, "    0.0"},
      {-1e-30, 7, 1, "   -0.0"},
      {2.5, 0, 0, "3"},
      {-2.5, 4, 0, "  -3"},
      {0.5, 1, 0, "1"},
      {0.4, 1, 0, "0"},
      {9.5, 3, 0, " 10"},
      {99.5, 1, 0, "100"},
      {0.125, 6, 2, "  0.13"},
      {0.001, 6, 3, " 0.001"},
      {0.0005, 6, 3, " 0.001"},
      {0.00049, 6, 3, " 0.000"},
      {1.5, 0, -2, "2"},
      {3.0, 9, 4, "   3.0000"},
      {0xc.ccccccccccccccdp-7L, 0, 25, "0.1000000000000000000000000"},
      {1e20, 0, 1, "100000000000000000000.0"},
      {0xe.b79a2a3f35ba6e7p+23L, 0, 3, "123456789.123"},
      // The 18 digits of 1/3 run out; later places are 0.
      {(Extended)1.0L / 3.0L, 0, 20, "0.33333333333333333300"},
  };
  for (const Fixed &c : cases)
    EXPECT_EQ(FixedRealText(c.value, c.width, c.decimals), c.text)
        << (double)c.value << " w=" << c.width << " d=" << c.decimals;
}

TEST(FixedRealText, SignsAndSpecialValues) {
  // Infinity carries an explicit sign, NaN none even when negated. Both are filled up to the
  // width, and width 2 does not cut +Inf short.
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(FixedRealText(-0.0, 7, 1), "   -0.0");
  EXPECT_EQ(FixedRealText(-0.0, 0, 0), "-0");
  EXPECT_EQ(FixedRealText(inf, 7, 1), "   +Inf");
  EXPECT_EQ(FixedRealText(-inf, 7, 1), "   -Inf");
  EXPECT_EQ(FixedRealText(nan, 7, 1), "    Nan");
  EXPECT_EQ(FixedRealText(-nan, 7, 1), "    Nan");
  EXPECT_EQ(FixedRealText(inf, 2, 1), "+Inf");
}

TEST(FixedRealText, FromTenToTheThirtySixTakesTheExponentLayout) {
  // The width less 8 gives the number of digits, at least 2 and at most 18: width 12 gives 4,
  // width 7 still gives 2, and width 30 gives 18 with spaces in front. With 2 digits 9.96e37
  // carries to 1.0E+0038. The last case, 1e35, is still written in fixed form.
  const Fixed cases[] = {
      {0xc.097ce7bc90715b3p+116L, 7, 1, " 1.0E+0036"},
      {1e40, 7, 1, " 1.0E+0040"},
      {-1e40, 7, 1, "-1.0E+0040"},
      {9.96e37, 7, 1, " 1.0E+0038"},
      {1e40, 12, 1, " 1.000E+0040"},
      {1e40, 16, 3, " 1.0000000E+0040"},  // width 16: 8 digits
      {DBL_MAX, 30, 1, "     1.79769313486231571E+0308"},
      {0x9.a130b963a6c115cp+113L, 0, 1, "100000000000000000000000000000000000.0"},
  };
  for (const Fixed &c : cases)
    EXPECT_EQ(FixedRealText(c.value, c.width, c.decimals), c.text) << c.width;
}

struct Default {
  Extended value;
  const char *text;
};

TEST(DefaultRealText, WritesFifteenSignificantDigits) {
  // Rounding can carry through all fifteen digits and raise the exponent: 99999.99999999999
  // becomes 1.00000000000000E+0005. The hexadecimal constants near 1e4000 and 1e-4000 lie outside
  // the range of a double, so a detour through double would lose them.
  const Default cases[] = {
      {48.5, " 4.85000000000000E+0001"},
      {-23.4366, "-2.34366000000000E+0001"},
      {6371, " 6.37100000000000E+0003"},
      {0.1, " 1.00000000000000E-0001"},
      {2.0 / 3.0, " 6.66666666666667E-0001"},
      {1.0 / 3.0, " 3.33333333333333E-0001"},
      {0, " 0.00000000000000E+0000"},
      {-0.0, "-0.00000000000000E+0000"},
      {99999.99999999999, " 1.00000000000000E+0005"},
      {9.999999999999999e22, " 1.00000000000000E+0023"},
      {-9.9999999999999995e-5, "-1.00000000000000E-0004"},
      {0.000123456789012345, " 1.23456789012345E-0004"},
      {1.000000000000005, " 1.00000000000001E+0000"},
      {0xd.1ba8323fe558c61p+13284L, " 1.00000000000000E+4000"},
      {-0x9.c3d73864f3805cp-13291L, "-1.00000000000000E-4000"},
      {DBL_MAX, " 1.79769313486232E+0308"},
      {DBL_MIN, " 2.22507385850720E-0308"},
      {DBL_TRUE_MIN, " 4.94065645841247E-0324"},
      {-4e-320, "-3.99995546873073E-0320"},
      {0x1p-16445L, " 3.64519953188247E-4951"},
  };
  for (const Default &c : cases)
    EXPECT_EQ(DefaultRealText(c.value), c.text) << (double)c.value;
}

// The exact expansion against the C library's correctly rounded %.17Le of the same value
// as a long double (which holds every extended value exactly, in the x87's format or in
// binary128): the fixed form with all 18 digits, and the 18 digits rounded half away from
// zero to 15. Over the whole range, over the magnitudes of 10^-3 to 10^18 (where the
// digits come from one 128-bit product, from 10^-2 to below 10^17), and at that range's
// edges: just inside and outside them, ties at the 18th digit (to even), and a carry
// through every digit.
TEST(DefaultRealText, DigitsOfEveryMagnitudeAsTheLibraryPrintsThem) {
  // emscripten's printf takes a long double through double: 2^-16000 prints as 0 there,
  // and the reference is missing (the transcripts hold the real forms there).
  char tiny[32];
  std::snprintf(tiny, sizeof tiny, "%.3Le", std::ldexp(1.0L, -16000));
  if (tiny[0] == '0')
    GTEST_SKIP() << "this C library prints a long double through double";
  const auto check = [](std::uint64_t significand, int biased, bool negative) {
    const Extended x =
        ExtendedOfBits(significand, static_cast<std::uint16_t>((negative ? 0x8000 : 0) | biased));
    const long double reference =
        std::ldexp(static_cast<long double>(significand), std::max(biased, 1) - 16383 - 63);
    char printed[64];
    std::snprintf(printed, sizeof printed, "%.17Le", reference);
    std::string digits;
    for (const char *p = printed; *p != 'e'; ++p)
      if (*p >= '0' && *p <= '9')
        digits += *p;
    int exponent = std::atoi(std::strchr(printed, 'e') + 1);
    if (significand == 0)
      exponent = 0;
    // All 18 digits in the fixed form, where it has them: 17 - exponent decimals.
    if (exponent >= -30 && exponent <= 17) {
      std::string fixed(negative ? "-" : "");
      if (exponent >= 0) {
        fixed += digits.substr(0, static_cast<std::size_t>(exponent) + 1);
        if (exponent < 17)
          fixed.append(1, '.').append(digits, static_cast<std::size_t>(exponent) + 1);
      } else {
        fixed.append("0.").append(static_cast<std::size_t>(-exponent - 1), '0').append(digits);
      }
      ASSERT_EQ(FixedRealText(x, 1, 17 - exponent), fixed) << BitsText(x) << " " << printed;
    }
    if (digits[15] >= '5') {
      int k = 14;
      for (; k >= 0 && digits[k] == '9'; --k)
        digits[k] = '0';
      if (k >= 0) {
        ++digits[k];
      } else {
        digits[0] = '1';
        ++exponent;
      }
    }
    char expected[32];
    std::snprintf(expected, sizeof expected, "%c%c.%sE%c%04d", negative ? '-' : ' ', digits[0],
                  digits.substr(1, 14).c_str(), exponent < 0 ? '-' : '+', std::abs(exponent));
    ASSERT_EQ(DefaultRealText(x), expected) << BitsText(x) << " " << printed;
  };
  std::uint64_t state = 20261225;
  auto next = [&state] {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return state;
  };
  for (int i = 0; i < 40000; ++i) {
    const std::uint64_t significand = next() | (i % 7 == 0 ? 0 : 0x8000000000000000);
    // 2^-10 to 2^60 on every other value.
    const int biased = i % 7 == 0 ? 0
                       : i % 2    ? 16383 - 10 + static_cast<int>(next() % 70)
                                  : 1 + static_cast<int>(next() % 0x7FFE);
    check(significand, biased, (next() & 1) != 0);
  }
  // n * 2^e with n normalised to the top bit.
  struct Edge {
    std::uint64_t n;
    int e;
  };
  const Edge edges[] = {
      {1, -7},                     // 0.0078125, below 10^-2
      {0xA3D70A3D70A3D70A, -70},   // just below 0.01
      {0xA3D70A3D70A3D70B, -70},   // just above 0.01
      {0xCCCCCCCCCCCCCCCC, -67},   // just below 0.1
      {0xCCCCCCCCCCCCCCCD, -67},   // just above 0.1
      {0xFFFFFFFFFFFFFFFF, -60},   // 16 - 2^-60: 16.0000 after the carry
      {0xA000000000000000, -60},   // 10 exactly
      {0x9FFFFFFFFFFFFFFF, -60},   // just below 10: carries to 10.0000
      {49382715604938269, -2},     // 12345678901234567.25: tie, to even 2
      {49382715604938271, -2},     // 12345678901234567.75: tie, to even 8
      {399999999999999997, -2},    // 99999999999999999.25, below 10^17
      {100000000000000000, 0},     // 10^17
      {100000000000000001, 0},     // 10^17 + 1
      {0xFFFFFFFFFFFFFFFF, 0},     // 2^64 - 1
      {0xFFFFFFFFFFFFFFFF, -124},  // the smallest of 128-bit fractions
      {1, 0},                      // 1
  };
  for (const Edge &edge : edges) {
    const int top = 63 - __builtin_clzll(edge.n);
    check(edge.n << (63 - top), 16383 + edge.e + top, false);
    check(edge.n << (63 - top), 16383 + edge.e + top, true);
  }
}

// The 23 columns are those of an ordinary number: sign, digit, point, 14 digits, E, exponent sign
// and four exponent digits.
TEST(DefaultRealText, SpecialValuesFillTwentyThreeColumns) {
  EXPECT_EQ(DefaultRealText(std::numeric_limits<double>::infinity()),
            std::string(19, ' ') + "+Inf");
  EXPECT_EQ(DefaultRealText(-std::numeric_limits<double>::infinity()),
            std::string(19, ' ') + "-Inf");
  EXPECT_EQ(DefaultRealText(std::numeric_limits<double>::quiet_NaN()),
            std::string(20, ' ') + "Nan");
}

}  // namespace

namespace {

// The fewest digits for which the test holds, in std::to_chars's form; the value's own
// shortest text where no number near it passes.
TEST(ShortestOfferGiving, FewestDigitsThatPass) {
  auto within = [](double value, double tolerance) {
    return [=](double x) { return std::fabs(x - value) <= tolerance; };
  };
  EXPECT_EQ(ShortestOfferGiving(1.2131990066, within(1.2131990066, 0.005)), "1.21");
  EXPECT_EQ(ShortestOfferGiving(1.2131990066, within(1.2131990066, 0.0)), "1.2131990066");
  EXPECT_EQ(ShortestOfferGiving(0.004852388016371731, within(0.004852388016371731, 1e-5)),
            "0.00485");
  // 1.8e308 would pass, but is beyond the largest double.
  EXPECT_EQ(ShortestOfferGiving(1.7953835660575404e308, within(1.7953835660575404e308, 1e306)),
            "1.79e+308");
  EXPECT_EQ(ShortestOfferGiving(-2.5, within(-2.5, 0.0)), "-2.5");
  EXPECT_EQ(ShortestOfferGiving(0.1 + 0.2, [](double) { return false; }), "0.30000000000000004");
  // One unit of the last place away from the rounded digits.
  EXPECT_EQ(ShortestOfferGiving(1.26, [](double x) { return x >= 1.29 && x < 1.4; }), "1.3");
  EXPECT_EQ(ShortestOfferGiving(1.34, [](double x) { return x >= 1.2 && x < 1.29; }), "1.2");
}

}  // namespace

// The neighbour by bits is the C library's nextafter, bit for bit, either way from zeros,
// subnormals, normals, the largest double and the infinities.
TEST(NextDouble, IsTheLibrarysNextafter) {
  const double values[] = {0.0,     -0.0,  0x1p-1074, -0x1p-1074, 0x1p-1022, 1.0,      -1.0,
                           6385.37, -90.5, DBL_MAX,   -DBL_MAX,   HUGE_VAL,  -HUGE_VAL};
  for (double value : values)
    for (double toward : {-HUGE_VAL, -1.0, 0.0, 1.0, HUGE_VAL, value}) {
      double mine = NextDouble(value, toward), library = std::nextafter(value, toward);
      EXPECT_EQ(std::memcmp(&mine, &library, sizeof mine), 0) << value << " toward " << toward;
    }
}
