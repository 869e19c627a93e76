// The radius's spread by sampling: no error gives the radius itself, a small error the
// linear propagation of the computation's own derivatives, and the figures do not depend
// on the number of threads.
#include "Compute/uncertainty.h"
#include "Compute/pass.h"
#include "Compute/radius.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Arith/extended.h"
#include "support/armed.h"

namespace {

const TypedObservation kDefaults = {7.2, 39.5, 39.1, 43.0, 2035.0, 1.13};

class Spread : public Armed {};

double RadiusOf(const TypedObservation &typed) {
  RadiusSolution r = ComputeRadius(typed);
  EXPECT_EQ(r.Reason, NoRadius::None);
  return r.RE;
}

// Every sample is the pass itself, solved in doubles: one value, within the doubles'
// distance of the extended radius, which the pass's own line keeps.
TEST_F(Spread, NoErrorGivesTheRadiusItself) {
  const double radius = RadiusOf(kDefaults);
  RadiusSpread s = SampleRadius(kDefaults, {0.0, 0.0, 3000, 5}, 4);
  EXPECT_NEAR(s.Median, radius, radius * 1e-12);
  EXPECT_EQ(s.Low68, s.Median);
  EXPECT_EQ(s.High68, s.Median);
  EXPECT_EQ(s.Low95, s.Median);
  EXPECT_EQ(s.High95, s.Median);
  EXPECT_EQ(s.Radius, radius);
  EXPECT_EQ(s.Solved, 3000u);
  EXPECT_EQ(s.Unsolved, 0u);
  EXPECT_FALSE(s.HasMainInput);
}

// The sampled standard deviation (half the 68 % interval) against the square root of the
// summed squares of derivative times error, the derivatives by central differences.
TEST_F(Spread, SmallErrorAgreesWithLinearPropagation) {
  struct Case {
    TypedObservation typed;
    double angleError, distancePercent;
  };
  const Case cases[] = {
      {kDefaults, 0.01, 0.1},
      {kDefaults, 0.02, 0.0},  // the angles alone
      {kDefaults, 0.0, 0.5},   // the distance alone
      {{-175.4, 77.28, -157.07, 72.21, 713.4, -21.19}, 0.005, 0.2},
  };
  for (const Case &c : cases) {
    double sum = 0.0, largest = 0.0;
    Field main = Field::Distance;
    for (Field input : kFields) {
      const bool distance = input == Field::Distance;
      double sigma = distance ? c.typed.Distance * c.distancePercent / 100.0 : c.angleError;
      TypedObservation up = c.typed, down = c.typed;
      double h = distance ? 1e-3 : 1e-5;
      FieldValue(up, input) += h;
      FieldValue(down, input) -= h;
      double part = (RadiusOf(up) - RadiusOf(down)) / (2.0 * h) * sigma;
      sum += part * part;
      if (std::fabs(part) > largest)
        largest = std::fabs(part), main = input;
    }
    const double linear = std::sqrt(sum), radius = RadiusOf(c.typed);
    RadiusSpread s = SampleRadius(c.typed, {c.angleError, c.distancePercent, 100000, 3}, 8);
    // The normal's 16 % and 84 % quantiles lie 0.9945 standard deviations from its mean.
    double sampled = (s.High68 - s.Low68) / 2.0 / 0.9945;
    EXPECT_NEAR(sampled / linear, 1.0, 0.03) << c.typed.Distance;
    EXPECT_NEAR((s.High95 - s.Low95) / 2.0 / 1.96 / linear, 1.0, 0.04) << c.typed.Distance;
    EXPECT_NEAR(s.Median, radius, 0.02 * linear) << c.typed.Distance;
    EXPECT_EQ(s.Unsolved, 0u);
    EXPECT_TRUE(s.HasMainInput) << c.typed.Distance;
    EXPECT_EQ(s.MainInput, main) << c.typed.Distance;
    EXPECT_NEAR(s.MainContribution / largest, 1.0, 0.01) << c.typed.Distance;
  }
}

void ExpectSame(const RadiusSpread &a, const RadiusSpread &b, unsigned workers) {
  EXPECT_EQ(a.Median, b.Median) << workers;
  EXPECT_EQ(a.Low68, b.Low68) << workers;
  EXPECT_EQ(a.High68, b.High68) << workers;
  EXPECT_EQ(a.Low95, b.Low95) << workers;
  EXPECT_EQ(a.High95, b.High95) << workers;
  EXPECT_EQ(a.Solved, b.Solved) << workers;
  EXPECT_EQ(a.Unsolved, b.Unsolved) << workers;
  EXPECT_EQ(a.HasMainInput, b.HasMainInput) << workers;
  EXPECT_EQ(a.MainInput, b.MainInput) << workers;
  EXPECT_EQ(a.MainContribution, b.MainContribution) << workers;
  const RadiusHistogram &g = a.Histogram, &h = b.Histogram;
  EXPECT_EQ(g.Drawn, h.Drawn) << workers;
  EXPECT_EQ(g.Step, h.Step) << workers;
  EXPECT_EQ(g.First, h.First) << workers;
  ASSERT_EQ(g.Count, h.Count) << workers;
  EXPECT_EQ(g.Below, h.Below) << workers;
  EXPECT_EQ(g.Above, h.Above) << workers;
  for (int i = 0; i < g.Count; ++i)
    EXPECT_EQ(g.Bins[i], h.Bins[i]) << workers << " bin " << i;
}

// Many samples, drawn and solved in blocks over the cores, their quantiles selected and
// their histogram counted in chunks on the threads: the figures do not depend on the
// number of threads.
TEST_F(Spread, ManySamplesTheSameOnAnyThreads) {
  const UncertaintyOptions options{0.5, 2.0, 300001, 3};
  RadiusSpread one = SampleRadius(kDefaults, options, 1);
  ASSERT_EQ(one.Solved, 300001u);
  EXPECT_LT(one.Low95, one.Low68);
  EXPECT_LT(one.Low68, one.Median);
  EXPECT_LT(one.Median, one.High68);
  EXPECT_LT(one.High68, one.High95);
  // Counted in chunks: every radius once, about 95 % of them within the 95 % interval's
  // bins.
  const RadiusHistogram &h = one.Histogram;
  ASSERT_TRUE(h.Drawn);
  std::uint64_t counted = h.Below + h.Above, inside = 0;
  for (int i = 0; i < h.Count; ++i) {
    counted += h.Bins[i];
    if ((h.First + i) * h.Step >= one.Low95 && (h.First + i + 1) * h.Step <= one.High95)
      inside += h.Bins[i];
  }
  EXPECT_EQ(counted, one.Solved);
  EXPECT_GT(inside, one.Solved * 85 / 100);
  EXPECT_LT(inside, one.Solved * 95 / 100);
  for (unsigned workers : {3u, 15u})
    ExpectSame(one, SampleRadius(kDefaults, options, workers), workers);
}

// Errors so large that some samples have no radius, and a count that leaves the last
// block short.
TEST_F(Spread, TheSameOnOneThreadAndOnMany) {
  const TypedObservation typed = {7.2, 39.5, 39.1, 43.0, 2035.0, 20.0};
  const UncertaintyOptions options{10.0, 5.0, 20001, 17};
  RadiusSpread one = SampleRadius(typed, options, 1);
  EXPECT_GT(one.Unsolved, 1000u);
  EXPECT_GT(one.Solved, 10000u);
  EXPECT_EQ(one.Solved + one.Unsolved, 20001u);
  // The histogram counts every sample with a radius once, and shows the 95 % interval.
  const RadiusHistogram &h = one.Histogram;
  ASSERT_TRUE(h.Drawn);
  std::uint64_t counted = h.Below + h.Above;
  for (int i = 0; i < h.Count; ++i)
    counted += h.Bins[i];
  EXPECT_EQ(counted, one.Solved);
  EXPECT_LE(h.First * h.Step, one.Low95);
  EXPECT_GE((h.First + h.Count) * h.Step, one.High95);
  EXPECT_LT(h.Below + h.Above, one.Solved / 20);
  for (unsigned workers : {2u, 3u, 15u, 64u})
    ExpectSame(one, SampleRadius(typed, options, workers), workers);
  // And the seed matters.
  RadiusSpread other = SampleRadius(typed, {10.0, 5.0, 20001, 18}, 4);
  EXPECT_NE(one.Median, other.Median);
}

// A longer run begins with the samples of a shorter one: the radius of one sample is one
// of the two radii of two samples (their 2.5 % and 97.5 % quantiles give them back).
TEST_F(Spread, SamplesDependOnTheirIndexAlone) {
  RadiusSpread single = SampleRadius(kDefaults, {0.5, 1.0, 1, 9}, 1);
  ASSERT_EQ(single.Solved, 1u);
  EXPECT_NE(single.Median, RadiusOf(kDefaults));
  EXPECT_EQ(single.Low95, single.Median);
  RadiusSpread two = SampleRadius(kDefaults, {0.5, 1.0, 2, 9}, 2);
  ASSERT_EQ(two.Solved, 2u);
  double width = (two.High95 - two.Low95) / 0.95;
  double low = two.Low95 - 0.025 * width, high = two.High95 + 0.025 * width;
  EXPECT_GT(width, 1.0);
  EXPECT_NEAR(std::fmin(std::fabs(single.Median - low), std::fabs(single.Median - high)), 0.0,
              1e-9);
}

}  // namespace

