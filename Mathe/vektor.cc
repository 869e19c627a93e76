#include "Mathe/vektor.h"

#include <cmath>

#include "Arith/extended.h"

namespace {

// sqrt((x*x + y*y) + z*z), summed in this order in extended precision, rounded once.
double Length(double x, double y, double z) {
  Extended sum = (Extended)x * x + (Extended)y * y;
  return (double)ExtendedSqrt(sum + (Extended)z * z);
}

}  // namespace

/* MakeVektor: the components as given, the length from them.
 *
 * 3, 4, 0 gives Betrag 5 exactly; 0, 0, 0 gives 0.
 */
void MakeVektor(Vektor &target, double x, double y, double z) {
  target.X = x;
  target.Y = y;
  target.Z = z;
  target.Betrag = Length(x, y, z);
}

/* AddVektor: c = a + b, each component rounded to double, the length recomputed from
 * the rounded components. a and b are copies, so c may be either of them.
 */
void AddVektor(Vektor a, Vektor b, Vektor &c) {
  c.X = (double)((Extended)a.X + b.X);
  c.Y = (double)((Extended)a.Y + b.Y);
  c.Z = (double)((Extended)a.Z + b.Z);
  c.Betrag = Length(c.X, c.Y, c.Z);
}

/* ScaleVektor: all four fields times the factor, each rounded to double, in the order
 * Betrag, X, Y, Z; the length is scaled, not recomputed, and then made non-negative, so a
 * negative factor turns the direction round and keeps a positive length (and the zero
 * components of a turned vector become negative zeros).
 */
void ScaleVektor(Vektor &target, double factor) {
  target.Betrag = (double)(factor * (Extended)target.Betrag);
  target.X = (double)(factor * (Extended)target.X);
  target.Y = (double)(factor * (Extended)target.Y);
  target.Z = (double)(factor * (Extended)target.Z);
  target.Betrag = std::fabs(target.Betrag);
}

/* DotVektor: (a.X*b.X + a.Y*b.Y) + a.Z*b.Z, summed in this order in extended precision,
 * rounded once. Betrag takes no part.
 */
double DotVektor(Vektor a, Vektor b) {
  Extended sum = (Extended)a.X * b.X + (Extended)a.Y * b.Y;
  return (double)(sum + (Extended)a.Z * b.Z);
}
