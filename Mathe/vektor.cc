#include "Mathe/vektor.h"

#include <cmath>

#include "Runtime/x87.h"

namespace {

// sqrt((x*x + y*y) + z*z), summed in this order in extended precision, rounded once.
double Length(double x, double y, double z) {
  long double sum = (long double)x * x + (long double)y * y;
  return (double)X87Sqrt(sum + (long double)z * z);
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
  c.X = (double)((long double)a.X + b.X);
  c.Y = (double)((long double)a.Y + b.Y);
  c.Z = (double)((long double)a.Z + b.Z);
  c.Betrag = Length(c.X, c.Y, c.Z);
}

/* ScaleVektor: all four fields times the factor, each rounded to double, in the order
 * Betrag, X, Y, Z; the length is scaled, not recomputed, and then made non-negative, so a
 * negative factor turns the direction round and keeps a positive length (and the zero
 * components of a turned vector become negative zeros).
 */
void ScaleVektor(Vektor &target, double factor) {
  target.Betrag = (double)(factor * (long double)target.Betrag);
  target.X = (double)(factor * (long double)target.X);
  target.Y = (double)(factor * (long double)target.Y);
  target.Z = (double)(factor * (long double)target.Z);
  target.Betrag = std::fabs(target.Betrag);
}

/* DotVektor: (a.X*b.X + a.Y*b.Y) + a.Z*b.Z, summed in this order in extended precision,
 * rounded once. Betrag takes no part.
 */
double DotVektor(Vektor a, Vektor b) {
  long double sum = (long double)a.X * b.X + (long double)a.Y * b.Y;
  return (double)(sum + (long double)a.Z * b.Z);
}
