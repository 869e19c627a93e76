/*
 * Fits one radius to the distances and angles between pairs of schools. SolveNetwork first has
 * JudgeSchools compare each school's position by the sun with its map position and leave out those
 * too far off, with a guess at the mistake made. It then goes through the pairs of the remaining
 * schools in parallel, collects sums for a least-squares fit, and gets the margin by leaving out
 * one school at a time. The sums are whole numbers in 128 bits, so the number of workers does not
 * change the result.
 */
#include "Campaign/network.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Arith/extended.h"
#include "Campaign/geodesy.h"
#include "Mathe/mathe.h"
#include "Runtime/parallel.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kMostMagnetic = 30.0;  // degrees either way
constexpr double kMagneticStep = 0.1;

// A sum of fixed-point terms in 128 bits: exact, so the order of the terms is free.
struct WideSum {
  // The value is High * 2^64 + Low in two's complement: -1 is High = -1 with all bits of Low set.
  std::uint64_t Low = 0;
  std::int64_t High = 0;
};

// A negative term is extended by -1 in the high word, and a wrapped low word carries 1. Adding -1
// to 5 leaves Low = 4, which is below 5, so the carry cancels the -1 and High stays 0.
void Add(WideSum &sum, std::int64_t term) {
  std::uint64_t low = sum.Low + static_cast<std::uint64_t>(term);
  sum.High += (term < 0 ? -1 : 0) + (low < sum.Low ? 1 : 0);
  sum.Low = low;
}

WideSum Difference(WideSum a, const WideSum &b) {
  std::uint64_t low = a.Low - b.Low;
  // The borrow compares the old low words, so High has to be done before Low is overwritten.
  a.High -= b.High + (a.Low < b.Low ? 1 : 0);
  a.Low = low;
  return a;
}

void AddSum(WideSum &sum, const WideSum &more) {
  std::uint64_t low = sum.Low + more.Low;
  sum.High += more.High + (low < sum.Low ? 1 : 0);
  sum.Low = low;
}

// The value of a sum of terms scaled by 2^-shift, in extended precision.
Extended ValueOf(const WideSum &sum, int shift) {
  Extended value = (Extended)sum.High * 0x1p64L + (Extended)sum.Low;
  return value / (Extended)std::ldexp(1.0, shift);
}

// 20004 x pi is below 2^16, so a scaled term stays below 2^56 and fits 64 bits.
constexpr int kProductShift = 40;  // s a: km rad, at most 20004 x pi
// pi^2 is below 2^4, so a scaled term stays below 2^60.
constexpr int kSquareShift = 56;   // a a: rad^2, at most pi^2

// A term truncated to its fixed point: the scaling by a power of two is exact.
std::int64_t Fixed(double value, int shift) {
  return static_cast<std::int64_t>(std::ldexp(value, shift));
}

// The sums of one school's pairs (or of all): the fit's and the target's.
struct Sums {
  WideSum Product, Square, TargetProduct, TargetSquare;
};

void AddPair(Sums &sums, const PairFigures &p) {
  // The product is rounded to a double and then truncated to a whole number before it is added, so
  // a pair gives the same term whichever worker computes it.
  Add(sums.Product, Fixed((double)((Extended)p.Distance * p.Angle), kProductShift));
  Add(sums.Square, Fixed((double)((Extended)p.Angle * p.Angle), kSquareShift));
  Add(sums.TargetProduct, Fixed((double)((Extended)p.Distance * p.Normals), kProductShift));
  Add(sums.TargetSquare, Fixed((double)((Extended)p.Normals * p.Normals), kSquareShift));
}

void AddSums(Sums &sums, const Sums &more) {
  AddSum(sums.Product, more.Product);
  AddSum(sums.Square, more.Square);
  AddSum(sums.TargetProduct, more.TargetProduct);
  AddSum(sums.TargetSquare, more.TargetSquare);
}

