// The radius of the earth from the two sites' observations of the sun.
//
// SolveSite solves the triangle pole - zenith - sun of one site from the declination and
// the sun's azimuth (from the south, positive west) and altitude, all radians; it gives
// the site's latitude and the sun's hour angle, or writes "no solution!" and gives none.
// ComputeRadius solves site 1, then site 2 (from Dialog), and stores the radius
// Distance / D into RE, D being the angle the sites subtend at the centre; it returns
// whether it stored one.
#pragma once

#include "Mathe/vektor.h"

struct SiteSolution {
  double Latitude;
  double HourAngle;
};

bool SolveSite(int site, double declination, double azimuth, double altitude,
               SiteSolution &solution);
double Colatitude(double p, double z, double a, double t);
Vektor VerticalPlaneNormal(double latitude, double hourAngle, double azimuth);
bool RadiusFromSites(SiteSolution site1, SiteSolution site2, double &re);
bool ComputeRadius(double &re);
