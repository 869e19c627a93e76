// The sampling's kernels (Mathe/lanes.h) against MPFR's correctly rounded values: within
// 2 ulp of the true value for the angles the computation takes (|x| up to some pi) and
// for every argument of the arctangent, arcsine and arccosine; 2.5 ulp for sines and
// cosines up to 1e6; and each of four lanes the one-lane code's bits.
#include "Mathe/lanes.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

enum class Kernel { Sin, Cos, Atan, Asin, Acos };

template <int N>
Lanes<N> Apply(Kernel kernel, Lanes<N> v) {
  Lanes<N> s = {}, c = {}, r = {};
  switch (kernel) {
    case Kernel::Sin: LaneSinCos<N>(v, r, c); break;
    case Kernel::Cos: LaneSinCos<N>(v, s, r); break;
    case Kernel::Atan: r = LaneAtan<N>(v); break;
    case Kernel::Asin: r = LaneAsin<N>(v); break;
    case Kernel::Acos: r = LaneAcos<N>(v); break;
  }
  return r;
}

// x in the given lane of four, the others other arguments.
double Lane(Kernel kernel, double x, int lane) {
  Lanes<4> v = {x * 0.5, x * 0.25, x, -x};
  v[lane] = x;
  return Apply<4>(kernel, v)[lane];
}

double One(Kernel kernel, double x) { return Apply<1>(kernel, Lanes<1>{x})[0]; }

// The error of y against the true value at x, in ulp of that value.
double UlpError(Kernel kernel, double x, double y) {
  mpfr_t a, b;
  mpfr_inits2(200, a, b, static_cast<mpfr_ptr>(nullptr));
  mpfr_set_d(a, x, MPFR_RNDN);
  switch (kernel) {
    case Kernel::Sin: mpfr_sin(b, a, MPFR_RNDN); break;
    case Kernel::Cos: mpfr_cos(b, a, MPFR_RNDN); break;
    case Kernel::Atan: mpfr_atan(b, a, MPFR_RNDN); break;
    case Kernel::Asin: mpfr_asin(b, a, MPFR_RNDN); break;
    case Kernel::Acos: mpfr_acos(b, a, MPFR_RNDN); break;
  }
  double exact = mpfr_get_d(b, MPFR_RNDN);
  int exponent;
  std::frexp(exact == 0.0 ? 0x1p-1022 : exact, &exponent);
  double ulp = std::ldexp(1.0, exponent - 53);
  mpfr_sub_d(b, b, y, MPFR_RNDN);
  double error = std::fabs(mpfr_get_d(b, MPFR_RNDN)) / ulp;
  mpfr_clears(a, b, static_cast<mpfr_ptr>(nullptr));
  return error;
}

struct Range {
  Kernel kernel;
  double low, high;
  double ulp;  // the error allowed
};

TEST(Lanes, WithinTheirErrorAndTheSameInEveryLane) {
  const Range ranges[] = {
      {Kernel::Sin, -10.0, 10.0, 2.0}, {Kernel::Sin, -1e6, 1e6, 2.5},
      {Kernel::Cos, -10.0, 10.0, 2.0}, {Kernel::Cos, -1e6, 1e6, 2.5},
      {Kernel::Atan, -4.0, 4.0, 2.0},  {Kernel::Atan, -1e8, 1e8, 2.0},
      {Kernel::Asin, -1.0, 1.0, 2.0},  {Kernel::Acos, -1.0, 1.0, 2.0},
  };
  std::uint64_t state = 0x9e3779b97f4a7c15u;
  for (const Range &range : ranges) {
    double worst = 0.0;
    for (int i = 0; i < 100000; ++i) {
      state = state * 6364136223846793005u + 1442695040888963407u;
      double x = range.low + (range.high - range.low) * static_cast<double>(state >> 11) * 0x1p-53;
      double y = One(range.kernel, x);
      for (int lane = 0; lane < 4; ++lane) {
        double z = Lane(range.kernel, x, lane);
        ASSERT_EQ(std::memcmp(&y, &z, sizeof y), 0) << x << " lane " << lane;
      }
      double error = UlpError(range.kernel, x, y);
      worst = error > worst ? error : worst;
    }
    EXPECT_LE(worst, range.ulp) << "kernel " << static_cast<int>(range.kernel) << " on ["
                                << range.low << ", " << range.high << "]";
  }
}

TEST(Lanes, SpecialArguments) {
  EXPECT_EQ(One(Kernel::Sin, 0.0), 0.0);
  EXPECT_EQ(One(Kernel::Cos, 0.0), 1.0);
  EXPECT_EQ(One(Kernel::Atan, INFINITY), 0x1.921fb54442d18p0);
  EXPECT_EQ(One(Kernel::Atan, -INFINITY), -0x1.921fb54442d18p0);
  EXPECT_EQ(One(Kernel::Asin, 1.0), 0x1.921fb54442d18p0);
  EXPECT_EQ(One(Kernel::Acos, -1.0), 0x1.921fb54442d18p1);
  EXPECT_EQ(One(Kernel::Acos, 1.0), 0.0);
  EXPECT_TRUE(std::isnan(One(Kernel::Asin, 1.5)));
  EXPECT_TRUE(std::isnan(One(Kernel::Sin, NAN)));
}

}  // namespace
