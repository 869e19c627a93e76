// Two sites that saw the sun each at an instant of its own: where they lie, and the
// radius from the angle between them.
//
// Angles are radians, but for the declinations the computation takes (degrees, as typed).
// SunSeen is the sun of one site's instant: its declination and its Greenwich hour angle
// (west positive), as SunPlaceAt gives them (SunSeenAt, with the declination moved by an
// offset in degrees, which the sampling uses).
// SiteLongitude: the hour angle at the site less the one at Greenwich, east positive, in
// [-pi, pi]. CentralAngle: the angle at the earth's centre between two places (latitude,
// longitude) by the haversine, hav D = hav(phi2 - phi1) + cos phi1 cos phi2
// hav(lambda2 - lambda1), D = 2 atan2(sqrt h, sqrt(1 - h)): the differences enter
// directly, so a small D keeps its relative accuracy, and D near pi its absolute one.
// ComputeSites takes the values as typed (or as the shadows gave them) and solves each
// site's triangle with its own declination (SolveSites: the checks of impossible values,
// the choice between two triangles by the approximate latitudes), then gives each choice
// of triangles its longitudes and RE := Distance / D (RadiusOfAngle), the result the
// choice taken, and each solved site the longitude of its triangle taken. Two suns that
// are the same (one instant) take ComputeRadius for that declination, bit for bit, and
// the longitudes from their common hour angle. The observation's Declination is not used.
// WestOfSite1 of a solution: the degrees site 2 lies west of site 1 (east negative), in
// [-180, 180], from the two longitudes where both sites have one, else from the hour
// angles (WestOfSite1 of the sites).
#pragma once

#include "Compute/observation.h"
#include "Compute/radius.h"
#include "Compute/sun.h"

struct SunSeen {
  double Declination;         // degrees
  double GreenwichHourAngle;  // radians
};

struct SitesSolution {
  RadiusSolution Radius;  // Q and K are 0 where the suns differ
  bool SameSun;           // the two instants give one sun
  double Declination1;    // radians, the sun's at each site
  double Declination2;
  double GreenwichHourAngle1;  // radians, the sun's at each site's instant
  double GreenwichHourAngle2;
  bool HasLongitude1;  // the site is solved
  bool HasLongitude2;
  double Longitude1;  // radians, east positive
  double Longitude2;
};

SunSeen SunSeenAt(const Instant &instant, double declinationOffset);
double SiteLongitude(double hourAngle, double greenwichHourAngle);
double CentralAngle(double latitude1, double longitude1, double latitude2, double longitude2);
SitesSolution ComputeSites(const TypedObservation &typed, const SunSeen &sun1, const SunSeen &sun2,
                           const ApproxLatitudes &approx = {});
double WestOfSite1(const SitesSolution &sites);
