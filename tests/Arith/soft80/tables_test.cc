// The software arithmetic's constant tables (Arith/soft80/tables.h) against MPFR: every
// entry the integer nearest its exact value at its scale, 256-bit arithmetic giving the
// exact values far beyond the last place. A wrong digit in a table changes results only
// where a value lies near a half-way point; here it shows at once.
#include "Arith/soft80/tables.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>

#include "mpfr_reference.h"

namespace {

using soft80::U128;

// 256 bits: the exact values far beyond the tables' last places.
struct Exact : MpfrNumber {
  Exact() : MpfrNumber(256) {}
};

// x 2^scale rounded to the nearest integer, which must lie below 2^128.
U128 Nearest(mpfr_ptr x, int scale) {
  Exact y, high;
  mpfr_mul_2si(*y, x, scale, MPFR_RNDN);
  mpfr_rint(*y, *y, MPFR_RNDN);
  EXPECT_LT(mpfr_get_exp(*y), 129);
  mpfr_div_2ui(*high, *y, 64, MPFR_RNDN);
  mpfr_rint_floor(*high, *high, MPFR_RNDN);
  const std::uint64_t top = mpfr_get_ui(*high, MPFR_RNDN);
  mpfr_mul_2ui(*high, *high, 64, MPFR_RNDN);
  mpfr_sub(*y, *y, *high, MPFR_RNDN);
  return U128(top) << 64 | mpfr_get_ui(*y, MPFR_RNDN);
}

U128 Of(const soft80::FixedConstant &c) { return soft80::FixedOf(c); }

std::string Hex(U128 n) {
  char text[40];
  std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(n >> 64),
                static_cast<unsigned long long>(n));
  return text;
}

enum class Function { Sine, Cosine, Atan };

// f(numerator / denominator).
void Value(Function f, long numerator, long denominator, mpfr_ptr y) {
  mpfr_set_si(y, numerator, MPFR_RNDN);
  mpfr_div_si(y, y, denominator, MPFR_RNDN);
  switch (f) {
    case Function::Sine: mpfr_sin(y, y, MPFR_RNDN); break;
    case Function::Cosine: mpfr_cos(y, y, MPFR_RNDN); break;
    case Function::Atan: mpfr_atan(y, y, MPFR_RNDN); break;
  }
}

TEST(Soft80Tables, SinesAndCosinesOfSixtyFourths) {
  const struct {
    const soft80::FixedConstant *Table;
    Function F;
  } tables[] = {{soft80::kSineOfSixtyFourths, Function::Sine},
                {soft80::kCosineOfSixtyFourths, Function::Cosine}};
  for (const auto &t : tables) {
    for (int i = 1; i <= 50; ++i) {
      Exact y;
      Value(t.F, i, 64, *y);
      EXPECT_EQ(Hex(Of(t.Table[i - 1])), Hex(Nearest(*y, 128))) << i << "/64";
    }
  }
  // The table reaches the largest reduced argument, P/2 = 0xC90FDAA22168C234C 2^-68.
  Exact half;
  mpfr_set_str(*half, "C90FDAA22168C234C", 16, MPFR_RNDN);
  mpfr_mul_2si(*half, *half, -68 + 6, MPFR_RNDN);
  EXPECT_EQ(mpfr_get_si(*half, MPFR_RNDN),
            static_cast<long>(std::size(soft80::kSineOfSixtyFourths)));
}

TEST(Soft80Tables, ArctangentsOfSixteenths) {
  for (int i = 1; i <= 16; ++i) {
    const soft80::WideConstant &c = soft80::kAtanOfSixteenths[i - 1];
    Exact y;
    Value(Function::Atan, i, 16, *y);
    EXPECT_EQ(Hex(U128(c.High) << 64 | c.Low), Hex(Nearest(*y, 127 - c.Exponent))) << i << "/16";
    EXPECT_EQ(c.High >> 63, 1u) << i << "/16";
  }
}

// The kth coefficient of a series, 2^(-Shift (k + 1)) / n! or / n for n = First + 2k: a
// short series' W is 2^Shift times the square of its argument, the long series' z the square.
struct Coefficients {
  const char *Name;
  int First;
  bool Factorial;
  int Shift;
};

void Coefficient(const Coefficients &c, int k, mpfr_ptr y) {
  const long n = c.First + 2 * k;
  if (c.Factorial) {
    mpfr_fac_ui(y, static_cast<unsigned long>(n), MPFR_RNDN);
    mpfr_ui_div(y, 1, y, MPFR_RNDN);
  } else {
    mpfr_set_ui(y, 1, MPFR_RNDN);
    mpfr_div_ui(y, y, static_cast<unsigned long>(n), MPFR_RNDN);
  }
  mpfr_mul_2si(y, y, -c.Shift * (k + 1), MPFR_RNDN);
}

TEST(Soft80Tables, SeriesCoefficients) {
  const struct {
    Coefficients C;
    const soft80::FixedConstant *Table;
    int Count;
  } series[] = {
      {{"sine", 3, true, 0},
       soft80::kSineCoefficients,
       static_cast<int>(std::size(soft80::kSineCoefficients))},
      {{"cosine", 2, true, 0},
       soft80::kCosineCoefficients,
       static_cast<int>(std::size(soft80::kCosineCoefficients))},
      {{"atan", 3, false, 0},
       soft80::kAtanCoefficients,
       static_cast<int>(std::size(soft80::kAtanCoefficients))},
  };
  for (const auto &s : series) {
    for (int k = 0; k < s.Count; ++k) {
      Exact y;
      Coefficient(s.C, k, *y);
      EXPECT_EQ(Hex(Of(s.Table[k])), Hex(Nearest(*y, 128))) << s.C.Name << " " << k;
    }
  }
}

// Each fixed coefficient in 0.128, each word at its own scale, 62 to 64 bits of it kept.
TEST(Soft80Tables, ShortSeriesCoefficients) {
  const struct {
    Coefficients C;
    const soft80::ShortSeries &S;
  } series[] = {
      {{"sine", 3, true, 12}, soft80::kShortSineSeries},
      {{"cosine", 2, true, 12}, soft80::kShortCosineSeries},
      {{"atan", 3, false, 8}, soft80::kShortAtanSeries},
  };
  for (const auto &s : series) {
    for (int k = 0; k < s.S.Fixeds; ++k) {
      Exact y;
      Coefficient(s.C, k, *y);
      EXPECT_EQ(Hex(Of(s.S.Fixed[k])), Hex(Nearest(*y, 128))) << s.C.Name << " " << k;
    }
    for (int j = 0; j < s.S.Words; ++j) {
      Exact y;
      Coefficient(s.C, s.S.Fixeds + j, *y);
      const U128 word = Nearest(*y, s.S.Scale + s.S.Step * j);
      EXPECT_EQ(Hex(s.S.Word[j]), Hex(word)) << s.C.Name << " word " << j;
      EXPECT_GE(s.S.Word[j] >> 61, 1u) << s.C.Name << " word " << j;
    }
  }
}

}  // namespace
