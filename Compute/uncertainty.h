// The radius's spread under errors of the observations, by sampling. The samples and so
// every figure depend on the pass, the sizes, Samples and Seed alone: the same on any
// number of workers and on every build. Radii are km.
#pragma once

#include <cstdint>

#include "Compute/histogram.h"
#include "Compute/observation.h"
#include "Compute/pass.h"

// The sizes of the errors, each one standard deviation of a normal error: in the first
// form (Named false) every typed angle one of AngleError degrees; by name an azimuth one
// of AzimuthError, a typed altitude one of AltitudeError, a shadow's length one of
// ShadowPercent percent of it, a typed declination one of DeclinationError degrees and
// each site's instant one of TimeError seconds. The distance carries one of
// DistancePercent percent in both forms; the declination of an instant's sun the
// ephemeris' own, kEphemerisDeclinationError, at both sites at once. The shadows' lengths
// and the instants carry nothing in the first form.
struct UncertaintyOptions {
  double AngleError;       // degrees, one standard deviation
  double DistancePercent;  // percent of the distance, one standard deviation
  std::uint64_t Samples;
  std::uint64_t Seed;
  bool Named = false;             // the sizes below in place of AngleError
  double AzimuthError = 0.0;      // degrees
  double AltitudeError = 0.0;     // degrees
  double ShadowPercent = 0.0;     // percent of a shadow's length
  double DeclinationError = 0.0;  // degrees
  double TimeError = 0.0;         // seconds
};

// What the sampling moves: the six fields in their order, then the two instants.
enum class SampledInput {
  Azimuth1,
  Altitude1,
  Azimuth2,
  Altitude2,
  Distance,
  Declination,
  Time1,
  Time2
};
inline constexpr int kSampledInputCount = 8;

// The intervals are quantiles of the samples with a radius (2.5, 16, 50, 84, 97.5 %),
// interpolated between neighbouring ranks. The main input is found one input at a time:
// each moved alone by its standard deviation either way, the input whose move changes the
// radius most (half the change between the two sides; the one side's change from the
// radius where the other has none). That is the linear share of each error in the spread,
// taken over the spread itself rather than at a point, so a radius that bends within one
// standard deviation still ranks its inputs sensibly; none when no move gives a radius.
// Size holds every input's standard deviation as taken (degrees, km, seconds, or percent
// of a shadow's length), 0 where the input carries none. Histogram counts the samples with
// a radius (Compute/histogram.h) over the 95 % interval and a quarter of its width either
// side; not drawn when no sample has a radius.
struct RadiusSpread {
  double Median;            // km, of the samples that have a radius
  double Low68, High68;     // the central 68 % of them
  double Low95, High95;     // the central 95 %
  std::uint64_t Solved;     // samples with a radius
  std::uint64_t Unsolved;   // samples without one
  bool HasMainInput;        // some input's error alone moves RE
  Field MainInput;          // the input whose error moves RE most
  double MainContribution;  // km: that move's change of RE
  bool HasRadius;           // the pass itself has a radius
  double Radius;            // km, that radius
  double Size[kSampledInputCount];
  double Contribution[kSampledInputCount];  // km
  RadiusHistogram Histogram;
};

// Each sample goes through ComputePass, as the dialogue's own pass does, with the same
// approximate latitudes for the choice between two triangles (a sample whose altitude or
// declination falls beyond +-90 degrees has no radius, as a typed one has none); what is
// sampled follows how the pass was measured.
RadiusSpread SampleRadius(const Pass &pass, const UncertaintyOptions &options, unsigned workers);
// The same for a pass measured plainly, the six values as typed.
RadiusSpread SampleRadius(const TypedObservation &typed, const UncertaintyOptions &options,
                          unsigned workers, const ApproxLatitudes &approx = {});
