// The Vektor operations, bit for bit, with the x87 faults armed. Where extended
// intermediates and plain double arithmetic part, the cases say which rounding the
// operation makes; the values were checked against a 400-bit computation.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "Arith/extended.h"
#include "Mathe/vektor.h"
#include "support/armed.h"
#include "support/bits.h"

namespace {

std::string Show(const Vektor &v) {
  char text[120];
  std::snprintf(text, sizeof text, "{X %a, Y %a, Z %a}", v.X, v.Y, v.Z);
  return text;
}

::testing::AssertionResult SameBits(const Vektor &got, const Vektor &expected) {
  if (Bits(got.X) == Bits(expected.X) && Bits(got.Y) == Bits(expected.Y) &&
      Bits(got.Z) == Bits(expected.Z))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "\n  got      " << Show(got) << "\n  expected " << Show(expected);
}

class VektorTest : public Armed {};

TEST_F(VektorTest, MakeVektorKeepsComponents) {
  Vektor v = {-1, -1, -1};
  volatile double x = -0.0, y = 0.1, z = 0x1p-600;
  MakeVektor(v, x, y, z);
  EXPECT_TRUE(SameBits(v, {-0.0, 0.1, 0x1p-600}));
}

TEST_F(VektorTest, AddVektorRoundsEachComponentFromExtended) {
  Vektor a, b, c = {};
  MakeVektor(a, 1, 0, 0);
  MakeVektor(b, 0, 1, 0);
  AddVektor(a, b, c);
  EXPECT_TRUE(SameBits(c, {1, 1, 0}));

  // 1 + (2^-53 + 2^-78): rounded to extended it is 1 + 2^-53, a tie that rounds to the
  // even double 1; a plain double sum rounds up to 1 + 2^-52.
  MakeVektor(a, 1, 0, 0);
  MakeVektor(b, 0x1.0000002p-53, 0, 0);
  AddVektor(a, b, c);
  EXPECT_TRUE(SameBits(c, {1, 0, 0}));
}

TEST_F(VektorTest, AddVektorIntoAnOperand) {
  Vektor a, b;
  MakeVektor(a, 1, 2, 2);
  MakeVektor(b, 2, -2, 2);
  AddVektor(a, b, a);
  EXPECT_TRUE(SameBits(a, {3, 0, 4}));

  MakeVektor(a, 1, 2, 2);
  AddVektor(a, b, b);
  EXPECT_TRUE(SameBits(b, {3, 0, 4}));

  MakeVektor(a, 0.5, 1, -1);
  AddVektor(a, a, a);
  EXPECT_TRUE(SameBits(a, {1, 2, -2}));
}

TEST_F(VektorTest, ScaleVektorRoundsEachComponentFromExtended) {
  struct Case {
    Vektor start;
    double factor;
    Vektor expected;
  };
  const Case cases[] = {
      {{3, 4, 0}, -2, {-6, -8, -0.0}},
      {{3, 4, 0}, 0.5, {1.5, 2, 0}},
      {{3, 4, 0}, -0.0, {-0.0, -0.0, -0.0}},
      // Products rounded to extended, then to double: X one ulp below the correctly
      // rounded product.
      {{-0x1.92b8efc212166p-1, 0x1.2d69675b17420p-1, 0},
       -0x1.380a2f98496f6p-1,
       {0x1.eae16a4d68f8ep-2, -0x1.6f64741eb4ecap-2, -0.0}},
  };
  for (const Case &c : cases) {
    Vektor v = c.start;
    volatile double factor = c.factor;
    ScaleVektor(v, factor);
    EXPECT_TRUE(SameBits(v, c.expected))
        << " ScaleVektor(" << Show(c.start) << ", " << c.factor << ")";
  }
}

TEST_F(VektorTest, DotVektorSumsInExtended) {
  Vektor a;
  MakeVektor(a, 3, 4, 0);
  EXPECT_EQ(DotVektor(a, a), 25.0);

  // (2^60 + 1) - 2^60 is 1 in extended precision; in doubles the 1 would be lost.
  Vektor p = {0x1p30, 1, 0x1p30}, q = {0x1p30, 1, -0x1p30};
  EXPECT_EQ(Bits(DotVektor(p, q)), Bits(1.0));
  // (1 - 1) + 2^-70 in this order; 1 + (-1 + 2^-70) would lose the 2^-70 to rounding.
  Vektor r = {1, 1, 0x1p-35}, s = {1, -1, 0x1p-35};
  EXPECT_EQ(Bits(DotVektor(r, s)), Bits(0x1p-70));
}

}  // namespace
