// The radius of the earth from two sites' simultaneous observations of the sun.
//
// Angles are radians: the azimuth A is counted from the south, positive toward the west;
// the altitude h above the horizon; declination, latitude north-positive; the hour angle
// positive west of the meridian. Nothing is reduced to a range. Arithmetic is x87
// extended, rounded to double at the rounding points marked in the code.
// SolveSite solves the triangle pole - zenith - sun of one site (its sides are the sun's
// polar distance p, zenith distance z, the angle a = pi - A at the zenith) for the site's
// latitude and the sun's hour angle, writing " Two solutions!" and the chosen latitude
// when the triangle has two. An observation that admits no triangle, or would make the
// computation fault, writes "no solution!" and gives none.
// ComputeRadius solves site 1, then site 2 (from Dialog), and stores RE := Distance / D,
// D the angle the two sites subtend at the centre; when a site or D gives no answer it
// writes "no solution!", leaves RE as it was and returns false.
#pragma once

#include "Mathe/vektor.h"

struct SiteSolution {
  double Latitude;
  double HourAngle;
};

bool SolveSite(int site, double declination, double azimuth, double altitude,
               SiteSolution &solution);
bool Colatitude(double p, double z, double a, double t, double &c);
Vektor VerticalPlaneNormal(double latitude, double hourAngle, double azimuth);
bool RadiusFromSites(SiteSolution site1, SiteSolution site2, double &re);
bool ComputeRadius(double &re);
