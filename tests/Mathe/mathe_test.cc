// The angle functions, bit for bit, with the x87 faults armed as in the running program:
// a guard that let a division by zero or a bad square root through ends this process.
//
// Expected values that are not exact special cases come from a 400-bit computation of
// each step: every extended operation rounded to 64 bits, the named rounding points to
// 53 bits, fsin/fcos modelled as the correctly rounded sine and cosine of the argument
// reduced with the processor's 66-bit pi (0xc.90fdaa22168c234cp-2). Every such value lies
// at least 10 extended ulps away from a double rounding boundary, so an error of one
// extended ulp in an instruction cannot change it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "Arith/extended.h"
#include "Mathe/mathe.h"
#include "support/armed.h"
#include "support/bits.h"

namespace {

std::string Hex(double x) {
  char text[64];
  std::snprintf(text, sizeof text, "%a (%016llx)", x, static_cast<unsigned long long>(Bits(x)));
  return text;
}

[[maybe_unused]] std::string Hex(Extended x) { return BitsText(x); }

class Mathe : public Armed {};

constexpr double kHalfPi = 0x1.921fb54442d18p+0;  // double nearest pi/2, 1.5707963267948966
constexpr double kPi = 0x1.921fb54442d18p+1;      // double nearest pi, 3.141592653589793
constexpr double kPole = 1e7;

struct OneArgument {
  double x;
  double expected;
  const char *why;
};

void ExpectTable(const char *name, double (*function)(double), const OneArgument *cases,
                 std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    volatile double x = cases[i].x;
    double got = function(x);
    EXPECT_EQ(Bits(got), Bits(cases[i].expected))
        << name << "(" << Hex(cases[i].x) << "): " << cases[i].why << "\n  got      " << Hex(got)
        << "\n  expected " << Hex(cases[i].expected);
  }
}

TEST_F(Mathe, TangensPolesFollowTheRoundedCosine) {
  const OneArgument cases[] = {
      {kHalfPi, kPole, "cos = 6.1e-17, below 1e-7"},
      {-kHalfPi, kPole, "cos = 6.1e-17 again: the sign is the cosine's, not the tangent's"},
      {0x1.921fb61b02666p+0, -kPole, "pi/2 + 5e-8: cos = -5e-8"},
      {0x1.921fb89f4124ep+0, -0x1.312cfffe93f9ap+22, "pi/2 + 2e-7: cos = -2e-7, the quotient"},
      {0x1p+63, kPole, "2^63: the processor gives sine and cosine 0"},
      {-0x1p+64, kPole, "-2^64 likewise"},
      {0.0, 0.0, "sin 0 / cos 0"},
      {-0.0, -0.0, "the sine keeps the sign of zero"},
      {1.0, 0x1.8eb245cbee3a6p+0, "quotient of the extended sine and cosine, rounded once"},
      {-2.5, 0x1.7e79b4e00bb15p-1, "second quadrant"},
      {3.0, -0x1.23ef71254b86fp-3, "near pi"},
  };
  ExpectTable("Tangens", Tangens, cases, std::size(cases));
}

TEST_F(Mathe, ArcSinusSpecialCasesAndFormula) {
  constexpr double kTenthMillionth = 0x1.ad7f29abcaf48p-24;  // the double nearest 1e-7
  const OneArgument cases[] = {
      {1.0, kHalfPi, "1 * pi/2"},
      {-1.0, -kHalfPi, "-1 * pi/2"},
      {kTenthMillionth, kTenthMillionth, "below the extended 1e-7: the argument itself"},
      {-kTenthMillionth, -kTenthMillionth, "the argument itself"},
      {0.0, 0.0, "zero kept"},
      {-0.0, -0.0, "negative zero kept"},
      {0x1p-1074, 0x1p-1074, "the smallest denormal kept"},
      // The next double above lies above the extended 1e-7: the formula adds x^3/6.
      {0x1.ad7f29abcaf49p-24, 0x1.ad7f29abcaf56p-24, "just above 1e-7: the formula"},
      {-0x1.ad7f29abcaf49p-24, -0x1.ad7f29abcaf56p-24, "just below -1e-7: the formula"},
      {0.5, 0x1.0c152382d7366p-1, "pi/6"},
      {-0.3, -0x1.380159e14f6ffp-2, "odd"},
      {0x1.6a09e667f3bcdp-1, 0x1.921fb54442d19p-1, "sqrt(1/2): pi/4 and a little"},
      {0x1.fffffffffffffp-1, 0x1.921fb50442d18p+0, "the largest double below 1: no fault"},
  };
  ExpectTable("ArcSinus", ArcSinus, cases, std::size(cases));
}

