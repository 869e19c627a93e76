// Radii in bins: every radius counted once, in the bin whose edges hold it; widths of 1, 2
// or 5 times a power of ten that cover the range asked for in at most kMostBins; and the
// quantiles of sorted values.
#include "Compute/histogram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "support/armed.h"

namespace {

class Histogram : public Armed {};

// m times a power of ten, m 1, 2 or 5: the step's mantissa read back from its text.
bool NiceWidth(double step) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6e", step);
  return text[1] == '.' && std::string(text + 2, 6) == "000000" &&
         (text[0] == '1' || text[0] == '2' || text[0] == '5');
}

TEST_F(Histogram, EveryRadiusInTheBinThatHoldsIt) {
  struct Case {
    double low, high;
    std::vector<double> radii;
  };
  const Case cases[] = {
      {6240.0, 6530.0, {6240.0, 6385.4, 6530.0, 6239.9, 6530.1, 6400.0, 6300.0, 1e300, -5.0}},
      {6385.4, 6385.4, {6385.4, 6385.4, 6385.3}},       // no width: widened about the value
      {0.0, 0.0, {0.0, -0.0, 0.5, -2.0}},               // no width at 0
      {-7000.0, -6000.0, {-6500.0, -7000.0, -6000.0}},  // a negative distance
      {1e-9, 3e-9, {2e-9, 1e-9, 3e-9}},
      {6385.0, 6385.0 + 1e-9, {6385.0, 6385.0000000005}},  // narrower than 2^-40 of it
      {1e300, 1.5e300, {1.2e300, 1e308}},
  };
  for (const Case &c : cases) {
    RadiusHistogram h = BinRadii(c.radii, c.low, c.high);
    ASSERT_TRUE(h.Drawn) << c.low;
    EXPECT_TRUE(NiceWidth(h.Step)) << c.low << " step " << h.Step;
    EXPECT_GE(h.Count, 1);
    EXPECT_LE(h.Count, kMostBins);
    EXPECT_EQ(h.First, std::floor(h.First));
    const double first = h.First * h.Step, end = (h.First + h.Count) * h.Step;
    EXPECT_LE(first, c.low) << c.low;
    EXPECT_GE(end, c.high) << c.low;
    EXPECT_GE(h.Step * 40.0, (c.high - c.low) * (1.0 - 1e-12)) << c.low;
    EXPECT_GE(h.Step, std::fmax(std::fabs(c.low), std::fabs(c.high)) * 0x1p-40) << c.low;
    // Counted afresh from the edges: the bin that holds each radius, or beyond.
    std::vector<std::uint64_t> bins(static_cast<std::size_t>(h.Count));
    std::uint64_t below = 0, above = 0;
    for (double r : c.radii) {
      if (r < first) {
        ++below;
        continue;
      }
      int i = 0;
      while (i < h.Count && !(r < (h.First + i + 1) * h.Step))
        ++i;
      if (i == h.Count)
        ++above;
      else
        ++bins[static_cast<std::size_t>(i)];
    }
    EXPECT_EQ(h.Below, below) << c.low;
    EXPECT_EQ(h.Above, above) << c.low;
    for (int i = 0; i < h.Count; ++i)
      EXPECT_EQ(h.Bins[i], bins[static_cast<std::size_t>(i)]) << c.low << " bin " << i;
    // Enough places to write each edge as it is.
    double scaled = h.Step * std::pow(10.0, h.Decimals);
    EXPECT_NEAR(scaled, std::round(scaled), 1e-6 * scaled) << c.low;
    EXPECT_TRUE(h.Decimals == 0 || h.Step < 1.0) << c.low;
  }
}

TEST_F(Histogram, NothingDrawnWithoutAFiniteRange) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  const double radii[] = {6385.4};
  const double ranges[][2] = {{-inf, 6400.0},
                              {6300.0, inf},
                              {nan, 6400.0},
                              {6400.0, 6300.0},
                              {-1.7e308, 1.7e308},
                              // bins that would end beyond the largest double
                              {1e-300, 1.7976931315198606e308},
                              {0.0, std::numeric_limits<double>::max()}};
  for (const auto &range : ranges) {
    RadiusHistogram h = BinRadii(radii, range[0], range[1]);
    EXPECT_FALSE(h.Drawn) << range[0] << " " << range[1];
    EXPECT_EQ(h.Below + h.Above + h.Bins[0], 0u);
  }
}

TEST_F(Histogram, QuantilesBetweenNeighbouringRanks) {
  const double values[] = {1.0, 2.0, 4.0, 8.0, 16.0};
  struct Case {
    double q, expected;
  };
  const Case cases[] = {{0.0, 1.0},   {0.25, 2.0}, {0.5, 4.0},
                        {0.625, 6.0}, {0.9, 12.8}, {1.0, 16.0}};
  for (const Case &c : cases)
    EXPECT_DOUBLE_EQ(SortedQuantile(values, c.q), c.expected) << c.q;
  const double one[] = {6385.4};
  EXPECT_EQ(SortedQuantile(one, 0.25), 6385.4);
}

}  // namespace
