#include "Mathe/vektor.h"

#include "Arith/extended.h"

void MakeVektor(Vektor &target, double x, double y, double z) {
  target.X = x;
  target.Y = y;
  target.Z = z;
}

/* AddVektor: c = a + b, each component rounded to double. a and b are copies, so c may be
 * either of them.
 */
void AddVektor(Vektor a, Vektor b, Vektor &c) {
  c.X = (double)((Extended)a.X + b.X);
  c.Y = (double)((Extended)a.Y + b.Y);
  c.Z = (double)((Extended)a.Z + b.Z);
}

/* ScaleVektor: each component times the factor, rounded to double, in the order X, Y, Z;
 * a negative factor turns the direction round (and the zero components of a turned vector
 * become negative zeros).
 */
void ScaleVektor(Vektor &target, double factor) {
  target.X = (double)(factor * (Extended)target.X);
  target.Y = (double)(factor * (Extended)target.Y);
  target.Z = (double)(factor * (Extended)target.Z);
}

/* DotVektor: (a.X*b.X + a.Y*b.Y) + a.Z*b.Z, summed in this order in extended precision,
 * rounded once.
 */
double DotVektor(Vektor a, Vektor b) {
  Extended sum = (Extended)a.X * b.X + (Extended)a.Y * b.Y;
  return (double)(sum + (Extended)a.Z * b.Z);
}
