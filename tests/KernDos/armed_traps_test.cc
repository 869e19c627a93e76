// With invalid, zero-divide and overflow faults armed as in the running program, a
// conversion that trapped would end this process with SIGFPE.
#include "KernDos/realform.h"
#include "KernDos/textreal.h"
#include "Runtime/x87.h"
#include "support/armed.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace {


class ArmedTraps : public Armed {};

// Built from its bits at run time, so the compiler cannot fold anything about it.
long double FromBits(std::uint64_t significand, std::uint16_t signAndExponent) {
  volatile unsigned char bytes[sizeof(long double)] = {};
  for (int k = 0; k < 8; ++k)
    bytes[k] = static_cast<unsigned char>(significand >> (8 * k));
  bytes[8] = static_cast<unsigned char>(signAndExponent);
  bytes[9] = static_cast<unsigned char>(signAndExponent >> 8);
  long double value;
  std::memcpy(&value, const_cast<unsigned char *>(bytes), 10);
  return value;
}

TEST_F(ArmedTraps, TextToRealAtTheEdgesOfTheDoubleRange) {
  ASSERT_EQ(X87GetControlWord(), 0x1372);
  struct Case {
    std::string text;
    std::int32_t errorPosition;
    double value;
  };
  const Case cases[] = {
      {"1e400", 6, 0.0},        {"-1e400", 7, 0.0},       {"1e-400", 0, 0.0},
      {"4e-320", 0, 4e-320},    {std::string(400, '9'), 401, 0.0}, {"-0", 0, -0.0},
      {"1.7976931348623157e308", 0, DBL_MAX},
  };
  for (const Case &c : cases) {
    double value = 1.5;
    std::int32_t errorPosition = -1;
    TextToReal(c.text, value, errorPosition);
    EXPECT_EQ(errorPosition, c.errorPosition) << c.text.substr(0, 30);
    if (c.errorPosition == 0)
      EXPECT_EQ(value, c.value) << c.text.substr(0, 30);
    else
      EXPECT_EQ(value, 1.5) << c.text.substr(0, 30);
  }
  double value = 0;
  std::int32_t errorPosition = -1;
  TextToReal("-0", value, errorPosition);
  EXPECT_TRUE(std::signbit(value));
}

TEST_F(ArmedTraps, RealFormsOfSpecialAndExtremeValues) {
  ASSERT_EQ(X87GetControlWord(), 0x1372);
  const long double quietNan = FromBits(0xC000000000000000, 0x7FFF);
  const long double negativeNan = FromBits(0xC000000000000000, 0xFFFF);
  const long double infinity = FromBits(0x8000000000000000, 0x7FFF);
  const long double negativeInfinity = FromBits(0x8000000000000000, 0xFFFF);
  const long double largest = FromBits(0xFFFFFFFFFFFFFFFF, 0x7FFE);   // LDBL_MAX
  const long double negativeLargest = FromBits(0xFFFFFFFFFFFFFFFF, 0xFFFE);
  const long double denormal = FromBits(0x0000000000000001, 0x0000);  // LDBL_TRUE_MIN
  const long double largeDenormal = FromBits(0x7FFFFFFFFFFFFFFF, 0x8000);
  volatile double subnormalDouble = 4e-320;
  volatile double largestDouble = DBL_MAX;

  EXPECT_EQ(FixedRealText(quietNan, 7, 1), "    Nan");
  EXPECT_EQ(FixedRealText(negativeNan, 7, 1), "    Nan");
  EXPECT_EQ(DefaultRealText(quietNan), std::string(20, ' ') + "Nan");
  EXPECT_EQ(FixedRealText(infinity, 7, 1), "   +Inf");
  EXPECT_EQ(FixedRealText(negativeInfinity, 7, 1), "   -Inf");
  EXPECT_EQ(DefaultRealText(infinity), std::string(19, ' ') + "+Inf");
  EXPECT_EQ(DefaultRealText(negativeInfinity), std::string(19, ' ') + "-Inf");
  EXPECT_EQ(FixedRealText(largest, 7, 1), " 1.2E+4932");
  EXPECT_EQ(DefaultRealText(largest), " 1.18973149535723E+4932");
  EXPECT_EQ(DefaultRealText(negativeLargest), "-1.18973149535723E+4932");
  EXPECT_EQ(FixedRealText(denormal, 7, 1), "    0.0");
  EXPECT_EQ(DefaultRealText(denormal), " 3.64519953188247E-4951");
  EXPECT_EQ(FixedRealText(largeDenormal, 7, 1), "   -0.0");
  EXPECT_EQ(DefaultRealText(largeDenormal), "-3.36210314311209E-4932");
  EXPECT_EQ(DefaultRealText(subnormalDouble), " 3.99995546873073E-0320");
  EXPECT_EQ(FixedRealText(largestDouble, 7, 1), " 1.8E+0308");
  EXPECT_EQ(DefaultRealText(largestDouble), " 1.79769313486232E+0308");
  EXPECT_EQ(X87GetControlWord(), 0x1372);
}

}  // namespace
