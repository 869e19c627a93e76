#include "Mathe/mathe.h"

#include <cmath>

#include "Arith/extended.h"

namespace {

constexpr Extended kSmall = 0xd.6bf94d5e57a42bcp-27L;  // 1e-7, 9.99999999999999999984552e-8
constexpr double kPole = 0x1.312dp+23;                 // 1e7, exact

}  // namespace

/* Tangens(x) = sin x / cos x, finite everywhere.
 *
 * The cosine, rounded to double, decides: below 1e-7 in magnitude the result is the pole
 * value 1e7 with the sign of that cosine alone (+1e7 for a zero of either sign), so just
 * above -pi/2 the result is +1e7. Otherwise the quotient of the extended sine and cosine
 * (not the rounded c) is rounded. |x| >= 2^63: both are 0, +1e7.
 */
double Tangens(double x) {
  Extended sine, cosine;
  ExtendedSinCos(x, sine, cosine);  // the bits of fsin and fcos, in one instruction
  double c = (double)cosine;        // rounding point: the guard sees the double
  if (IsLess(std::fabs(c), kSmall))
    return IsLess(c, 0.0) ? -kPole : kPole;
  return (double)(sine / cosine);
}

/* ArcSinus(x) = atan(x / sqrt(1 - x*x)), for -1 <= x <= 1.
 *
 * |x| = 1 exactly: x * pi/2, which keeps the quotient from dividing by zero.
 * |x| <= 1e-7: x itself, a zero with its sign.
 * Otherwise all in extended precision, rounded once. |x| > 1 makes the square root an
 * invalid operation, a fault.
 */
double ArcSinus(double x) {
  if (std::fabs(x) == 1.0)
    return (double)(x * kHalfPi);
  if (IsLessEqual(std::fabs(x), kSmall))
    return x;
  Extended e = x;
  return (double)ExtendedAtan(e / ExtendedSqrt(1.0L - e * e));
}

/* ArcCosinus(x) = atan(sqrt(1/(x*x) - 1)) for x > 0, pi minus that for x < 0.
 *
 * x = 0 (either sign): the double nearest pi/2, which keeps 1/(x*x) from dividing by
 * zero. 1 gives 0, -1 gives pi rounded to double. |x| > 1 makes the square root an
 * invalid operation, a fault.
 */
double ArcCosinus(double x) {
  if (x == 0.0)
    return kHalfPiDouble;
  Extended e = x;
  Extended a = ExtendedAtan(ExtendedSqrt(1.0L / (e * e) - 1.0L));
  if (IsLess(x, 0.0))
    return (double)(kPi - a);
  return (double)a;
}

/* ArcTangens2(y, x): the angle of the point (x, y), in (-pi, pi].
 *
 * The origin (zeros of either sign) gives 0. The one-quotient arctangent always divides
 * the smaller magnitude by the larger, so it never divides by zero: atan(g/f) when
 * f = |x| > g = |y|, else pi/2 - atan(f/g), so equal magnitudes give odd multiples of
 * pi/4. h is rounded to double, then mirrored: pi - h (rounded) for x < 0, -h for
 * y < 0. A negative zero is neither below nor above 0: (0, -1) gives pi, (-0, -1) too.
 */
double ArcTangens2(double y, double x) {
  if (x == 0.0 && y == 0.0)
    return 0.0;
  double f = std::fabs(x), g = std::fabs(y);
  double h;
  if (IsGreater(f, g))
    h = (double)ExtendedAtan((Extended)g / f);
  else
    h = (double)(kHalfPi - ExtendedAtan((Extended)f / g));
  if (IsLess(x, 0.0))
    h = (double)(kPi - h);
  if (IsLess(y, 0.0))
    h = -h;
  return h;
}
