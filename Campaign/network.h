// The radius of a whole campaign, and the schools whose readings went wrong.
//
// Schools are taken in the order of their names (bytewise), whatever the table's order.
// Each school's residual is how far its sun position lies from its map position along
// the geodesic (km, and the direction from the map position; a noon reading: the
// meridian arc, north or south). A school is left out where the residual exceeds
// max(kResidualFloor, median + kResidualSpreads x 1.4826 x MAD) of all residuals (the
// median and the median absolute deviation, which a few wrong readings do not move;
// 1.4826 MAD is the standard deviation of normal errors), or where its reading gives no
// position. For a school left out the common mistakes are tried (Altered); the one whose
// corrected residual is smallest and within that limit is named, the discrete ones
// (an hour, 180 degrees, stick and shadow) before a compass turned by up to 30 degrees.
// A pair is used where both schools are kept, its radius exists and its map angle
// (PairFigures' Normals) is at least options.MinimumAngle: below that a reading's error of
// a tenth of a degree moves the pair's radius by more than 5 %. The fit is least squares
// of distance = RE x angle over the used pairs, RE = sum(s a) / sum(a a), where a long
// pair weighs as its angle squared; its margin is the leave-one-school-out (jackknife)
// standard error over the schools with a used pair, sqrt((n - 1) / n sum (RE_k - mean)^2),
// each RE_k from the sums less that school's pairs, so O(pairs) in all. The target is the
// same fit of the map distances to the normals' angles. The sums are exact (fixed point
// of 2^-40 km rad and 2^-56 rad^2 in 128-bit integers): the figures are the same on any
// number of threads. The median of the used pairs' radii needs them all: 8 bytes a pair.
#pragma once

#include <cstdint>
#include <vector>

#include "Campaign/pair.h"
#include "Campaign/school.h"

inline constexpr double kResidualFloor = 100.0;  // km
inline constexpr double kResidualSpreads = 5.0;
inline constexpr double kMinimumAngle = 2.0;  // degrees, the pairs' default

struct NetworkOptions {
  bool Refraction = true;
  double MinimumAngle = kMinimumAngle;  // degrees
  unsigned Workers = 1;
};

struct SchoolResult {
  Sight Seen;
  double Residual = 0.0;         // km; infinite without a position
  double ResidualAzimuth = 0.0;  // degrees from north (a noon reading: 0 or 180)
  bool LeftOut = false;
  Mistake Likely = Mistake::None;
  double LikelyDegrees = 0.0;   // Magnetic: the turn, east positive
  double LikelyResidual = 0.0;  // km, with the mistake undone
  std::uint64_t Pairs = 0;      // used pairs that hold it
};

struct NetworkResult {
  std::vector<SchoolResult> Schools;  // in the order of the sorted schools
  double ResidualMedian = 0.0;        // km
  double ResidualLimit = 0.0;         // km
  std::uint64_t Pairs = 0;            // of the kept schools
  std::uint64_t Used = 0;
  std::uint64_t Short = 0;     // below the minimum angle
  std::uint64_t NoRadius = 0;  // without a radius
  bool HasRadius = false;      // at least one used pair
  double Radius = 0.0;         // km
  bool HasMargin = false;      // at least three schools with used pairs
  double Margin = 0.0;         // km, one standard error
  double Median = 0.0;         // km, of the used pairs' radii
  double Target = 0.0;         // km, the ellipsoid's for the used pairs
  std::vector<double> Radii;   // the used pairs' radii, ascending
};

// Sorts schools by name.
void SortSchools(std::vector<School> &schools);
// schools sorted; names unique.
NetworkResult SolveNetwork(const std::vector<School> &schools, const NetworkOptions &options);
// Whether a pair of two kept schools with its figures is used, as SolveNetwork decides.
bool PairUsed(const PairFigures &pair, const NetworkOptions &options);
