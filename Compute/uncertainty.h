// The radius's spread under errors of the observations, by sampling.
//
// Every typed angle (degrees) carries a normal error of standard deviation AngleError
// degrees, the distance one of DistancePercent percent. Each sample goes through
// ComputeRadius, as the dialogue's own pass does, with the same approximate latitudes
// for the choice between two triangles (a sample whose altitude or declination falls
// beyond +-90 degrees has no radius, as a typed one has none). The samples
// and so every figure depend on the typed values, Samples and Seed alone: the same on
// any number of workers and on every build. Radii are km.
// The intervals are quantiles of the samples with a radius (2.5, 16, 50, 84, 97.5 %),
// interpolated between neighbouring ranks. The main input is found one input at a time:
// each moved alone by its standard deviation either way, the input whose move changes the
// radius most (half the change between the two sides; the one side's change from the
// radius where the other has none). That is the linear share of each error in the spread,
// taken over the spread itself rather than at a point, so a radius that bends within one
// standard deviation still ranks its inputs sensibly; none when no move gives a radius.
// Histogram counts the same samples with a radius (Compute/histogram.h) over the 95 %
// interval and a quarter of its width either side; not drawn when no sample has a radius.
#pragma once

#include <cstdint>

#include "Compute/histogram.h"
#include "Compute/observation.h"

struct UncertaintyOptions {
  double AngleError;        // degrees, one standard deviation
  double DistancePercent;   // percent of the distance, one standard deviation
  std::uint64_t Samples;
  std::uint64_t Seed;
};

struct RadiusSpread {
  double Median;           // km, of the samples that have a radius
  double Low68, High68;    // the central 68 % of them
  double Low95, High95;    // the central 95 %
  std::uint64_t Solved;    // samples with a radius
  std::uint64_t Unsolved;  // samples without one
  bool HasMainInput;       // some input's error alone moves RE
  Field MainInput;         // the input whose error moves RE most
  double MainContribution; // km: that move's change of RE
  RadiusHistogram Histogram;
};

RadiusSpread SampleRadius(const TypedObservation &typed, const UncertaintyOptions &options,
                          unsigned workers, const ApproxLatitudes &approx = {});
