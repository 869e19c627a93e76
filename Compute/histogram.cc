#include "Compute/histogram.h"

#include <cmath>

namespace {

// floor x, exact, without libm (whose static floor picks its code through a symbol private
// to the static libc): from 2^52 on every double is whole, and an infinity or NaN stays.
double Floor(double x) {
  if (!(std::fabs(x) < 0x1p52))
    return x;
  double whole = static_cast<double>(static_cast<std::int64_t>(x));
  return whole > x ? whole - 1.0 : whole;
}

}  // namespace

/* BinRadii: the width first, then the bins' place, then the count.
 *
 * raw = max((high - low) / across, max(|low|, |high|) * 2^-40); the power of ten p with
 * p <= raw < 10 p comes from 1 by multiplying or dividing by 10 (each step rounded, the
 * same on every build), and Step is the least of p, 2p, 5p, 10p not below raw. raw under
 * 2^-1000 (so p stays a normal double) or beyond the doubles draws nothing, and so does
 * an upper edge of the last bin beyond them. The bins run from floor(low / Step) to
 * floor(high / Step): high - low <= across Step, so with the quotients' rounding there
 * are at most across + 3 of them.
 */
RadiusHistogram BinRadii(std::span<const double> radii, double low, double high, int across) {
  RadiusHistogram h{};
  if (across < 1 || across > kBinsAcross || !std::isfinite(low) || !std::isfinite(high) ||
      !(low <= high))
    return h;
  if (low == high) {
    double magnitude = std::fabs(low);
    low = magnitude > 0.0 ? low - magnitude * 0x1p-8 : -1.0;
    high = magnitude > 0.0 ? high + magnitude * 0x1p-8 : 1.0;
  }
  double raw = (high - low) / static_cast<double>(across);
  double least = (std::fabs(low) > std::fabs(high) ? std::fabs(low) : std::fabs(high)) * 0x1p-40;
  if (raw < least)
    raw = least;
  if (!(raw >= 0x1p-1000) || !std::isfinite(raw))
    return h;
  double p = 1.0;
  int decimals = 0;
  while (p * 10.0 <= raw)
    p *= 10.0;
  while (p > raw) {
    p /= 10.0;
    ++decimals;
  }
  double step = p;
  if (step < raw)
    step = 2.0 * p;
  if (step < raw)
    step = 5.0 * p;
  if (step < raw) {
    step = 10.0 * p;
    if (decimals > 0)
      --decimals;
  }
  // The last bin's upper edge must be a double too: a range up to near the largest one
  // can round its bins up past it.
  double first = Floor(low / step), last = Floor(high / step);
  if (!(last - first < kMostBins) || !std::isfinite((last + 1.0) * step))
    return h;
  h.Drawn = true;
  h.Step = step;
  h.First = first;
  h.Count = static_cast<int>(last - first) + 1;
  h.Decimals = decimals;
  for (double r : radii) {
    double bin = Floor(r / step) - first;
    if (bin < 0.0)
      ++h.Below;
    else if (bin >= h.Count)
      ++h.Above;
    else
      ++h.Bins[static_cast<int>(bin)];
  }
  return h;
}

double SortedQuantile(std::span<const double> sorted, double q) {
  double position = q * static_cast<double>(sorted.size() - 1);
  auto r = static_cast<std::size_t>(position);
  double low = sorted[r], fraction = position - static_cast<double>(r);
  if (fraction == 0.0 || r + 1 >= sorted.size())
    return low;
  return low + (sorted[r + 1] - low) * fraction;
}

// The least k with k^3 >= 8 n, counted up: no cube root of libm's.
int BinsForCount(std::uint64_t n) {
  if (n >= 8000)  // 40^3 = 8 * 8000
    return kBinsAcross;
  int k = 5;
  while (k < kBinsAcross && static_cast<std::uint64_t>(k) * k * k < 8 * n)
    ++k;
  return k;
}
