// With invalid, zero-divide and overflow faults armed as in the running program, a
// conversion that trapped would end this process with SIGFPE.
#include "Arith/extended.h"
#include "KernDos/realform.h"
#include "KernDos/textreal.h"
#include "support/armed.h"
#include "support/bits.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace {

// Drives text-to-double and extended-to-text conversions over values at the limits of their
// formats. Each test first asserts that the faults are armed, then compares results exactly, so a
// wrong digit, sign or error position fails as well as a trap. The second test asks about the
// arming again at its end.
class ArmedTraps : public Armed {};

TEST_F(ArmedTraps, TextToRealAtTheEdgesOfTheDoubleRange) {
  ASSERT_TRUE(ArmedAsTheProgramArms());
  struct Case {
    std::string text;
    std::int32_t errorPosition;
    double value;
  };
  // A number too large is an error placed one past the last character: "1e400" has 5 characters,
  // so 6. One too small is no error and reads as 0. The value column of an error row is not used.
  const Case cases[] = {
      {"1e400", 6, 0.0},
      {"-1e400", 7, 0.0},
      {"1e-400", 0, 0.0},
      {"4e-320", 0, 4e-320},
      {std::string(400, '9'), 401, 0.0},
      {"-0", 0, -0.0},
      {"1.7976931348623157e308", 0, DBL_MAX},
  };
  for (const Case &c : cases) {
    // Neither start value is an expected result, so an untouched variable shows: an error must
    // leave 1.5 in place.
    double value = 1.5;
    std::int32_t errorPosition = -1;
    TextToReal(c.text, value, errorPosition);
    EXPECT_EQ(errorPosition, c.errorPosition) << c.text.substr(0, 30);
    if (c.errorPosition == 0)
      EXPECT_EQ(value, c.value) << c.text.substr(0, 30);
    else
      EXPECT_EQ(value, 1.5) << c.text.substr(0, 30);
  }
  // -0.0 == 0.0 holds, so the table cannot tell a lost sign; the sign bit can.
  double value = 0;
  std::int32_t errorPosition = -1;
  TextToReal("-0", value, errorPosition);
  EXPECT_TRUE(std::signbit(value));
}

TEST_F(ArmedTraps, RealFormsOfSpecialAndExtremeValues) {
  ASSERT_TRUE(ArmedAsTheProgramArms());
  // Significand first, then sign and exponent: the significand's top bit is the explicit integer
  // bit, and 0x8000 in the second word is the sign.
  const Extended quietNan = ExtendedOfBits(0xC000000000000000, 0x7FFF);
  const Extended negativeNan = ExtendedOfBits(0xC000000000000000, 0xFFFF);
  const Extended infinity = ExtendedOfBits(0x8000000000000000, 0x7FFF);
  const Extended negativeInfinity = ExtendedOfBits(0x8000000000000000, 0xFFFF);
  const Extended largest = ExtendedOfBits(0xFFFFFFFFFFFFFFFF, 0x7FFE);  // LDBL_MAX
  const Extended negativeLargest = ExtendedOfBits(0xFFFFFFFFFFFFFFFF, 0xFFFE);
  const Extended denormal = ExtendedOfBits(0x0000000000000001, 0x0000);  // LDBL_TRUE_MIN
  const Extended largeDenormal = ExtendedOfBits(0x7FFFFFFFFFFFFFFF, 0x8000);
  // volatile keeps the widening to Extended at run time, under the armed faults.
  volatile double subnormalDouble = 4e-320;
  volatile double largestDouble = DBL_MAX;

  EXPECT_EQ(FixedRealText(quietNan, 7, 1), "    Nan");
  EXPECT_EQ(FixedRealText(negativeNan, 7, 1), "    Nan");
  EXPECT_EQ(DefaultRealText(quietNan), std::string(20, ' ') + "Nan");
  EXPECT_EQ(FixedRealText(infinity, 7, 1), "   +Inf");
  EXPECT_EQ(FixedRealText(negativeInfinity, 7, 1), "   -Inf");
  EXPECT_EQ(DefaultRealText(infinity), std::string(19, ' ') + "+Inf");
  EXPECT_EQ(DefaultRealText(negativeInfinity), std::string(19, ' ') + "-Inf");
  // Too large for fixed digits, so the exponent layout is used and its 10 characters overrun the
  // width of 7.
  EXPECT_EQ(FixedRealText(largest, 7, 1), " 1.2E+4932");
  EXPECT_EQ(DefaultRealText(largest), " 1.18973149535723E+4932");
  EXPECT_EQ(DefaultRealText(negativeLargest), "-1.18973149535723E+4932");
  EXPECT_EQ(FixedRealText(denormal, 7, 1), "    0.0");
  EXPECT_EQ(DefaultRealText(denormal), " 3.64519953188247E-4951");
  EXPECT_EQ(FixedRealText(largeDenormal, 7, 1), "   -0.0");
  EXPECT_EQ(DefaultRealText(largeDenormal), "-3.36210314311209E-4932");
  // The nearest double to 4e-320 is 8096 * 2^-1074, hence these digits.
  EXPECT_EQ(DefaultRealText(subnormalDouble), " 3.99995546873073E-0320");
  EXPECT_EQ(FixedRealText(largestDouble, 7, 1), " 1.8E+0308");
  EXPECT_EQ(DefaultRealText(largestDouble), " 1.79769313486232E+0308");
  // Fails if a conversion masked the faults and left them so.
  EXPECT_TRUE(ArmedAsTheProgramArms());
}

}  // namespace