TEST_F(Mathe, ArcCosinusSpecialCasesAndFormula) {
  const OneArgument cases[] = {
      {0.0, kHalfPi, "the double nearest pi/2"},
      {-0.0, kHalfPi, "negative zero is zero"},
      {1.0, 0.0, "atan(sqrt(0))"},
      {-1.0, kPi, "pi - 0, rounded"},
      {0.5, 0x1.0c152382d7366p+0, "pi/3"},
      {-0.5, 0x1.0c152382d7366p+1, "2pi/3: pi - atan, rounded once"},
      {0.1, 0x1.787b22ce3f590p+0, "near pi/2"},
      {-0.9, 0x1.586476251e745p+1, "near pi"},
      // 1/(x*x) is far beyond the double range but within the extended one.
      {1e-300, kHalfPi, "tiny: no overflow in extended precision"},
      {0x1p-1074, kHalfPi, "the smallest denormal"},
      // 1/(x*x) - 1 = 2^-52 after rounding: sqrt 2^-26, atan 2^-26 less 1/3 of 2^-78.
      {0x1.fffffffffffffp-1, 0x1.fffffffffffffp-27, "the largest double below 1"},
  };
  ExpectTable("ArcCosinus", ArcCosinus, cases, std::size(cases));
}

TEST_F(Mathe, ArcTangens2AxesOriginAndQuadrants) {
  struct Case {
    double y, x, expected;
    const char *why;
  };
  constexpr double kQuarterPi = 0x1.921fb54442d18p-1;       // 0.7853981633974483
  constexpr double kThreeQuarterPi = 0x1.2d97c7f3321d2p+1;  // 2.356194490192345
  const Case cases[] = {
      {0.0, 0.0, 0.0, "origin"},
      {-0.0, 0.0, 0.0, "origin"},
      {0.0, -0.0, 0.0, "origin"},
      {-0.0, -0.0, 0.0, "origin"},
      {0.0, 1.0, 0.0, "positive x axis"},
      {-0.0, 1.0, 0.0, "-0 is not below 0: +0"},
      {0.0, -1.0, kPi, "negative x axis"},
      {-0.0, -1.0, kPi, "-0 is not below 0: pi, not -pi"},
      {1.0, 0.0, kHalfPi, "positive y axis"},
      {1.0, -0.0, kHalfPi, "-0 is not below 0"},
      {-1.0, 0.0, -kHalfPi, "negative y axis"},
      {-1.0, -0.0, -kHalfPi, "negative y axis"},
      {1.0, 1.0, kQuarterPi, "diagonal: pi/2 - atan 1"},
      {-1.0, 1.0, -kQuarterPi, "diagonal"},
      {1.0, -1.0, kThreeQuarterPi, "diagonal: pi - pi/4, rounded"},
      {-1.0, -1.0, -kThreeQuarterPi, "diagonal"},
      {7.5, 7.5, kQuarterPi, "equal magnitudes take the second branch"},
      {1.0, 2.0, 0x1.dac670561bb4fp-2, "atan(1/2)"},
      {-3.0, -0.5, -0x1.bc66e44cbc074p+0, "pi - (pi/2 - atan(1/6)), negated"},
      // h rounded before pi - h: one ulp below the correctly rounded angle.
      {2.0, -7.0, 0x1.6e8062854db5fp+1, "pi - atan(2/7), h rounded first"},
      {1e300, 1e-300, kHalfPi, "quotient 1e-600, within the extended range"},
      {0x1p-1074, 1e300, 0.0, "an angle below the double range becomes 0"},
  };
  for (const Case &c : cases) {
    volatile double y = c.y, x = c.x;
    double got = ArcTangens2(y, x);
    EXPECT_EQ(Bits(got), Bits(c.expected))
        << "ArcTangens2(" << Hex(c.y) << ", " << Hex(c.x) << "): " << c.why << "\n  got      "
        << Hex(got) << "\n  expected " << Hex(c.expected);
  }
}