namespace {

// A pass measured with a stick at two instants, and the same without either.
Pass TimedStickPass() {
  Pass pass;
  pass.Typed = {7.2, 0.0, 39.1, 0.0, 2035.0, 0.0};
  pass.How.Altitude = AltitudeBy::Shadow;
  pass.StickHeight = 1.5;
  pass.Shadow1 = 1.82;
  pass.Shadow2 = 1.61;
  pass.How.Sun = SunBy::Instants;
  EXPECT_TRUE(ParseInstant("2027-03-20T11:42", pass.Time1));
  EXPECT_TRUE(ParseInstant("2027-03-20T12:10", pass.Time2));
  return pass;
}

double PassRadius(const Pass &pass) {
  RadiusSolution r = ComputePass(pass).Radius;
  EXPECT_EQ(r.Reason, NoRadius::None);
  return r.RE;
}

// Sizes by name that equal the first form's give its figures, sample for sample.
TEST_F(Spread, NamedSizesEqualToTheFirstFormGiveItsFigures) {
  UncertaintyOptions first{0.3, 2.0, 4000, 11};
  UncertaintyOptions named{0.0, 2.0, 4000, 11};
  named.Named = true;
  named.AzimuthError = named.AltitudeError = named.DeclinationError = 0.3;
  named.TimeError = 60.0;  // no instants: nothing to move
  ExpectSame(SampleRadius(kDefaults, first, 3), SampleRadius(kDefaults, named, 5), 5);
}

// Each named size moves its own input: the sampled spread against the linear propagation
// of the pass's derivatives, the shadows by a percent of their lengths, the instants in
// seconds, the declination of the instants by the ephemeris' own error.
TEST_F(Spread, NamedSizesAgreeWithLinearPropagation) {
  const Pass pass = TimedStickPass();
  UncertaintyOptions u{0.0, 0.5, 100000, 7};
  u.Named = true;
  u.AzimuthError = 0.05;
  u.ShadowPercent = 0.5;
  u.TimeError = 20.0;
  struct Move {
    double Pass::*shadow;
    double TypedObservation::*field;
    Instant Pass::*time;
    double sigma, step;
  };
  const double days = 1.0 / 86400.0;
  const Move moves[] = {
      {nullptr, &TypedObservation::Azimuth1, nullptr, 0.05, 1e-4},
      {nullptr, &TypedObservation::Azimuth2, nullptr, 0.05, 1e-4},
      {&Pass::Shadow1, nullptr, nullptr, 0.005 * pass.Shadow1, 1e-6},
      {&Pass::Shadow2, nullptr, nullptr, 0.005 * pass.Shadow2, 1e-6},
      {nullptr, &TypedObservation::Distance, nullptr, 0.005 * 2035.0, 1e-3},
      {nullptr, nullptr, &Pass::Time1, 20.0 * days, 0.1 * days},
      {nullptr, nullptr, &Pass::Time2, 20.0 * days, 0.1 * days},
      {nullptr, nullptr, nullptr, kEphemerisDeclinationError, 1e-5},  // the ephemeris
  };
  double sum = 0.0;
  for (const Move &m : moves) {
    Pass up = pass, down = pass;
    if (m.shadow)
      up.*m.shadow += m.step, down.*m.shadow -= m.step;
    else if (m.field)
      up.Typed.*m.field += m.step, down.Typed.*m.field -= m.step;
    else if (m.time)
      (up.*m.time).JulianDayUtc += m.step, (down.*m.time).JulianDayUtc -= m.step;
    else
      up.EphemerisOffset += m.step, down.EphemerisOffset -= m.step;
    double part = (PassRadius(up) - PassRadius(down)) / (2.0 * m.step) * m.sigma;
    sum += part * part;
  }
  const double linear = std::sqrt(sum);
  RadiusSpread s = SampleRadius(pass, u, 8);
  EXPECT_NEAR((s.High68 - s.Low68) / 2.0 / 0.9945 / linear, 1.0, 0.03);
  EXPECT_TRUE(s.HasRadius);
  EXPECT_EQ(s.Radius, PassRadius(pass));
  EXPECT_EQ(s.Size[static_cast<int>(SampledInput::Altitude1)], 0.5);
  EXPECT_EQ(s.Size[static_cast<int>(SampledInput::Time2)], 20.0);
  EXPECT_EQ(s.Size[static_cast<int>(SampledInput::Declination)], kEphemerisDeclinationError);
  EXPECT_GT(s.Contribution[static_cast<int>(SampledInput::Time1)], 0.0);
  EXPECT_GT(s.Contribution[static_cast<int>(SampledInput::Altitude2)], 0.0);
  for (unsigned workers : {1u, 3u})
    ExpectSame(s, SampleRadius(pass, u, workers), workers);
}

}  // namespace
