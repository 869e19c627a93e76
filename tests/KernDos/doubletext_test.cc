// The C library's conversions of doubles against well-known texts and, where the standard
// library has its own (std::to_chars, std::from_chars), against it on random doubles.
#include "KernDos/doubletext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "support/bits.h"

namespace {

std::string Shortest(double value) {
  char text[64];
  std::to_chars_result r = DoubleToCharsByPrintf(text, text + sizeof text, value);
  EXPECT_EQ(r.ec, std::errc());
  return std::string(text, r.ptr);
}

struct Read {
  double value;
  std::size_t used;
  std::errc ec;
};

constexpr double kUntouched = -777.25;

Read ReadByStrtod(const std::string &text, std::chars_format format = std::chars_format::general) {
  Read r{kUntouched, 0, std::errc()};
  std::from_chars_result f =
      DoubleFromCharsByStrtod(text.data(), text.data() + text.size(), r.value, format);
  r.used = static_cast<std::size_t>(f.ptr - text.data());
  r.ec = f.ec;
  return r;
}

// The shortest texts as every correct implementation writes them: the fewest digits that
// read back, the nearer form, fixed on a tie, whole numbers beyond 2^53 exactly.
TEST(DoubleToCharsByPrintf, ShortestTexts) {
  const std::pair<double, const char *> cases[] = {
      {0.1, "0.1"},
      {0.3, "0.3"},
      {2.0 / 3.0, "0.6666666666666666"},
      {6385.4, "6385.4"},
      {100.0, "100"},
      {123456.0, "123456"},
      {0.001, "0.001"},
      {1e-5, "1e-05"},
      {9.5e-5, "9.5e-05"},
      {1.5e17, "1.5e+17"},
      {1e16, "1e+16"},
      {1e21, "1e+21"},
      {1e22, "1e+22"},
      {1e23, "1e+23"},
      {0x1p60, "1152921504606846976"},
      {0x1p70, "1180591620717411303424"},
      {123456789012345680.0, "123456789012345680"},
      {5e-324, "5e-324"},
      {0x1p-1022, "2.2250738585072014e-308"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {0.0, "0"},
      {-0.0, "-0"},
      {-1.13, "-1.13"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
      {std::numeric_limits<double>::quiet_NaN(), "nan"},
      // A power of two, whose doubles that read back lie twice as far above it as below:
      // printf's 16 digits 7.120236347223044e-307 fall short, the next above reads back.
      {0x1p-1017, "7.120236347223045e-307"},
  };
  for (auto [value, text] : cases)
    EXPECT_EQ(Shortest(value), text) << text;
  char small[4];
  EXPECT_EQ(DoubleToCharsByPrintf(small, small + sizeof small, 6385.4).ec,
            std::errc::value_too_large);
}

TEST(DoubleFromCharsByStrtod, SyntaxRangeAndRounding) {
  const struct {
    const char *text;
    std::chars_format format;
    double value;  // kUntouched where it must stay
    std::size_t used;
    std::errc ec;
  } cases[] = {
      {"6385.4", std::chars_format::general, 6385.4, 6, std::errc()},
      {"-0", std::chars_format::general, -0.0, 2, std::errc()},
      {".5", std::chars_format::general, 0.5, 2, std::errc()},
      {"5.", std::chars_format::general, 5.0, 2, std::errc()},
      {"1e", std::chars_format::general, 1.0, 1, std::errc()},
      {"1e+", std::chars_format::general, 1.0, 1, std::errc()},
      {"1E-3x", std::chars_format::general, 0.001, 4, std::errc()},
      {"0x1p3", std::chars_format::general, 0.0, 1, std::errc()},
      {"-Infinity", std::chars_format::general, -std::numeric_limits<double>::infinity(), 9,
       std::errc()},
      {"infx", std::chars_format::general, std::numeric_limits<double>::infinity(), 3, std::errc()},
      {"1e-310", std::chars_format::general, 1e-310, 6, std::errc()},
      {"2.4703282292062328e-324", std::chars_format::general, 5e-324, 23, std::errc()},
      {"2.4703282292062327e-324", std::chars_format::general, kUntouched, 23,
       std::errc::result_out_of_range},
      {"1e-400", std::chars_format::general, kUntouched, 6, std::errc::result_out_of_range},
      {"0e-400", std::chars_format::general, 0.0, 6, std::errc()},
      {"1.7976931348623158e308", std::chars_format::general, std::numeric_limits<double>::max(), 22,
       std::errc()},
      {"1.7976931348623159e308", std::chars_format::general, kUntouched, 22,
       std::errc::result_out_of_range},
      // Half-way between 1 and its successor, and one digit beyond it, far down the text.
      {"1.00000000000000011102230246251565404236316680908203125", std::chars_format::general, 1.0,
       55, std::errc()},
      {"1.000000000000000111022302462515654042363166809082031251", std::chars_format::general,
       1.0000000000000002, 56, std::errc()},
      {"+1", std::chars_format::general, kUntouched, 0, std::errc::invalid_argument},
      {" 1", std::chars_format::general, kUntouched, 0, std::errc::invalid_argument},
      {".", std::chars_format::general, kUntouched, 0, std::errc::invalid_argument},
      {"-.e1", std::chars_format::general, kUntouched, 0, std::errc::invalid_argument},
      {"e5", std::chars_format::general, kUntouched, 0, std::errc::invalid_argument},
      {"1.5e3", std::chars_format::scientific, 1500.0, 5, std::errc()},
      {"1.5", std::chars_format::scientific, kUntouched, 0, std::errc::invalid_argument},
      {"1e+", std::chars_format::scientific, kUntouched, 0, std::errc::invalid_argument},
  };
  for (const auto &c : cases) {
    Read r = ReadByStrtod(c.text, c.format);
    EXPECT_EQ(Bits(r.value), Bits(c.value)) << c.text;
    EXPECT_EQ(r.used, c.used) << c.text;
    EXPECT_EQ(r.ec, c.ec) << c.text;
  }
  Read nan = ReadByStrtod("-nan(x_1)z");
  EXPECT_TRUE(std::isnan(nan.value) && std::signbit(nan.value));
  EXPECT_EQ(nan.used, 9u);
  EXPECT_EQ(ReadByStrtod("nan(x").used, 3u);
}

// DoubleToChars (Dragonbox's digits in the program's own form) against the reference that
// holds on the build: std::to_chars where the standard library has it, else the C
// library's path (not on Windows, whose C runtime is not correctly rounded). Random bit
// patterns, values as the batch table writes them (latitudes, hour angles, radii), whole
// numbers about 2^53 to 2^75, every power of two and of ten, and the values where the
// fixed and the scientific form trade places.
TEST(DoubleToChars, SameAsTheReference) {
  std::mt19937_64 random(20270103);
  std::vector<double> values;
  for (int i = 0; i < 300000; ++i)
    values.push_back(DoubleOfBits(random()));
  for (int i = 0; i < 100000; ++i)
    values.push_back(std::uniform_real_distribution<double>(-180.0, 7000.0)(random));
  for (int i = 0; i < 20000; ++i)
    values.push_back(std::ldexp(static_cast<double>(random() >> 11), 1 + i % 23));
  for (int e = -1074; e <= 1023; ++e)
    values.push_back(std::ldexp(1.0, e));
  for (int e = -30; e <= 30; ++e)
    for (double m : {1.0, 1.5, 9.999, 123456.0, 1.2345678901234567})
      values.push_back(m * std::pow(10.0, e));
  values.insert(
      values.end(),
      {0.0, -0.0, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
       std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(),
       6385.377964459894, 1e22, 1e21, 123456789012345680.0, 0.0001, 0.00001});
  for (double value : values) {
    char expected[64], actual[64];
#if defined(__cpp_lib_to_chars)
    std::to_chars_result s = std::to_chars(expected, expected + sizeof expected, value);
#elif !defined(_WIN32)
    std::to_chars_result s = DoubleToCharsByPrintf(expected, expected + sizeof expected, value);
#else
    GTEST_SKIP() << "no reference on this build";
#endif
    std::to_chars_result p = DoubleToChars(actual, actual + sizeof actual, value);
    ASSERT_EQ(p.ec, std::errc());
    ASSERT_EQ(std::string(actual, p.ptr), std::string(expected, s.ptr)) << Bits(value);
  }
  // A buffer too short by one: value_too_large, as std::to_chars says.
  char small[16];
  EXPECT_EQ(DoubleToChars(small, small + sizeof small, 6385.377964459894).ec,
            std::errc::value_too_large);
  EXPECT_EQ(DoubleToChars(small, small + sizeof small - 1, 0.1234567890123456).ec,
            std::errc::value_too_large);
}

// Any double's shortest text reads back as the same double.
TEST(DoubleToCharsByPrintf, ReadsBackOnRandomDoubles) {
  std::mt19937_64 random(20270320);
  for (int i = 0; i < 20000; ++i) {
    double value = DoubleOfBits(random());
    if (!std::isfinite(value))
      continue;
    std::string text = Shortest(value);
    Read r = ReadByStrtod(text);
    EXPECT_EQ(Bits(r.value), Bits(value)) << text;
    EXPECT_EQ(r.used, text.size()) << text;
  }
}

// The C library's path is for libraries that read and write doubles correctly rounded
// (glibc, musl); the Windows C runtime's strtod is not one of them, and never takes it.
#if defined(__cpp_lib_to_chars) && !defined(_WIN32)

// Random bit patterns, whole numbers around 2^53 to 2^75 and every power of two: the
// same texts as std::to_chars, and the same readings as std::from_chars.
TEST(DoubleToCharsByPrintf, SameAsTheStandardLibrary) {
  std::mt19937_64 random(1);
  std::vector<double> values;
  for (int i = 0; i < 100000; ++i)
    values.push_back(DoubleOfBits(random()));
  for (int i = 0; i < 20000; ++i)
    values.push_back(std::ldexp(static_cast<double>(random() >> 11), 1 + i % 23));
  for (int e = -1074; e <= 1023; ++e)
    values.push_back(std::ldexp(1.0, e));
  for (double value : values) {
    char expected[64], actual[64];
    std::to_chars_result s = std::to_chars(expected, expected + sizeof expected, value);
    std::to_chars_result p = DoubleToCharsByPrintf(actual, actual + sizeof actual, value);
    ASSERT_EQ(std::string(actual, p.ptr), std::string(expected, s.ptr));
    if (!std::isfinite(value))
      continue;
    // The 17-digit and the 25-digit texts, and one rounded to 6 digits.
    for (const char *form : {"%.16e", "%.24e", "%.5g"}) {
      char text[48];
      std::snprintf(text, sizeof text, form, value);
      Read r = ReadByStrtod(text);
      double standard = kUntouched;
      std::from_chars_result f = std::from_chars(text, text + std::strlen(text), standard);
      ASSERT_EQ(Bits(r.value), Bits(standard)) << text;
      ASSERT_EQ(r.used, static_cast<std::size_t>(f.ptr - text)) << text;
      ASSERT_EQ(r.ec, f.ec) << text;
    }
  }
}

#endif

}  // namespace
