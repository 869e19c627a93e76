// The radius's spread under errors of the observations, by sampling.
//
// Every typed angle (degrees) carries a normal error of standard deviation AngleError
// degrees, the distance one of DistancePercent percent. Each sample goes through
// ObservationInRadians and ComputeRadius, as the dialogue's own pass does. The samples
// and so every figure depend on the typed values, Samples and Seed alone: the same on
// any number of workers and on every build.
#pragma once

#include <cstdint>

#include "main/radius.h"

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
  int MainInput;           // 0..5: the Observation field whose error moves RE most
};

RadiusSpread SampleRadius(const Observation &typed, const UncertaintyOptions &options,
                          unsigned workers);
