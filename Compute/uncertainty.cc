#include "Compute/uncertainty.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <vector>

#include "Compute/radius.h"
#include "Compute/ranks.h"
#include "Compute/sampleradius.h"
#include "Mathe/lanes.h"
#include "Runtime/parallel.h"

namespace {

// Samples come in blocks of this many, each block from a stream of its own: the figures
// depend on the seed and the samples alone, never on how the blocks meet the threads.
constexpr std::uint64_t kBlock = 256;

// ln x for x in (0, 1], normal, in plain double arithmetic (each C library's log has
// bits of its own, and the processor's fyl2x is slow): x = m 2^e, m in [sqrt 1/2, sqrt 2),
// ln m = 2 atanh s with s = (m - 1) / (m + 1), |s| < 0.172, by the series to s^17, within
// 1e-15 of ln m; each lane alike. It only shapes the samples' noise.
template <int N>
Lanes<N> SampleLn(Lanes<N> x) {
  const LaneMask<N> bits = (LaneMask<N>)x;
  LaneMask<N> exponent = ((bits >> 52) & 0x7ff) - 1022;
  Lanes<N> m = (Lanes<N>)((bits & 0x000fffffffffffff) | 0x3fe0000000000000);
  const LaneMask<N> low = (LaneMask<N>)(m < 0x1.6a09e667f3bcdp-1);
  m = Select<N>(low, m * 2.0, m);
  exponent += low;  // all bits set: -1
  const Lanes<N> s = (m - 1.0) / (m + 1.0), s2 = s * s;
  Lanes<N> series = Broadcast<N>(1.0 / 17.0);
  for (int k = 15; k >= 1; k -= 2)
    series = series * s2 + 1.0 / k;
  return __builtin_convertvector(exponent, Lanes<N>) * 0x1.62e42fefa39efp-1 + 2.0 * s * series;
}

// Normal deviates by Marsaglia's polar method from uniform bits of SplitMix64 (Steele,
// Lea and Flood, "Fast splittable pseudorandom number generators", OOPSLA 2014: a
// Weyl sequence of step kGamma through a bijective mix). Block b's stream starts 2^32
// steps after block b - 1's, so no two blocks share a number; the seed, mixed, is the
// start of block 0. Everything is integer or correctly rounded double arithmetic, so
// every build draws the same numbers (the C++ library's distributions are not fixed).
constexpr std::uint64_t kGamma = 0x9e3779b97f4a7c15u;

std::uint64_t Mix(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
  return z ^ (z >> 31);
}

struct NormalSource {
  std::uint64_t state;
  double spare = 0.0;
  bool hasSpare = false;
};

NormalSource BlockSource(std::uint64_t seed, std::uint64_t block) {
  return {Mix(seed) + (block << 32) * kGamma};
}

// In [-1, 1), exact.
double Uniform(NormalSource &source) {
  source.state += kGamma;
  return static_cast<double>(Mix(source.state) >> 11) * 0x1p-52 - 1.0;
}

double Normal(NormalSource &source) {
  if (source.hasSpare) {
    source.hasSpare = false;
    return source.spare;
  }
  double u, v, s;
  do {
    u = Uniform(source);
    v = Uniform(source);
    s = u * u + v * v;
  } while (s >= 1.0 || s == 0.0);
  double factor = std::sqrt(-2.0 * SampleLn<1>(Lanes<1>{s})[0] / s);
  source.spare = v * factor;
  source.hasSpare = true;
  return u * factor;
}

// The next count deviates of a source that holds no spare, as Normal gives them one by
// one: the pairs drawn first, then their logarithms and square roots four at once.
void Normals(NormalSource &source, double *out, std::size_t count) {
  constexpr int kLanes = 4;
  std::size_t done = 0;
  while (done < count) {
    double u[kLanes], v[kLanes], s[kLanes];
    int pairs = 0;
    for (; pairs < kLanes && done + 2 * pairs < count; ++pairs) {
      do {
        u[pairs] = Uniform(source);
        v[pairs] = Uniform(source);
        s[pairs] = u[pairs] * u[pairs] + v[pairs] * v[pairs];
      } while (s[pairs] >= 1.0 || s[pairs] == 0.0);
    }
    for (int lane = pairs; lane < kLanes; ++lane)
      s[lane] = 0.5;
    Lanes<kLanes> sums;
    __builtin_memcpy(&sums, s, sizeof sums);
    const Lanes<kLanes> factor = LaneSqrt<kLanes>(-2.0 * SampleLn<kLanes>(sums) / sums);
    for (int pair = 0; pair < pairs; ++pair) {
      out[done++] = u[pair] * factor[pair];
      if (done < count)
        out[done++] = v[pair] * factor[pair];
    }
  }
}

bool RadiusOf(const Pass &pass, double &radius) {
  RadiusSolution r = ComputePass(pass).Radius;
  radius = r.RE;
  return r.Reason == NoRadius::None;
}

// The standard deviation of each input, in the unit Move takes.
void Sizes(const Pass &pass, const UncertaintyOptions &u, double size[kSampledInputCount]) {
  auto at = [size](SampledInput input) -> double & { return size[static_cast<int>(input)]; };
  at(SampledInput::Azimuth1) = at(SampledInput::Azimuth2) = u.Named ? u.AzimuthError : u.AngleError;
  double &altitude1 = at(SampledInput::Altitude1), &altitude2 = at(SampledInput::Altitude2);
  switch (pass.How.Altitude) {
    case AltitudeBy::Altitude:
      altitude1 = altitude2 = u.Named ? u.AltitudeError : u.AngleError;
      break;
    case AltitudeBy::Shadow: altitude1 = altitude2 = u.Named ? u.ShadowPercent : 0.0; break;
  }
  at(SampledInput::Distance) = std::fabs(pass.Typed.Distance) * (u.DistancePercent / 100.0);
  double &declination = at(SampledInput::Declination);
  double &time1 = at(SampledInput::Time1), &time2 = at(SampledInput::Time2);
  switch (pass.How.Sun) {
    case SunBy::Declination:
      declination = u.Named ? u.DeclinationError : u.AngleError;
      time1 = time2 = 0.0;
      break;
    case SunBy::Instants:
      declination = kEphemerisDeclinationError;
      time1 = time2 = u.TimeError;
      break;
  }
}

// One input moved by amount: degrees, km, seconds, or a shadow by that percent of itself.
void Move(Pass &pass, SampledInput input, double amount) {
  switch (input) {
    case SampledInput::Altitude1:
    case SampledInput::Altitude2:
      switch (pass.How.Altitude) {
        case AltitudeBy::Altitude: break;
        case AltitudeBy::Shadow: {
          double &shadow = input == SampledInput::Altitude1 ? pass.Shadow1 : pass.Shadow2;
          shadow += shadow * (amount / 100.0);
          return;
        }
      }
      break;
    case SampledInput::Declination:
      switch (pass.How.Sun) {
        case SunBy::Declination: break;
        case SunBy::Instants: pass.EphemerisOffset += amount; return;
      }
      break;
    case SampledInput::Time1: pass.Time1.JulianDayUtc += amount / 86400.0; return;
    case SampledInput::Time2: pass.Time2.JulianDayUtc += amount / 86400.0; return;
    default: break;
  }
  FieldValue(pass.Typed, static_cast<Field>(input)) += amount;
}

// The inputs a pass samples: the six fields, and the instants after them, so that a pass
// without them draws what it always drew.
int SampledInputs(const Pass &pass) {
  switch (pass.How.Sun) {
    case SunBy::Declination: return kFieldCount;
    case SunBy::Instants: return kSampledInputCount;
  }
  return kFieldCount;
}

// The q-quantile of n sorted values, interpolated between the two nearest ranks: the
// rank below the position, and the fraction of the way to the next.
struct QuantilePosition {
  std::size_t Rank;
  double Fraction;
};

QuantilePosition PositionOf(double q, std::size_t n) {
  double position = q * static_cast<double>(n - 1);
  std::size_t r = static_cast<std::size_t>(position);
  return {r, r + 1 < n ? position - static_cast<double>(r) : 0.0};
}

// BinRadii of all the radii, counted a chunk on each task: a chunk's bins are the whole's
// (they depend on low and high alone), so the chunks' counts add up to the whole's.
RadiusHistogram BinOnThreads(std::span<const double> radii, double low, double high,
                             unsigned workers) {
  constexpr std::size_t kChunk = std::size_t{1} << 16;
  const std::size_t chunks = (radii.size() + kChunk - 1) / kChunk;
  if (chunks <= 1)
    return BinRadii(radii, low, high);
  std::vector<RadiusHistogram> parts(chunks);
  ParallelFor(chunks, workers, [&](std::size_t chunk) {
    const std::size_t first = chunk * kChunk;
    parts[chunk] =
        BinRadii(radii.subspan(first, std::min(kChunk, radii.size() - first)), low, high);
  });
  RadiusHistogram whole = parts[0];
  for (std::size_t chunk = 1; chunk < chunks; ++chunk) {
    whole.Below += parts[chunk].Below;
    whole.Above += parts[chunk].Above;
    for (int bin = 0; bin < whole.Count; ++bin)
      whole.Bins[bin] += parts[chunk].Bins[bin];
  }
  return whole;
}

// A block of samples through ComputePass, one at a time: the radii of those that have
// one, in their order, into radii; how many.
std::uint64_t SampleExtended(const Pass &pass, const double sigma[kSampledInputCount],
                             NormalSource &normal, std::uint64_t size, double *radii) {
  const int inputs = SampledInputs(pass);
  std::uint64_t count = 0;
  for (std::uint64_t i = 0; i < size; ++i) {
    Pass sample = pass;
    for (int input = 0; input < inputs; ++input) {
      double deviate = Normal(normal), s = sigma[input];
      if (s > 0.0)
        Move(sample, static_cast<SampledInput>(input), s * deviate);
    }
    if (RadiusOf(sample, radii[count]))
      ++count;
  }
  return count;
}

// The same block (of at most kBlock samples) with one declination for both sites: drawn
// at once, each input moved as Move moves it (a field by its deviate times its size, a
// shadow by that percent of itself), then solved in doubles on vector lanes.
std::uint64_t SampleInDoubles(const Pass &pass, const double sigma[kSampledInputCount],
                              NormalSource &normal, std::uint64_t size, double *radii) {
  bool byShadow = false;
  switch (pass.How.Altitude) {
    case AltitudeBy::Altitude: break;
    case AltitudeBy::Shadow: byShadow = true; break;
  }
  // The six fields, then the two shadows.
  double values[kFieldCount + 2][kBlock], radius[kBlock], deviates[kBlock * kFieldCount];
  Normals(normal, deviates, size * kFieldCount);
  for (Field field : kFields)
    std::fill_n(values[static_cast<int>(field)], size, FieldValue(pass.Typed, field));
  std::fill_n(values[kFieldCount], size, pass.Shadow1);
  std::fill_n(values[kFieldCount + 1], size, pass.Shadow2);
  for (int input = 0; input < kFieldCount; ++input) {
    const double s = sigma[input];
    if (!(s > 0.0))
      continue;
    const bool altitude = input == static_cast<int>(SampledInput::Altitude1) ||
                          input == static_cast<int>(SampledInput::Altitude2);
    const bool shadow = byShadow && altitude;
    double *column =
        shadow ? values[input == static_cast<int>(SampledInput::Altitude1) ? kFieldCount
                                                                           : kFieldCount + 1]
               : values[input];
    for (std::size_t i = 0; i < size; ++i) {
      const double amount = s * deviates[i * kFieldCount + input];
      column[i] = shadow ? column[i] + column[i] * (amount / 100.0) : column[i] + amount;
    }
  }
  SampleColumns columns;
  for (int field = 0; field < kFieldCount; ++field)
    columns.Field[field] = values[field];
  columns.HasStick = byShadow;
  columns.StickHeight = pass.StickHeight;
  columns.Shadow1 = values[kFieldCount];
  columns.Shadow2 = values[kFieldCount + 1];
  SampleRadii(columns, size, pass.Approx, radius);
  std::uint64_t count = 0;
  for (std::size_t i = 0; i < size; ++i)
    if (radius[i] == radius[i])
      radii[count++] = radius[i];
  return count;
}

}  // namespace

