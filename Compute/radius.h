// The radius of the earth from two sites' simultaneous observations of the sun.
//
// Angles are radians: the azimuth A is counted from the south, positive toward the west;
// the altitude h above the horizon; declination, latitude north-positive; the hour angle
// positive west of the meridian. Arithmetic is x87 extended, rounded to double at the
// rounding points marked in the code. Nothing here writes or keeps state: any thread may
// compute, with the x87 control word set as the program sets it.
// SolveSite solves the triangle pole - zenith - sun of one site (its sides are the sun's
// polar distance p, zenith distance z, the angle a = pi - A at the zenith) for the site's
// latitude and the sun's hour angle. ComputeRadius solves site 1, then site 2, and gives
// RE := Distance / D, D the angle the two sites subtend at the centre, with everything
// it found on the way. Circumference is 2 pi RE in extended precision; WestOfSite1 the
// degrees site 2 lies west of site 1 (east negative), in [-180, 180]: the difference of
// the hour angles in degrees, each rounded to double, reduced exactly.
#pragma once

#include "Compute/observation.h"
#include "Mathe/vektor.h"

// The earth's mean radius (IUGG), which results are held against.
inline constexpr double kMeanEarthRadius = 6371.0;  // km

// How the sine rule meets the triangle (SolveSite); NotExamined for a site 2 left alone.
enum class SiteCase {
  NotExamined,
  OneTriangle,   // sin p > sin z
  Isosceles,     // sin p = sin z: t = a
  TwoTriangles,  // sin z sin a < sin p: t0 and pi - t0, the second taken
  RightAngle,    // sin z sin a = sin p: t = pi/2
  NoTriangle,    // otherwise
};

// Why a site has no triangle.
enum class NoTriangle {
  None,
  AltitudeDeclination,  // case 5: no triangle for this altitude and declination
  SunEast,              // the sine rule beyond +-1: the sun east of the meridian, no triangle
  AngleTooLarge,        // an angle of 2^63 rad or more, beyond the sine's reduction
};

// Why a pass has no radius.
enum class NoRadius {
  None,
  Site1,         // site 1 has no triangle (site 2 is not examined)
  Site2,         // site 2 has no triangle
  SameZenith,    // the two sites subtend no angle
  BeyondDouble,  // Distance / D beyond the range of a double
};

struct SiteSolution {
  SiteCase Case;
  NoTriangle Reason;  // None when the site is solved
  double Latitude;    // the solution taken
  double HourAngle;
  // Case 3 once the sine rule has given its two hour angles: the triangle not taken,
  // t0 and its latitude (HasOtherLatitude false where its colatitude has no divisor).
  bool HasOther;
  bool HasOtherLatitude;
  double OtherLatitude;
  double OtherHourAngle;
};

struct RadiusSolution {
  SiteSolution Site1;
  SiteSolution Site2;  // NotExamined when site 1 has no triangle
  NoRadius Reason;     // None when RE holds the radius
  double Q;            // H1 . H2, the normals of the two vertical planes through the sun
  double K;            // cos D, held to -1 .. 1
  double D;            // the angle at the centre, radians
  double RE;           // km
};

SiteSolution SolveSite(double declination, double azimuth, double altitude);
Vektor VerticalPlaneNormal(double latitude, double hourAngle, double azimuth);
RadiusSolution ComputeRadius(const Observation &observation);
long double Circumference(double radius);
double WestOfSite1(const SiteSolution &site1, const SiteSolution &site2);
