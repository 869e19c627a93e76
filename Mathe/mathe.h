// Mathe: guarded angle functions in the extended format.
//
// Angles are radians; arguments and results are doubles. Intermediate values are extended
// (64-bit significand, round to nearest) and are rounded to double only where a step names
// it; sine, cosine, square root and arctangent are the extended arithmetic's (extended.h:
// the x87 instructions, or the software arithmetic that gives their bits).
#pragma once

#include "Arith/extended.h"

// The extended values nearest pi, pi/2 and pi/180, and the double nearest pi/2.
inline constexpr Extended kPi = 0xc.90fdaa22168c235p-2L;       // 3.14159265358979323851
inline constexpr Extended kHalfPi = 0xc.90fdaa22168c235p-3L;   // 1.57079632679489661926
inline constexpr Extended kDegree = 0x8.efa351294e9c8aep-9L;   // 0.0174532925199432957691
inline constexpr double kHalfPiDouble = 0x1.921fb54442d18p+0;  // 1.5707963267948966

// tan x; where |cos x| < 1e-7 it is +1e7 or -1e7 after the sign of cos x alone.
double Tangens(double x);
// For -1 <= x <= 1; outside, the square root faults (invalid operation), which ends the
// run.
double ArcSinus(double x);
double ArcCosinus(double x);
// The angle of (x, y) in (-pi, pi], 0 at the origin; faults on no finite argument.
double ArcTangens2(double y, double x);
