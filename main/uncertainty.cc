#include "main/uncertainty.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "Runtime/parallel.h"
#include "Runtime/x87.h"

namespace {

// Samples come in blocks of this many, each block from a stream of its own: the figures
// depend on the seed and the samples alone, never on how the blocks meet the threads.
constexpr std::uint64_t kBlock = 1024;

// Normal deviates by Marsaglia's polar method from a block's std::mt19937_64, seeded
// through std::seed_seq with the seed and the block's number (both fixed to the bit by
// the standard, unlike the library's distributions). The logarithm and the square root
// are the processor's, so both builds draw the same numbers.
struct NormalSource {
  std::mt19937_64 bits;
  double spare = 0.0;
  bool hasSpare = false;
};

std::mt19937_64 BlockBits(std::uint64_t seed, std::uint64_t block) {
  std::seed_seq seeds{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32),
                      static_cast<std::uint32_t>(block), static_cast<std::uint32_t>(block >> 32)};
  return std::mt19937_64(seeds);
}

// In [-1, 1), exact.
double Uniform(std::mt19937_64 &bits) { return static_cast<double>(bits() >> 11) * 0x1p-52 - 1.0; }

double Normal(NormalSource &source) {
  if (source.hasSpare) {
    source.hasSpare = false;
    return source.spare;
  }
  double u, v, s;
  do {
    u = Uniform(source.bits);
    v = Uniform(source.bits);
    s = u * u + v * v;
  } while (s >= 1.0 || s == 0.0);
  long double factor = X87Sqrt(-2.0L * X87Ln(s) / s);
  source.spare = (double)(v * factor);
  source.hasSpare = true;
  return (double)(u * factor);
}

double &Field(Observation &o, int input) {
  double *fields[] = {&o.Azimuth1, &o.Altitude1, &o.Azimuth2,
                      &o.Altitude2, &o.Distance, &o.Declination};
  return *fields[input];
}

bool RadiusOf(const Observation &typed, double &radius) {
  RadiusSolution r = ComputeRadius(ObservationInRadians(typed));
  radius = r.RE;
  return r.Reason == NoRadius::None;
}

// The q-quantile of values, interpolated between the two nearest ranks. The elements from
// `from` on are the ones not below the last quantile found; quantiles come in increasing q.
double Quantile(std::vector<double> &values, std::size_t &from, double q) {
  double position = q * static_cast<double>(values.size() - 1);
  auto rank = static_cast<std::size_t>(position);
  auto at = values.begin() + static_cast<std::ptrdiff_t>(rank);
  std::nth_element(values.begin() + static_cast<std::ptrdiff_t>(from), at, values.end());
  from = rank;
  double low = *at;
  if (rank + 1 >= values.size())
    return low;
  double high = *std::min_element(at + 1, values.end());
  return low + (high - low) * (position - static_cast<double>(rank));
}

}  // namespace

RadiusSpread SampleRadius(const Observation &typed, const UncertaintyOptions &options,
                          unsigned workers) {
  double sigma[6];
  for (int input = 0; input < 6; ++input)
    sigma[input] = options.AngleError;
  sigma[4] = std::fabs(typed.Distance) * options.DistancePercent / 100.0;

  const std::uint64_t n = options.Samples;
  const std::uint64_t blocks = (n + kBlock - 1) / kBlock;
  std::vector<double> radii(n);
  std::vector<std::uint64_t> solved(blocks);
  ParallelFor(blocks, workers, [&](std::size_t block) {
    NormalSource normal{BlockBits(options.Seed, block)};
    std::uint64_t first = block * kBlock, end = std::min(n, first + kBlock), count = 0;
    for (std::uint64_t i = first; i < end; ++i) {
      Observation sample = typed;
      for (int input = 0; input < 6; ++input) {
        double deviate = Normal(normal);
        if (sigma[input] > 0.0)
          Field(sample, input) += sigma[input] * deviate;
      }
      if (RadiusOf(sample, radii[first + count]))
        ++count;
    }
    solved[block] = count;
  });

  RadiusSpread spread{};
  std::uint64_t kept = 0;
  for (std::uint64_t block = 0; block < blocks; ++block) {
    std::copy_n(radii.begin() + static_cast<std::ptrdiff_t>(block * kBlock), solved[block],
                radii.begin() + static_cast<std::ptrdiff_t>(kept));
    kept += solved[block];
  }
  radii.resize(kept);
  spread.Solved = kept;
  spread.Unsolved = n - kept;
  if (kept > 0) {
    std::size_t from = 0;
    spread.Low95 = Quantile(radii, from, 0.025);
    spread.Low68 = Quantile(radii, from, 0.16);
    spread.Median = Quantile(radii, from, 0.5);
    spread.High68 = Quantile(radii, from, 0.84);
    spread.High95 = Quantile(radii, from, 0.975);
  }

  // Each input alone moved by its standard deviation either way: half the change of the
  // radius, or the change on the one side that has a radius.
  spread.MainInput = -1;
  double base = 0.0;
  bool hasBase = RadiusOf(typed, base);
  for (int input = 0; input < 6; ++input) {
    if (!(sigma[input] > 0.0))
      continue;
    Observation up = typed, down = typed;
    Field(up, input) += sigma[input];
    Field(down, input) -= sigma[input];
    double high, low, change = 0.0;
    bool hasHigh = RadiusOf(up, high), hasLow = RadiusOf(down, low);
    if (hasHigh && hasLow)
      change = std::fabs(high - low) / 2.0;
    else if (hasBase && (hasHigh || hasLow))
      change = std::fabs((hasHigh ? high : low) - base);
    if (change > spread.MainContribution) {
      spread.MainContribution = change;
      spread.MainInput = input;
    }
  }
  return spread;
}
