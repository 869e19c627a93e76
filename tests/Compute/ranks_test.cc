// The selected ranks against a sorted copy, for values shaped as samples come (a narrow
// bell, a long tail, ties, a few values repeated) and as they rarely do (a span near the
// largest double, a subnormal span, all alike), sizes on both sides of the in-place
// selection, on one thread and on several.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "Compute/ranks.h"

namespace {

struct ValuesCase {
  const char *what;
  std::function<double(std::mt19937_64 &)> draw;
};

const ValuesCase kShapes[] = {
    {"a narrow bell",
     [](std::mt19937_64 &g) { return 6371.0 + 20.0 * std::normal_distribution<>()(g); }},
    {"a long tail", [](std::mt19937_64 &g) { return 1.0 / std::uniform_real_distribution<>()(g); }},
    {"both signs and ties",
     [](std::mt19937_64 &g) { return std::floor(std::normal_distribution<>()(g) * 8.0); }},
    {"two values",
     [](std::mt19937_64 &g) { return std::bernoulli_distribution(0.3)(g) ? 1.5 : -2.0; }},
    {"all alike", [](std::mt19937_64 &) { return 42.0; }},
    {"both signs near the largest double",
     [](std::mt19937_64 &g) { return DBL_MAX * std::uniform_real_distribution<>(-1.0, 1.0)(g); }},
    {"the largest doubles",
     [](std::mt19937_64 &g) { return DBL_MAX / (1.0 + 0x1p-52 * (g() % 64)); }},
    {"a subnormal span",
     [](std::mt19937_64 &g) {
       return DBL_TRUE_MIN * static_cast<double>(std::uniform_int_distribution<>(0, 40)(g));
     }},
    {"one outlier among a bell",
     [](std::mt19937_64 &g) {
       return std::bernoulli_distribution(1e-5)(g) ? 1e300 : std::normal_distribution<>()(g);
     }},
};

TEST(SelectRanks, TheSortedOrdersValuesForAnyShapeSizeAndThreads) {
  std::mt19937_64 generator(20270103);
  for (const ValuesCase &shape : kShapes)
    for (std::size_t n : {std::size_t{1}, std::size_t{7}, std::size_t{16384}, std::size_t{16385},
                          std::size_t{200003}})
      for (unsigned workers : {1u, 8u}) {
        std::vector<double> values(n);
        for (double &v : values)
          v = shape.draw(generator);
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        // The quantiles' ranks and their neighbours, the ends, a rank twice, out of order.
        std::vector<std::size_t> ranks = {
            n - 1,       0, n / 2, n / 2, (n - 1) * 39 / 40, n / 40, std::min(n - 1, n / 40 + 1),
            n * 84 / 100};
        std::vector<double> found(ranks.size());
        SelectRanks(values, ranks, workers, found.data());
        for (std::size_t i = 0; i < ranks.size(); ++i)
          ASSERT_EQ(found[i], sorted[ranks[i]])
              << shape.what << ", " << n << " values, " << workers << " threads, rank " << ranks[i];
        std::sort(values.begin(), values.end());
        EXPECT_EQ(values, sorted) << shape.what << ": the same values, in another order";
      }
}

}  // namespace
