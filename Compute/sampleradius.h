// The radius of many samples at once, in IEEE double on vector lanes.
//
// The sampling's samples need no x87 bits, only the same bits everywhere: SampleRadii
// solves each sample as ComputeRadius does (the five cases of the sine rule, the second
// of two triangles unless the first alone is a solution or lies nearer the approximate
// latitude, Napier's analogy with its companion near the meridian, the radius from the
// two vertical planes through the sun), but in doubles with the functions of
// Mathe/lanes.h, several samples a vector. Each sample's radius is the same bits
// whatever the vector's width, the processor or the build. Against the extended
// computation a radius differs by some 1e-13 of itself (tests/Compute/sampleradius_test.cc).
#pragma once

#include <cstddef>

#include "Compute/observation.h"

// Count samples: each field's values (degrees and km as typed), and with a stick the two
// shadows' lengths, which give the altitudes in place of the fields' (StickHeight the
// stick's height in their unit).
struct SampleColumns {
  const double *Field[kFieldCount];
  bool HasStick = false;
  double StickHeight = 0.0;
  const double *Shadow1 = nullptr;
  const double *Shadow2 = nullptr;
};

// Radius[i] is sample i's radius in km, or NaN where it has none.
void SampleRadii(const SampleColumns &columns, std::size_t count, const ApproxLatitudes &approx,
                 double *radius);
// The same one sample at a time: the lanes' reference.
void SampleRadiiScalar(const SampleColumns &columns, std::size_t count,
                       const ApproxLatitudes &approx, double *radius);
