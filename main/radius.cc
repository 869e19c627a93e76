#include "main/radius.h"

#include "KernDos/kerndos.h"
#include "Mathe/mathe.h"
#include "Runtime/x87.h"
#include "main/dialog.h"

namespace {

// Half an ulp above the largest double: an extended value from here on stores as inf.
constexpr long double kDoubleOverflow = 0x1.fffffffffffff8p+1023L;

bool NoSolution() {
  WriteLine("no solution!");
  return false;
}

}  // namespace

// Napier's analogy: tan(c/2) = tan((p + z)/2) * cos((a + t)/2) / cos((a - t)/2),
// with the one-argument arctangent, so c lies in (-pi, pi). The half-sum for Tangens is
// rounded to double as its argument; the cosines' arguments stay extended. A zero divisor
// (both cosines vanish for angles of 2^63 or more) gives no colatitude.
bool Colatitude(double p, double z, double a, double t, double &c) {
  double tangent = Tangens((double)(((long double)p + z) * 0.5L));
  long double m = X87Cos(((long double)a + t) * 0.5L) * tangent;
  long double d = X87Cos(((long double)a - t) * 0.5L);
  if (d == 0.0L)
    return false;
  c = (double)(2.0L * X87Atan(m / d));
  return true;
}

// The sine rule sin t = sin a * sin z / sin p gives the hour angle; which of its
// solutions holds follows from comparing sin p with sin z (and with sin z * sin a):
//   1  sin p > sin z            one solution: t0, or -pi - t0 when t0 > a
//   2  sin p = sin z            isosceles: t = a
//   3  sin z * sin a < sin p    two: t0 and pi - t0; the second is used throughout
//   4  sin z * sin a = sin p    right angle at the sun: t = pi/2
//   5  otherwise                no triangle
// The comparisons are exact, in extended precision. In cases 1 to 4 a zero sin p (an
// angle beyond the sine's range) or an arcsine argument beyond +-1 (the sun east of the
// meridian with no triangle) means the observation has no triangle either; only cases 1
// and 3 need the arcsine itself.
bool SolveSite(int site, double declination, double azimuth, double altitude,
               SiteSolution &solution) {
  double p = (double)(kHalfPi - declination);
  double a = (double)(kPi - azimuth);
  double z = (double)(kHalfPi - altitude);
  long double sinP = X87Sin(p), sinZ = X87Sin(z), sinA = X87Sin(a);

  int siteCase;
  long double product = sinZ * sinA;
  if (sinP > sinZ)
    siteCase = 1;
  else if (sinP == sinZ)
    siteCase = 2;
  else if (product < sinP)
    siteCase = 3;
  else if (product == sinP)
    siteCase = 4;
  else
    siteCase = 5;
  if (siteCase == 5)
    return NoSolution();

  if (sinP == 0.0L)
    return NoSolution();
  double x = (double)(sinA * (sinZ / sinP));
  if (!(x >= -1.0 && x <= 1.0))
    return NoSolution();
  double t;
  if (siteCase == 2) {
    t = a;
  } else if (siteCase == 4) {
    t = kHalfPiDouble;
  } else {
    double t0 = ArcSinus(x);
    if (siteCase == 1) {
      t = t0 > a ? (double)(-kPi - t0) : t0;
    } else {
      WriteLine(" Two solutions!");
      t = (double)(kPi - t0);
    }
  }

  double c;
  if (!Colatitude(p, z, a, t, c))
    return NoSolution();
  double latitude = (double)(kHalfPi - c);
  if (siteCase == 3) {
    WriteText(site == 1 ? " phi1 =" : " phi2 =");
    WriteRealDefault((long double)latitude / kDegree);
    WriteLineEnd();
    IoCheck();
  }
  solution = {latitude, t};
  return true;
}

// H = cos A * E - sin A * N: the horizontal unit vector at right angles to the sun's
// azimuth, the normal of the vertical plane through the sun; E = (-sin t, cos t, 0) and
// N = (-sin phi cos t, -sin phi sin t, cos phi) are the site's east and north.
Vektor VerticalPlaneNormal(double latitude, double hourAngle, double azimuth) {
  long double sinT, cosT, sinPhi, cosPhi, sinA, cosA;
  X87SinCos(hourAngle, sinT, cosT);
  X87SinCos(latitude, sinPhi, cosPhi);
  X87SinCos(azimuth, sinA, cosA);
  Vektor east, north, normal;
  MakeVektor(east, (double)-sinT, (double)cosT, 0.0);
  MakeVektor(north, (double)(-sinPhi * cosT), (double)(-sinPhi * sinT), (double)cosPhi);
  ScaleVektor(east, (double)cosA);
  ScaleVektor(north, (double)-sinA);
  AddVektor(east, north, normal);
  return normal;
}

// H is at right angles to the zenith R and to the sun S, which is the same for both
// sites, and R . S = sin h; so R1 . R2 = sin h1 sin h2 + cos h1 cos h2 (H1 . H2) = cos D.
// Rounding may carry k just past +-1: it is held to the arccosine's domain. Coinciding
// observations (D = 0) and a radius beyond the range of a double give no radius. Sites of
// the same latitude and hour angle share their zenith: D is 0 there, though the rounding
// of H . H may leave k a little below 1 and D near 1e-8.
bool RadiusFromSites(SiteSolution site1, SiteSolution site2, double &re) {
  if (site1.Latitude == site2.Latitude && site1.HourAngle == site2.HourAngle)
    return NoSolution();
  Vektor h1 = VerticalPlaneNormal(site1.Latitude, site1.HourAngle, Dialog.Azimuth1);
  Vektor h2 = VerticalPlaneNormal(site2.Latitude, site2.HourAngle, Dialog.Azimuth2);
  double q = DotVektor(h1, h2);
  long double sin1, cos1, sin2, cos2;
  X87SinCos(Dialog.Altitude1, sin1, cos1);
  X87SinCos(Dialog.Altitude2, sin2, cos2);
  long double sines = sin1 * sin2;
  long double cosines = cos1 * cos2 * q;
  double k = (double)(cosines + sines);
  if (k > 1.0)
    k = 1.0;
  else if (k < -1.0)
    k = -1.0;
  double d = ArcCosinus(k);
  if (d == 0.0)
    return NoSolution();
  long double radius = Dialog.Distance / (long double)d;
  if (!(radius < kDoubleOverflow && radius > -kDoubleOverflow))
    return NoSolution();
  re = (double)radius;
  return true;
}

bool ComputeRadius(double &re) {
  SiteSolution site1, site2;
  if (!SolveSite(1, Dialog.Declination, Dialog.Azimuth1, Dialog.Altitude1, site1))
    return false;
  if (!SolveSite(2, Dialog.Declination, Dialog.Azimuth2, Dialog.Altitude2, site2))
    return false;
  return RadiusFromSites(site1, site2, re);
}