// Where fsin and the library's exactly reduced sinl part, the angle functions follow the
// instruction.
TEST_F(Mathe, TangensUsesTheProcessorsSineAndCosine) {
  // The double nearest pi: fsin gives 0x8.d3p-56, pi's 66-bit value less this double,
  // where sinl gives 0x8.d313198a2e03707p-56; the true tangent is -0x1.1a62633145c07p-53.
  const OneArgument cases[] = {
      {kPi, -0x1.1a6p-53, "fsin(pi) / fcos(pi)"},
      {-kPi, 0x1.1a6p-53, "odd"},
      {0x1.921fb54442d18p+2, -0x1.1a6p-52, "2 pi"},
      {0x1.2d97c7f3321d2p+3, -0x1.a79p-52, "3 pi"},
  };
  ExpectTable("Tangens", Tangens, cases, std::size(cases));
#if defined(_WIN32) || EARTHRADIUS_SOFT_ARITHMETIC
  // mingw-w64's sinl and cosl are fsin and fcos themselves, and off the x87 sinl is another
  // format's: the table above is the check.
  return;
#else

  // Arguments picked from a table at run time, so nothing is folded at compile time.
  static const double candidates[] = {kPi, 2 * kPi, 3 * kPi, 100.0, -7.25, 9.5,
                                      1e5, 31.0,    0.7,     2.0,   -1.25, 1e15};
  int differing = 0, tangentsDiffering = 0;
  for (double candidate : candidates) {
    volatile double x = candidate;
    volatile long double sinlResult = sinl(x), coslResult = cosl(x);
    const Extended librarySine = Extended::OfBits(sinlResult);
    const Extended libraryCosine = Extended::OfBits(coslResult);
    Extended sine = ExtendedSin(x), cosine = ExtendedCos(x);
    if (sine == librarySine)
      continue;
    ++differing;
    double byInstruction = (double)(sine / cosine);
    double byLibrary = (double)(librarySine / libraryCosine);
    double got = Tangens(x);
    EXPECT_EQ(Bits(got), Bits(byInstruction))
        << "Tangens(" << Hex(candidate) << ") fsin " << Hex(sine) << " sinl " << Hex(librarySine)
        << "\n  got " << Hex(got) << "\n  by the instructions " << Hex(byInstruction);
    if (Bits(byLibrary) != Bits(byInstruction)) {
      ++tangentsDiffering;
      EXPECT_NE(Bits(got), Bits(byLibrary)) << "Tangens(" << Hex(candidate) << ")";
    }
  }
  EXPECT_GE(differing, 4) << "fsin and sinl agree on almost every candidate";
  EXPECT_GE(tangentsDiffering, 3);
#endif
}

// The radius takes sine and cosine of one angle together through fsincos: it must give
// the bits of fsin and fcos, inside its range and at its edges.
TEST_F(Mathe, SinCosGivesTheBitsOfTheSingleInstructions) {
  std::vector<double> arguments = {0.0,
                                   -0.0,
                                   kHalfPi,
                                   -kHalfPi,
                                   kPi,
                                   1e-300,
                                   4e-320,
                                   1e15,
                                   1e300,
                                   -1e300,
                                   0x1p63,
                                   -0x1p63,
                                   0x1.fffffffffffffp62,
                                   -0x1.fffffffffffffp62};
  std::uint64_t state = 20261222;
  for (int i = 0; i < 100000; ++i) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    double unit = (double)(state >> 11) * 0x1p-53;
    arguments.push_back(i % 2 ? (unit - 0.5) * 20 : (unit - 0.5) * 2e6);
  }
  for (double argument : arguments) {
    volatile double x = argument;
    Extended sine, cosine;
    ExtendedSinCos(x, sine, cosine);
    Extended singleSine = ExtendedSin(x), singleCosine = ExtendedCos(x);
    ASSERT_TRUE(SameBits(sine, singleSine)) << Hex(argument) << " sine";
    ASSERT_TRUE(SameBits(cosine, singleCosine)) << Hex(argument) << " cosine";
  }
}

// Degrees to reduce by 360: quotients from 0 to one beyond 2^1000, multiples and halves.
std::vector<double> ReductionArguments() {
  std::vector<double> arguments = {180.0,
                                   -180.0,
                                   540.0,
                                   -540.0,
                                   900.0,
                                   360.0,
                                   -0.0,
                                   367.2,
                                   1e300,
                                   -1e300,
                                   0x1.fffffffffffffp1023,
                                   4e-320,
                                   0x1p63,
                                   1e18};
  std::uint64_t state = 1223;
  for (int i = 0; i < 100000; ++i) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    double unit = (double)(state >> 11) * 0x1p-53;
    arguments.push_back(std::ldexp(unit - 0.5, static_cast<int>(state % 1080) - 60));
  }
  return arguments;
}

// The azimuth's reduction takes fprem1 for C's remainder: the same exact double, from a
// quotient of 0 to one beyond 2^1000, ties to even included.
TEST_F(Mathe, RemainderIsTheLibrarysExactRemainder) {
  for (double argument : ReductionArguments()) {
    volatile double x = argument;
    double got = (double)ExtendedRemainder(x, 360.0L);
    ASSERT_EQ(Bits(got), Bits(std::remainder(argument, 360.0))) << Hex(argument);
  }
}

// The sun's angles take fprem for C's fmod: the same exact result, the sign of zero
// included, as the library's double fmod (glibc's works in integers, not with fprem).
TEST_F(Mathe, FmodIsTheLibrarysExactFmod) {
  for (double argument : ReductionArguments()) {
    volatile double x = argument;
    double got = (double)ExtendedFmod(x, 360.0L);
    ASSERT_EQ(Bits(got), Bits(std::fmod(argument, 360.0))) << Hex(argument);
  }
}

}  // namespace
