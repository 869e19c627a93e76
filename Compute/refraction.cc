#include "Compute/refraction.h"

#include "Arith/extended.h"
#include "Mathe/mathe.h"

namespace {

constexpr Extended kArcminute = 0x8.888888888888889p-9L;  // 1/60
// The sun's mean equatorial horizontal parallax, 8.794 arcsec, in degrees.
constexpr Extended kSunParallax = 0xa.01702aabd4eda41p-12L;  // 0.00244277777777777778

}  // namespace

// Bennett's cotangent as cosine over sine of one extended argument; the factor of the
// air and the parallax are extended too, and the altitude is rounded once at the end.
double TrueAltitude(double apparent, const Air &air) {
  if (IsLess(apparent, -1.0) || IsGreater(apparent, 90.0))
    return apparent;
  Extended h = apparent;
  Extended argument = (h + 7.31 / (h + 4.4)) * kDegree;
  Extended sine, cosine;
  ExtendedSinCos(argument, sine, cosine);
  Extended refraction = cosine / sine * kArcminute;
  if (IsLess(refraction, 0.0L))
    refraction = 0.0L;  // a few thousandths of an arcminute below 0 at the zenith
  refraction = refraction * ((Extended)air.Pressure / 1010.0) *
               (283.0 / (273.0 + (Extended)air.Temperature));
  Extended parallax = kSunParallax * ExtendedCos(h * kDegree);
  return (double)(h - refraction + parallax);
}
