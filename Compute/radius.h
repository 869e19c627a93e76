// The radius of the earth from two sites' simultaneous observations of the sun.
//
// Angles are radians: the azimuth A is counted from the south, positive toward the west;
// the altitude h above the horizon; declination, latitude north-positive; the hour angle
// positive west of the meridian. The arithmetic is the extended format's (Arith/
// extended.h: the x87 instructions or the software arithmetic, the same bits), rounded to
// double at the rounding points marked in the code. Nothing here writes or keeps state:
// any thread may compute (on x87 with the control word the program sets).
#pragma once

#include <optional>

#include "Arith/extended.h"
#include "Compute/observation.h"

// The earth's mean radius (IUGG), which results are held against.
inline constexpr double kMeanEarthRadius = 6371.0;  // km

// How the sine rule meets the triangle (SolveSite); NotExamined for a site 2 left alone
// and for a site whose typed values no sky shows.
enum class SiteCase {
  NotExamined,
  OneTriangle,   // sin p > sin z
  Isosceles,     // sin p = sin z: t = a
  TwoTriangles,  // sin z sin a < sin p: t0 and pi - t0
  RightAngle,    // sin z sin a = sin p: t = pi/2
  NoTriangle,    // otherwise
};

// Case 3's two triangles: the sine rule's hour angle t0 = arcsin x (within +-90 degrees),
// and pi - t0.
enum class Triangle { First, Second };

// Why a site (or one of case 3's triangles) has no triangle.
enum class NoTriangle {
  None,
  AltitudeDeclination,    // case 5: no triangle for this altitude and declination
  SunEast,                // the sine rule beyond +-1: the sun east of the meridian, no triangle
  AngleTooLarge,          // an angle of 2^63 rad or more, beyond the sine's reduction
  BeyondPole,             // the colatitude below 0: the site would lie beyond the pole
  ImpossibleAltitude,     // an altitude typed beyond +-90 degrees
  ImpossibleDeclination,  // a declination typed beyond +-90 degrees
};

// Why a pass has no radius.
enum class NoRadius {
  None,
  Site1,         // site 1 has no triangle (site 2 is not examined)
  Site2,         // site 2 has no triangle
  SameZenith,    // the two sites subtend no angle
  BeyondDouble,  // Distance / D beyond the range of a double
  Distance,      // a distance of 0 km or below
};

struct SiteSolution {
  SiteCase Case;
  NoTriangle Reason;  // None when the site is solved
  double Latitude;    // the solution taken
  double HourAngle;
  // Case 3 once the sine rule has given its two hour angles: the triangle taken, and the
  // other: HasOther where it is a solution too, else OtherReason says why it is none
  // (beyond the pole, or no colatitude).
  Triangle Taken;
  bool HasOther;
  NoTriangle OtherReason;
  double OtherLatitude;
  double OtherHourAngle;
};

// One choice of the two sites' triangles and what it gives.
struct Choice {
  Triangle Triangle1;  // at a site of case 3
  Triangle Triangle2;
  double Latitude1;
  double Latitude2;
  double HourAngle1;
  double HourAngle2;
  NoRadius Reason;  // None, SameZenith, BeyondDouble or Distance
  double D;
  double RE;
};

// The radius of the triangles the sites took (SiteSolution's Latitude and HourAngle).
struct RadiusSolution {
  SiteSolution Site1;
  SiteSolution Site2;  // NotExamined when site 1 has no triangle
  NoRadius Reason;     // None when RE holds the radius
  double Q;            // H1 . H2, the normals of the two vertical planes through the sun
  double K;            // cos D, held to -1 .. 1
  double D;            // the angle at the centre, radians
  double RE;           // km
};

// With both sites solved: every choice of their triangles (site 1's first, then site 2's;
// First before Second), one where neither site has two; Of[Chosen] is the triangles the
// sites took, whose radius is the result's, bit for bit. Only what reads them computes
// them (OneSunChoices here, EveryChoice in Compute/pass.h): a pass needs none.
struct Choices {
  int Count;
  int Chosen;
  Choice Of[4];
};

// Solves the triangle pole - zenith - sun of one site (its sides are the sun's polar
// distance p, zenith distance z, the angle a = pi - A at the zenith) for the site's
// latitude and the sun's hour angle; a triangle whose colatitude comes out below 0 would
// put the site beyond the north pole, where it sees the sun the other way: it is none.
// Where the sine rule gives two triangles, both are solved; the second (pi - t0) is taken
// unless only the first is a solution or approxLatitude (radians) is strictly nearer the
// first's.
SiteSolution SolveSite(double declination, double azimuth, double altitude,
                       std::optional<double> approxLatitude = std::nullopt);
// The values as typed (taken.Degrees) are checked: an altitude or a declination beyond
// +-90 degrees leaves its site without a triangle. Solves site 1, then site 2 (not after
// site 1 has none), each with a declination of its own (degrees, as typed or from the sun
// of the site's instant); Reason is Site1, Site2, or None with the radius left to the
// caller (D, RE, Q and K 0).
RadiusSolution SolveSites(const TakenObservation &taken, double declination1, double declination2,
                          const ApproxLatitudes &approx);
// SolveSites with the typed declination at both sites, then RE := Distance / D of the
// triangles taken, D the angle the two sites subtend at the centre, for a distance above
// 0 km; with everything it found on the way.
RadiusSolution ComputeRadius(const TakenObservation &taken, const ApproxLatitudes &approx = {});
RadiusSolution ComputeRadius(const TypedObservation &typed, const ApproxLatitudes &approx = {});
// The choices of triangles of two solved sites; Count 0 where a site has no triangle.
// The one taken has the result's Reason, D and RE, the others' are left 0.
Choices ListChoices(const RadiusSolution &r);
// Every choice of triangles with its radius, for sites that saw one sun (r is
// ComputeRadius's).
Choices OneSunChoices(const Observation &o, const RadiusSolution &r);
// RE := Distance / D, or why there is none: a distance of 0 km or below, coinciding
// observations (D = 0), a radius beyond the range of a double, in this order.
NoRadius RadiusOfAngle(double distance, double d, double &re);
// 2 pi RE in extended precision.
Extended Circumference(double radius);
// The degrees site 2 lies west of site 1 (east negative), in [-180, 180]: the difference
// of the hour angles in degrees, each rounded to double, reduced exactly.
double WestOfSite1(const SiteSolution &site1, const SiteSolution &site2);
