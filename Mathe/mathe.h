// Mathe: guarded angle functions in x87 extended arithmetic.
//
// Angles are radians; arguments and results are doubles. Intermediate values are 80-bit
// extended (64-bit significand, round to nearest) and are rounded to double only where a
// step names it; sine, cosine, square root and arctangent are the processor's own
// instructions (Runtime/x87.h).
// Tangens: tan x; where |cos x| < 1e-7 it is +1e7 or -1e7 after the sign of cos x alone.
// ArcSinus, ArcCosinus: for -1 <= x <= 1; outside, the square root faults (invalid
// operation), which ends the run. ArcTangens2(y, x): the angle of (x, y) in (-pi, pi],
// 0 at the origin; faults on no finite argument.
#pragma once

double Tangens(double x);
double ArcSinus(double x);
double ArcCosinus(double x);
double ArcTangens2(double y, double x);
