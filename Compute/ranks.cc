/* SelectRanks: a bucket selection. The least and the greatest value span kBuckets
 * buckets of equal width; bucket(x) = floor((x - least) * (kBuckets / span)) is
 * monotone in x (a rounded difference and a rounded product by a positive factor never
 * reverse an order), so every value of a bucket lies at or below every value of the
 * buckets above it, and the counts below a bucket give the ranks within it. Three passes
 * over chunks of the values on the threads (least and greatest, counts, the values of the
 * buckets that hold a rank asked for, each chunk into a range of its own), then the same
 * selection within each such bucket, which holds fewer values than the whole (the least
 * and the greatest value fall into different buckets); few enough are selected in place
 * by nth_element. Each step is exact, so the values found are those of the sorted order
 * whatever the threads. A span or a factor that is not finite (values near the largest
 * double of both signs, a subnormal span) sends the values to nth_element whole.
 */
#include "Compute/ranks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

#include "Runtime/parallel.h"

namespace {

constexpr std::size_t kBuckets = 4096;
constexpr std::size_t kChunk = std::size_t{1} << 16;  // the values a task takes
constexpr std::size_t kInPlace = std::size_t{1} << 14;

// The ranks in place by nth_element, each within what the ones below it left.
void SelectInPlace(std::span<double> values, std::span<const std::size_t> ranks, double *out) {
  std::vector<std::size_t> order(ranks.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return ranks[a] < ranks[b]; });
  std::size_t from = 0;
  for (std::size_t i : order) {
    const std::size_t r = ranks[i];
    if (r >= from) {
      std::nth_element(values.begin() + static_cast<std::ptrdiff_t>(from),
                       values.begin() + static_cast<std::ptrdiff_t>(r), values.end());
      from = r + 1;
    }
    out[i] = values[r];
  }
}

struct Scale {
  double Least, Factor;
  std::size_t Bucket(double x) const {
    const double position = (x - Least) * Factor;
    return position < static_cast<double>(kBuckets) ? static_cast<std::size_t>(position)
                                                    : kBuckets - 1;
  }
};

}  // namespace

void SelectRanks(std::span<double> values, std::span<const std::size_t> ranks, unsigned workers,
                 double *out) {
  const std::size_t n = values.size();
  if (n <= kInPlace)
    return SelectInPlace(values, ranks, out);
  const std::size_t chunks = (n + kChunk - 1) / kChunk;
  auto chunkOf = [&](std::size_t chunk) {
    const std::size_t first = chunk * kChunk;
    return values.subspan(first, std::min(kChunk, n - first));
  };

  std::vector<double> least(chunks), greatest(chunks);
  ParallelFor(chunks, workers, [&](std::size_t chunk) {
    const std::span<const double> part = chunkOf(chunk);
    const auto [low, high] = std::minmax_element(part.begin(), part.end());
    least[chunk] = *low;
    greatest[chunk] = *high;
  });
  const double low = *std::min_element(least.begin(), least.end());
  const double high = *std::max_element(greatest.begin(), greatest.end());
  if (low == high) {
    std::fill_n(out, ranks.size(), low);
    return;
  }
  const Scale scale{low, static_cast<double>(kBuckets) / (high - low)};
  if (!std::isfinite(high - low) || !std::isfinite(scale.Factor))
    return SelectInPlace(values, ranks, out);

  // counts[chunk * kBuckets + bucket]; then below[bucket], the values in the buckets under it.
  std::vector<std::uint32_t> counts(chunks * kBuckets);
  ParallelFor(chunks, workers, [&](std::size_t chunk) {
    std::uint32_t *count = &counts[chunk * kBuckets];
    for (double x : chunkOf(chunk))
      ++count[scale.Bucket(x)];
  });
  std::vector<std::size_t> below(kBuckets + 1, 0);
  for (std::size_t bucket = 0; bucket < kBuckets; ++bucket) {
    std::size_t total = 0;
    for (std::size_t chunk = 0; chunk < chunks; ++chunk)
      total += counts[chunk * kBuckets + bucket];
    below[bucket + 1] = below[bucket] + total;
  }

  // The buckets that hold a rank, each with its values gathered: slot[bucket] is its place
  // in held, or -1; each chunk writes from its own start within the bucket's values.
  std::vector<int> slot(kBuckets, -1);
  std::vector<std::size_t> held;
  std::vector<std::size_t> rankBucket(ranks.size());
  for (std::size_t i = 0; i < ranks.size(); ++i) {
    const std::size_t bucket =
        static_cast<std::size_t>(std::upper_bound(below.begin(), below.end(), ranks[i]) -
                                 below.begin()) -
        1;
    rankBucket[i] = bucket;
    if (slot[bucket] < 0) {
      slot[bucket] = static_cast<int>(held.size());
      held.push_back(bucket);
    }
  }
  std::vector<std::vector<double>> gathered(held.size());
  std::vector<std::size_t> start(held.size() * chunks);
  for (std::size_t s = 0; s < held.size(); ++s) {
    gathered[s].resize(below[held[s] + 1] - below[held[s]]);
    std::size_t at = 0;
    for (std::size_t chunk = 0; chunk < chunks; ++chunk) {
      start[s * chunks + chunk] = at;
      at += counts[chunk * kBuckets + held[s]];
    }
  }
  ParallelFor(chunks, workers, [&](std::size_t chunk) {
    std::vector<std::size_t> at(held.size());
    for (std::size_t s = 0; s < held.size(); ++s)
      at[s] = start[s * chunks + chunk];
    for (double x : chunkOf(chunk))
      if (const int s = slot[scale.Bucket(x)]; s >= 0)
        gathered[s][at[s]++] = x;
  });

  for (std::size_t s = 0; s < held.size(); ++s) {
    std::vector<std::size_t> within, asked;
    for (std::size_t i = 0; i < ranks.size(); ++i)
      if (rankBucket[i] == held[s]) {
        within.push_back(ranks[i] - below[held[s]]);
        asked.push_back(i);
      }
    std::vector<double> found(within.size());
    SelectRanks(gathered[s], within, workers, found.data());
    for (std::size_t k = 0; k < asked.size(); ++k)
      out[asked[k]] = found[k];
  }
}
