// The radius of the earth from two sites' simultaneous observations of the sun.
//
// Angles are radians: the azimuth A is counted from the south, positive toward the west;
// the altitude h above the horizon; declination, latitude north-positive; the hour angle
// positive west of the meridian. Arithmetic is x87 extended, rounded to double at the
// rounding points marked in the code. Nothing here writes or keeps state: any thread may
// compute, with the x87 control word set as the program sets it.
// Typed degrees become radians through Radians; an azimuth beyond +-180 degrees is first
// reduced to the same direction in (-180, 180] (AzimuthRadians), exactly, so one
// direction gives one answer. Other angles are not reduced.
// SolveSite solves the triangle pole - zenith - sun of one site (its sides are the sun's
// polar distance p, zenith distance z, the angle a = pi - A at the zenith) for the site's
// latitude and the sun's hour angle. ComputeRadius solves site 1, then site 2, and gives
// RE := Distance / D, D the angle the two sites subtend at the centre, with everything
// it found on the way.
#pragma once

#include "Mathe/vektor.h"

// The six values of one pass: the five angles in radians (or in degrees, as typed, for
// ObservationInRadians), the distance along the surface in km.
struct Observation {
  double Azimuth1;
  double Altitude1;
  double Azimuth2;
  double Altitude2;
  double Distance;
  double Declination;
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
  int Case;           // 1 one triangle, 2 isosceles, 3 two triangles, 4 right angle, 5 none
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
  SiteSolution Site2;  // Case 0 when site 1 has no triangle
  NoRadius Reason;     // None when RE holds the radius
  double Q;            // H1 . H2, the normals of the two vertical planes through the sun
  double K;            // cos D, held to -1 .. 1
  double D;            // the angle at the centre, radians
  double RE;           // km
};

// The fields in their order, for code that goes through all six.
inline constexpr double Observation::*kObservationFields[] = {
    &Observation::Azimuth1, &Observation::Altitude1, &Observation::Azimuth2,
    &Observation::Altitude2, &Observation::Distance, &Observation::Declination};

double Radians(double degrees);
double Degrees(double radians);  // the extended quotient by the degree, rounded once
double AzimuthRadians(double degrees);
Observation ObservationInRadians(const Observation &typed);

SiteSolution SolveSite(double declination, double azimuth, double altitude);
Vektor VerticalPlaneNormal(double latitude, double hourAngle, double azimuth);
RadiusSolution ComputeRadius(const Observation &observation);