// The slope of the least-squares line through the origin, sum(s a) / sum(a a), in which wide pairs
// weigh more. 600 km at 0.1 rad (6000) and 1300 km at 0.2 rad (6500) give 320 / 0.05 = 6400,
// nearer the wider pair. Infinity means that no pair is left in the sums.
double Ratio(const WideSum &product, const WideSum &square) {
  Extended s = ValueOf(square, kSquareShift);
  if (!IsGreater(s, 0.0L))
    return kInfinity;
  return (double)(ValueOf(product, kProductShift) / s);
}

// values ascending.
double MedianOfSorted(const std::vector<double> &values) {
  if (values.empty())
    return 0.0;
  std::size_t n = values.size();
  // With an even count the two middle values are averaged: 1, 3, 5, 9 give 4.
  return n % 2 ? values[n / 2] : (double)(((Extended)values[n / 2 - 1] + values[n / 2]) * 0.5L);
}

// How far the sun puts a school from its map position: along the geodesic to the sun
// position, or for a noon reading along the meridian.
void Residual(const School &school, const Sight &sight, double &km, double &azimuth) {
  // Without a sight the distance stays infinite, which GuessMistake can never take for an
  // improvement.
  km = kInfinity;
  azimuth = 0.0;
  if (sight.Reason != NoTriangle::None)
    return;
  double latitude = Degrees(sight.Latitude);
  if (sight.Noon) {
    km = MeridianArc(school.Latitude, latitude);
    // The arc has no sign, so the azimuth tells the side: 180 where the sun puts the school south
    // of its map position.
    azimuth = IsLess(latitude, school.Latitude) ? 180.0 : 0.0;
    return;
  }
  Geodesic g =
      GeodesicBetween(school.Latitude, school.Longitude, latitude, Degrees(sight.Longitude));
  km = g.Distance;
  azimuth = g.Azimuth;
}

double AlteredResidual(const School &school, Mistake mistake, double degrees, bool refraction) {
  School altered = school;
  altered.Read = Altered(school.Read, mistake, degrees);
  double km, azimuth;
  Residual(altered, SightOf(altered, refraction), km, azimuth);
  return km;
}

// The mistake that brings the school back within limit, the discrete ones first.
void GuessMistake(const School &school, bool refraction, double limit, SchoolResult &r) {
  const bool sight = !school.Read.Noon;
  const Mistake discrete[] = {Mistake::HourAhead, Mistake::HourBehind, Mistake::Reversed,
                              Mistake::Swapped};
  double best = kInfinity;
  for (Mistake m : discrete) {
    const bool stick = school.Read.Altitude == AltitudeBy::Shadow;
    // Swapped is tried only for a stick and its shadow, and it is the only mistake tried for a
    // noon reading.
    if ((m == Mistake::Swapped && !stick) || (!sight && m != Mistake::Swapped))
      continue;
    double km = AlteredResidual(school, m, 0.0, refraction);
    // A candidate must fall within the limit and be strictly better than the best so far, so on a
    // tie the earlier one stays.
    if (IsLess(km, best) && !IsGreater(km, limit)) {
      best = km;
      r.Likely = m;
      r.LikelyResidual = km;
    }
  }
  // The magnetic search has a free angle and could fit many errors, so it runs only when no
  // discrete mistake explains the reading.
  if (r.Likely != Mistake::None || !sight)
    return;
  // The 0.5 rounds the quotient to 300 before the cast cuts it. Angles are computed from the whole
  // step, so no error builds up over the scan from -30 to 30 degrees.
  const int steps = (int)((Extended)kMostMagnetic / kMagneticStep + 0.5);
  for (int step = -steps; step <= steps; ++step) {
    double degrees = (double)((Extended)step * kMagneticStep);
    if (IsLess(degrees < 0.0 ? -degrees : degrees, 1.0))
      continue;  // within a degree the reading's own error
    double km = AlteredResidual(school, Mistake::Magnetic, degrees, refraction);
    if (IsLess(km, best) && !IsGreater(km, limit)) {
      best = km;
      r.Likely = Mistake::Magnetic;
      r.LikelyDegrees = degrees;
      r.LikelyResidual = km;
    }
  }
}