RadiusSpread SampleRadius(const TypedObservation &typed, const UncertaintyOptions &options,
                          unsigned workers, const ApproxLatitudes &approx) {
  Pass pass;
  pass.Typed = typed;
  pass.Approx = approx;
  return SampleRadius(pass, options, workers);
}

RadiusSpread SampleRadius(const Pass &pass, const UncertaintyOptions &options, unsigned workers) {
  double sigma[kSampledInputCount];
  Sizes(pass, options, sigma);
  const int inputs = SampledInputs(pass);

  const std::uint64_t n = options.Samples;
  const std::uint64_t blocks = (n + kBlock - 1) / kBlock;
  // Left uninitialised: each block's thread touches its own pages first (new double[n] is
  // make_unique_for_overwrite's, which emscripten's library lacks).
  std::unique_ptr<double[]> radii(new double[n]);
  std::vector<std::uint64_t> solved(blocks);
  ParallelFor(blocks, workers, [&](std::size_t block) {
    NormalSource normal = BlockSource(options.Seed, block);
    const std::uint64_t first = block * kBlock, size = std::min(n, first + kBlock) - first;
    double *out = radii.get() + first;
    switch (pass.How.Sun) {
      case SunBy::Declination:
        solved[block] = SampleInDoubles(pass, sigma, normal, size, out);
        break;
      case SunBy::Instants: solved[block] = SampleExtended(pass, sigma, normal, size, out); break;
    }
  });

  RadiusSpread spread{};
  std::copy_n(sigma, kSampledInputCount, spread.Size);
  std::uint64_t kept = 0;
  for (std::uint64_t block = 0; block < blocks; ++block) {
    std::copy_n(radii.get() + block * kBlock, solved[block], radii.get() + kept);
    kept += solved[block];
  }
  std::span<double> solvedRadii(radii.get(), kept);
  spread.Solved = kept;
  spread.Unsolved = n - kept;
  if (kept > 0) {
    // Each quantile's two ranks, selected at once.
    const double q[5] = {0.025, 0.16, 0.5, 0.84, 0.975};
    QuantilePosition at[5];
    std::size_t ranks[10];
    for (int i = 0; i < 5; ++i) {
      at[i] = PositionOf(q[i], kept);
      ranks[2 * i] = at[i].Rank;
      ranks[2 * i + 1] = at[i].Fraction == 0.0 ? at[i].Rank : at[i].Rank + 1;
    }
    double value[10];
    SelectRanks(solvedRadii, ranks, workers, value);
    double *const quantile[5] = {&spread.Low95, &spread.Low68, &spread.Median, &spread.High68,
                                 &spread.High95};
    for (int i = 0; i < 5; ++i) {
      const double low = value[2 * i], high = value[2 * i + 1];
      *quantile[i] = at[i].Fraction == 0.0 ? low : low + (high - low) * at[i].Fraction;
    }
    double width = spread.High95 - spread.Low95;
    spread.Histogram =
        BinOnThreads(solvedRadii, spread.Low95 - width / 4.0, spread.High95 + width / 4.0, workers);
  }

  // Each input alone moved by its standard deviation either way: half the change of the
  // radius, or the change on the one side that has a radius.
  double base = 0.0;
  bool hasBase = RadiusOf(pass, base);
  spread.HasRadius = hasBase;
  spread.Radius = hasBase ? base : 0.0;
  for (int input = 0; input < inputs; ++input) {
    double s = sigma[input];
    if (!(s > 0.0))
      continue;
    Pass up = pass, down = pass;
    Move(up, static_cast<SampledInput>(input), s);
    Move(down, static_cast<SampledInput>(input), -s);
    double high, low, change = 0.0;
    bool hasHigh = RadiusOf(up, high), hasLow = RadiusOf(down, low);
    if (hasHigh && hasLow)
      change = std::fabs(high - low) / 2.0;
    else if (hasBase && (hasHigh || hasLow))
      change = std::fabs((hasHigh ? high : low) - base);
    spread.Contribution[input] = change;
    if (input < kFieldCount && change > spread.MainContribution) {
      spread.MainContribution = change;
      spread.HasMainInput = true;
      spread.MainInput = static_cast<Field>(input);
    }
  }
  return spread;
}
