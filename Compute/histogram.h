// Radii counted in bins of one width, for the pictures, and the quantile of sorted radii.
// Double arithmetic only, the same on every build.
#pragma once

#include <cstdint>
#include <span>

inline constexpr int kMostBins = 48;
inline constexpr int kBinsAcross = 40;

struct RadiusHistogram {
  bool Drawn;
  double Step;   // km
  double First;  // a whole number: the first bin's lower edge over Step
  int Count;     // bins, 1 to kMostBins
  int Decimals;
  std::uint64_t Below, Above;
  std::uint64_t Bins[kMostBins];
};

// Bins that cover [low, high] (km): at most kMostBins of them, their width Step 1, 2 or 5
// times a power of ten, at least low/high's magnitude times 2^-40 (so the edges stay
// distinct doubles) and at least (high - low) / across (1 to kBinsAcross); bin i holds the
// radii r with floor(r / Step) = First + i, its edges (First + i) * Step and the next.
// Below and Above count the radii beyond the bins; bins, Below and Above add up to the
// number of radii. A range of no width is widened by 2^-8 of its magnitude either side (to
// -1 .. 1 at 0). Drawn is false, and nothing is counted, where low or high is not finite
// or low > high, or where the last bin's upper edge would lie beyond the doubles.
// Decimals is the number of places that write every edge exactly (0 for a Step of 1 or
// more).
RadiusHistogram BinRadii(std::span<const double> radii, double low, double high,
                         int across = kBinsAcross);
// The bins across for n values by Rice's rule, 2 n^(1/3) rounded up, from 5 to
// kBinsAcross: a few values get a few wide bins, each holding some of them.
int BinsForCount(std::uint64_t n);
// The q-quantile (q in [0, 1]) of ascending values, at least one, interpolated between the
// two nearest ranks as SampleRadius's quantiles are.
double SortedQuantile(std::span<const double> sorted, double q);