void JudgeSchools(const std::vector<School> &schools, const NetworkOptions &options,
                  NetworkResult &result) {
  // Two passes are needed, because the limit depends on the residuals of the whole network. Within
  // a pass each index writes only its own entry, so the workers need no lock.
  const std::size_t n = schools.size();
  result.Schools.assign(n, {});
  ParallelFor(n, options.Workers, [&](std::size_t i) {
    SchoolResult &r = result.Schools[i];
    r.Seen = SightOf(schools[i], options.Refraction);
    Residual(schools[i], r.Seen, r.Residual, r.ResidualAzimuth);
  });
  std::vector<double> residuals;
  for (const SchoolResult &r : result.Schools)
    if (r.Seen.Reason == NoTriangle::None)
      residuals.push_back(r.Residual);
  std::sort(residuals.begin(), residuals.end());
  double median = MedianOfSorted(residuals);
  // The spread is the median absolute deviation, which a few wild schools hardly move. Residuals
  // 10, 20, 30, 40, 200 have median 30 and deviations 0, 10, 10, 20, 170, whose median is 10;
  // times 1.4826, which matches a standard deviation for normal errors, that is 14.826.
  for (double &value : residuals)
    value = (double)ExtendedAbs((Extended)value - median);
  std::sort(residuals.begin(), residuals.end());
  double spread = (double)((Extended)MedianOfSorted(residuals) * 1.4826);
  result.ResidualMedian = median;
  // Without the floor, schools that agree closely would have a spread near 0, and ones barely
  // above the median would be left out.
  result.ResidualLimit =
      std::max(kResidualFloor, (double)((Extended)median + (Extended)kResidualSpreads * spread));
  ParallelFor(n, options.Workers, [&](std::size_t i) {
    SchoolResult &r = result.Schools[i];
    r.LeftOut = r.Seen.Reason != NoTriangle::None || IsGreater(r.Residual, result.ResidualLimit);
    if (r.LeftOut)
      GuessMistake(schools[i], options.Refraction, result.ResidualLimit, r);
  });
}

}  // namespace

void SortSchools(std::vector<School> &schools) {
  std::sort(schools.begin(), schools.end(),
            [](const School &a, const School &b) { return a.Name < b.Name; });
}

bool PairUsed(const PairFigures &pair, const NetworkOptions &options) {
  // A pair exactly at the minimum angle is used.
  return pair.Reason == NoRadius::None && !IsLess(pair.Normals, Radians(options.MinimumAngle));
}

