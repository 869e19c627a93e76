/*
 * Checks the reading of decimal text into a double and of typed text into a latitude or longitude.
 * The number tests go through ReadText, which presets both outputs so that a skipped write shows
 * up, and then compare the error position and the value. Tables cover the syntax first, then the
 * ends of the double range, and finally rounding and length. The coordinate test calls
 * TypedToCoordinate directly on tables shared through a support header. No test depends on another
 * having run.
 */
#include "KernDos/textreal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include "support/latitude_cases.h"

namespace {

// None of the texts below reads as this number, so finding it in the result shows that a rejected
// text left the caller's value alone.
constexpr double kUntouched = -777.25;

struct Read {
  double value;
  // 0 for an accepted text, otherwise the 1-based place of the first character that does not fit,
  // or length + 1 when the text ends too early or the number is too large.
  std::int32_t errorPosition;
};

Read ReadText(const std::string &text) {
  // -1 is neither success nor a position, so a call that never set it would fail every check.
  Read r{kUntouched, -1};
  TextToReal(text, r.value, r.errorPosition);
  return r;
}

struct Accepted {
  std::string text;
  double value;
};

TEST(TextToReal, AcceptsTheNumberSyntax) {
  // Leading spaces are skipped, and a mantissa without digits counts as zero, as in "." and "e5".
  const Accepted cases[] = {
      {"12", 12},         {" 12", 12},
      {"-12.5", -12.5},   {"+3", 3},
      {".5", 0.5},        {"5.", 5},
      {".", 0},           {"e5", 0},
      {"1e3", 1000},      {"1E3", 1000},
      {"1e+3", 1000},     {"1e-3", 0.001},
      {"5.e2", 500},      {"   7.2", 7.2},
      {"39.5", 39.5},     {"2035", 2035},
      {"1.13", 1.13},     {"007", 7},
      {"0.0001", 1e-4},   {"-.25e1", -2.5},
      {"1.5E+003", 1500}, {"123456789012345678901234567890", 1.2345678901234568e29},
  };
  for (const Accepted &c : cases) {
    const Read r = ReadText(c.text);
    EXPECT_EQ(r.errorPosition, 0) << c.text.substr(0, 40);
    EXPECT_EQ(r.value, c.value) << c.text.substr(0, 40);
  }
}

struct Rejected {
  std::string text;
  std::int32_t errorPosition;
};

TEST(TextToReal, RejectsAtTheFirstCharacterThatDoesNotFit) {
  // "1e+" has three characters and lacks its exponent digits, hence 4. A space is skipped only in
  // front: "12 " fails at 3. The explicit length keeps the NUL in the last text, since "1" alone
  // would be accepted.
  const Rejected cases[] = {
      {"12 ", 3},   {"", 1},    {" ", 2},
      {"   ", 4},   {"-", 2},   {"+", 2},
      {"  -", 4},   {"1e", 3},  {"1e+", 4},
      {"1E-", 4},   {"12x", 3}, {"12.5x", 5},
      {"1,5", 2},   {"--5", 2}, {"\t5", 1},
      {"1.2.3", 4}, {"1 2", 2}, {"abc", 1},
      {"1e5.0", 4}, {"1ex", 3}, {"1e+-3", 4},
      {"- 5", 2},   {"5-", 2},  {"0x10", 2},
      {"inf", 1},   {"nan", 1}, {std::string("1\0", 2), 2},
  };
  for (const Rejected &c : cases) {
    const Read r = ReadText(c.text);
    EXPECT_EQ(r.errorPosition, c.errorPosition) << '"' << c.text << '"';
    EXPECT_EQ(r.value, kUntouched) << '"' << c.text << '"';
  }
}

TEST(TextToReal, KeepsTheSignOfZero) {
  for (const char *text : {"-0", "-0.0e7", "-.", "-1e-400", "-0e99999999999999999999"}) {
    const Read r = ReadText(text);
    EXPECT_EQ(r.errorPosition, 0) << text;
    EXPECT_EQ(r.value, 0.0) << text;
    // -0.0 == 0.0 holds, so the comparison above cannot see a lost sign.
    EXPECT_TRUE(std::signbit(r.value)) << text;
  }
  EXPECT_FALSE(std::signbit(ReadText("1e-400").value));
}

TEST(TextToReal, TooSmallForADoubleGivesSubnormalOrZero) {
  // 3e-324 lies above half the smallest subnormal, about 2.47e-324, and so rounds up to it. The
  // twenty-digit exponents do not fit in 64 bits, yet a zero mantissa still gives 0.
  const Accepted cases[] = {
      {"1e-400", 0.0},
      {"2e-324", 0.0},  // below half the smallest subnormal
      {"3e-324", 4.9406564584124654e-324},
      {"4e-320", 4e-320},
      {"-4e-320", -4e-320},
      {"2.2250738585072011e-308", 2.2250738585072011e-308},
      {"1e-99999999999999999999", 0.0},
      {"0e99999999999999999999", 0.0},
  };
  for (const Accepted &c : cases) {
    const Read r = ReadText(c.text);
    EXPECT_EQ(r.errorPosition, 0) << c.text.substr(0, 40);
    EXPECT_EQ(r.value, c.value) << c.text.substr(0, 40);
  }
}

TEST(TextToReal, TooLargeForADoubleIsRejectedAtTheEnd) {
  // In the last text the 1 stands at decimal place 51, so the value is 10^(360-51) = 1e309, just
  // beyond the largest double.
  const std::string cases[] = {
      "1e400",
      "-1e400",
      "1.7976931348623159e308",
      "1e99999999999999999999",
      std::string(400, '9'),
      "0." + std::string(50, '0') + "1e360",
  };
  for (const std::string &text : cases) {
    const Read r = ReadText(text);
    EXPECT_EQ(r.errorPosition, static_cast<std::int32_t>(text.size() + 1)) << text;
    EXPECT_EQ(r.value, kUntouched) << text;
  }
  // Below the halfway point to 2^1024 the number still rounds to the largest double.
  const Read largest = ReadText("1.7976931348623158e308");
  EXPECT_EQ(largest.errorPosition, 0);
  EXPECT_EQ(largest.value, 1.7976931348623157e308);
}

TEST(TextToReal, ExponentFollowsFromTheDigitCounts) {
  // Neither the exponent nor the digit count decides alone: in the first text the 1 stands at
  // place 1000, and 10^-1000 * 10^1000 is 1.
  const Accepted cases[] = {
      {"0." + std::string(999, '0') + "1e1000", 1.0},
      {"1" + std::string(1000, '0') + "e-1000", 1.0},
      {"1" + std::string(300, '0'), 1e300},
      {"0." + std::string(299, '0') + "25", 2.5e-300},
      {"." + std::string(1200, '0') + "e-99999999999999999999", 0.0},
  };
  for (const Accepted &c : cases) {
    const Read r = ReadText(c.text);
    EXPECT_EQ(r.errorPosition, 0) << c.text.substr(0, 40);
    EXPECT_EQ(r.value, c.value) << c.text.substr(0, 40);
  }
}

// 2^53 + 1 lies halfway between two doubles: only a non-zero digit far behind the
// kept ones decides that it rounds up instead of to even.
TEST(TextToReal, RoundsCorrectlyOnDigitsFarBehind) {
  const std::string half = "9007199254740993";
  const std::string zeros(2000, '0');
  EXPECT_EQ(ReadText(half).value, 9007199254740992.0);
  EXPECT_EQ(ReadText(half + "." + zeros).value, 9007199254740992.0);
  EXPECT_EQ(ReadText(half + "." + zeros + "1").value, 9007199254740994.0);
  // The exponent moves the point back over the 2000 zeros and the 1, giving the same value as the
  // line before without a written point.
  EXPECT_EQ(ReadText(half + zeros + "1e-2001").value, 9007199254740994.0);
  EXPECT_EQ(ReadText("-" + half + zeros + "e-2000").value, -9007199254740992.0);
  EXPECT_EQ(ReadText("-" + half + zeros + "1e-2001").value, -9007199254740994.0);
}

TEST(TextToReal, ReadsVeryLongTexts) {
  std::string digits(20'000'000, '3');
  Read r = ReadText(digits);
  // All digits fit the syntax, so the overflow is reported one past the end.
  EXPECT_EQ(r.errorPosition, static_cast<std::int32_t>(digits.size() + 1));
  r = ReadText("0." + digits);
  EXPECT_EQ(r.errorPosition, 0);
  EXPECT_EQ(r.value, 1.0 / 3.0);
  digits += 'x';
  r = ReadText(digits);
  // The text is now both too large and malformed; the position is that of the x itself, so the bad
  // character takes precedence over the overflow.
  EXPECT_EQ(r.errorPosition, static_cast<std::int32_t>(digits.size()));
}

// The one rule of a coordinate (support/latitude_cases.h), read here alone: the latitudes
// and the longitudes.
TEST(TypedToCoordinate, TheOneTableOfCases) {
  const std::pair<Coordinate, std::span<const testlatitude::Case>> kinds[] = {
      {Coordinate::Latitude, testlatitude::kCases},
      {Coordinate::Longitude, testlatitude::kLongitudeCases}};
  for (auto [kind, cases] : kinds)
    for (const testlatitude::Case &c : cases) {
      // Starts as true so that a case without a value passes only if the call clears it.
      bool has = true;
      double value = 0.0;
      EXPECT_EQ(TypedToCoordinate(c.text, kind, has, value), c.valid) << "'" << c.text << "'";
      EXPECT_EQ(has, c.has) << "'" << c.text << "'";
      // Without a coordinate the content of value is left open.
      if (c.has) {
        EXPECT_EQ(std::signbit(value), std::signbit(c.latitude)) << "'" << c.text << "'";
        EXPECT_EQ(value, c.latitude) << "'" << c.text << "'";
      }
    }
}

}  // namespace