// Row i holds the pairs (i, j > i). Each worker takes every workers-th row and keeps
// sums of its own for every school; the sums are exact, so how rows fall to workers
// changes nothing. Each row's radii go to the row's own stretch of one array.
NetworkResult SolveNetwork(const std::vector<School> &schools, const NetworkOptions &options) {
  NetworkResult result;
  JudgeSchools(schools, options, result);
  const std::size_t n = schools.size();
  std::vector<std::size_t> kept;
  for (std::size_t i = 0; i < n; ++i)
    if (!result.Schools[i].LeftOut)
      kept.push_back(i);
  const std::size_t m = kept.size();
  // Row k has m - 1 - k pairs. For m = 4 the starts are 0, 3, 5, 6, 6, and the pair (1, 3) goes to
  // 3 + (3 - 1 - 1) = 4.
  std::vector<std::size_t> rowStart(m + 1, 0);
  for (std::size_t k = 0; k < m; ++k)
    rowStart[k + 1] = rowStart[k] + (m - 1 - k);
  std::vector<double> radii(rowStart[m]);
  const unsigned workers = std::max(1u, std::min<unsigned>(options.Workers, m ? m : 1));
  std::vector<std::vector<Sums>> bySchool(workers, std::vector<Sums>(m));
  // After the m counts by school come three for the whole network: pairs without a radius, pairs
  // too close, and pairs used.
  std::vector<std::vector<std::uint64_t>> counts(workers, std::vector<std::uint64_t>(m + 3));
  ParallelFor(workers, workers, [&](std::size_t w) {
    std::vector<Sums> &sums = bySchool[w];
    std::vector<std::uint64_t> &count = counts[w];
    // Rows get shorter as k grows, so taking them in strides shares the work more evenly than
    // blocks would.
    for (std::size_t k = w; k < m; k += workers) {
      const std::size_t a = kept[k];
      for (std::size_t l = k + 1; l < m; ++l) {
        const std::size_t b = kept[l];
        PairFigures p =
            PairOf(schools[a], result.Schools[a].Seen, schools[b], result.Schools[b].Seen);
        double &radius = radii[rowStart[k] + (l - k - 1)];
        // NaN marks the slot of a pair that is not used, until the slots are removed below.
        radius = std::numeric_limits<double>::quiet_NaN();
        if (p.Reason != NoRadius::None) {
          ++count[m];
          continue;
        }
        if (!PairUsed(p, options)) {
          ++count[m + 1];
          continue;
        }
        radius = p.Radius;
        // The pair counts for both its schools. Row k thus also writes to school l, whose row may
        // be another worker's, which is why each worker has its own sums.
        AddPair(sums[k], p);
        AddPair(sums[l], p);
        ++count[k];
        ++count[l];
        ++count[m + 2];
      }
    }
  });
  Sums total, twice;
  std::vector<Sums> school(m);
  std::vector<std::uint64_t> used(m + 3, 0);
  for (unsigned w = 0; w < workers; ++w)
    for (std::size_t k = 0; k < m + 3; ++k) {
      if (k < m)
        AddSums(school[k], bySchool[w][k]);
      used[k] += counts[w][k];
    }
  for (std::size_t k = 0; k < m; ++k) {
    AddSums(twice, school[k]);
    result.Schools[kept[k]].Pairs = used[k];
  }
  result.Pairs = rowStart[m];
  result.NoRadius = used[m];
  result.Short = used[m + 1];
  result.Used = used[m + 2];
  if (!result.Used)
    return result;
  // Every used pair is in two schools' sums: halving the whole is exact.
  auto half = [](WideSum s) {
    // The lowest bit of High moves to the top of Low, so Low must be done first: High = 1, Low = 0
    // becomes Low = 2^63, High = 0.
    s.Low = (s.Low >> 1) | (static_cast<std::uint64_t>(s.High) << 63);
    s.High >>= 1;
    return s;
  };
  total.Product = half(twice.Product);
  total.Square = half(twice.Square);
  total.TargetProduct = half(twice.TargetProduct);
  total.TargetSquare = half(twice.TargetSquare);
  result.HasRadius = true;
  result.Radius = Ratio(total.Product, total.Square);
  result.Target = Ratio(total.TargetProduct, total.TargetSquare);
  std::vector<double> without;
  for (std::size_t k = 0; k < m; ++k) {
    if (!used[k])
      continue;
    // A school's sums hold exactly the used pairs it is part of, so subtracting them gives the fit
    // without that school and without going through the pairs again. The result is infinite where
    // all used pairs include that school.
    double re = Ratio(Difference(total.Product, school[k].Product),
                      Difference(total.Square, school[k].Square));
    if (!IsInf(re))
      without.push_back(re);
  }
  const std::size_t count = without.size();
  if (count >= 3) {
    Extended mean = 0.0L;
    for (double re : without)
      mean += re;
    mean /= (Extended)count;
    Extended squares = 0.0L;
    for (double re : without)
      squares += ((Extended)re - mean) * ((Extended)re - mean);
    result.HasMargin = true;
    // This is the jackknife's standard error. Fits of 6360, 6370 and 6380 have mean 6370 and
    // squares of 200, so the margin is sqrt(200 * 2 / 3), about 11.5 km.
    result.Margin = (double)ExtendedSqrt(squares * (Extended)(count - 1) / (Extended)count);
  }
  // The NaNs have to go before the sort, since they compare false with everything and would break
  // its ordering.
  radii.erase(std::remove_if(radii.begin(), radii.end(), [](double r) { return std::isnan(r); }),
              radii.end());
  std::sort(radii.begin(), radii.end());
  result.Median = MedianOfSorted(radii);
  result.Radii = std::move(radii);
  return result;
}
