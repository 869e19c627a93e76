// Two sites that saw the sun each at an instant of its own: where they lie, and the
// radius from the angle between them.
//
// Angles are radians, but for the declinations the computation takes (degrees, as typed).
// A pass's result (PassResult) holds the observation taken, the sites' suns and places,
// and the radius; ComputeSites gives it for two suns, ComputePass (Compute/pass.h) for
// every way of measuring.
#pragma once

#include "Compute/observation.h"
#include "Compute/radius.h"
#include "Compute/sun.h"

struct SunSeen {
  double Declination;         // degrees
  double GreenwichHourAngle;  // radians
};

// The sun of each site and the sites' longitudes.
struct SitesSolution {
  bool SameSun;         // one sun for both: one instant, or the declination typed
  double Declination1;  // radians, the sun's at each site
  double Declination2;
  double GreenwichHourAngle1;  // radians, the sun's at each site's instant
  double GreenwichHourAngle2;
  bool HasLongitude1;  // the site is solved
  bool HasLongitude2;
  double Longitude1;  // radians, east positive
  double Longitude2;
};

// What a pass's computation took and found.
struct PassResult {
  TakenObservation Taken;  // the declination the sun's where the two suns are one
  SitesSolution Sites;
  RadiusSolution Radius;  // Q and K are 0 where the suns differ
};

// The sun of one site's instant: its declination and Greenwich hour angle (west positive)
// as SunPlaceAt gives them, the declination moved by an offset in degrees (the sampling's).
SunSeen SunSeenAt(const Instant &instant, double declinationOffset);
// The hour angle at the site less the one at Greenwich, east positive, in [-pi, pi].
double SiteLongitude(double hourAngle, double greenwichHourAngle);
// The angle at the earth's centre between two places (latitude, longitude) by the
// haversine, hav D = hav(phi2 - phi1) + cos phi1 cos phi2 hav(lambda2 - lambda1),
// D = 2 atan2(sqrt h, sqrt(1 - h)): the differences enter directly, so a small D keeps its
// relative accuracy, and D near pi its absolute one.
double CentralAngle(double latitude1, double longitude1, double latitude2, double longitude2);
// Solves each site's triangle with its own declination (SolveSites: the checks of
// impossible values, the choice between two triangles by the approximate latitudes), then
// RE := Distance / D (RadiusOfAngle) of the triangles taken, D from their longitudes; each
// solved site gets the longitude of its triangle. Two suns that are the same (one instant)
// take ComputeRadius for that declination, bit for bit, and the longitudes from their
// common hour angle. The observation's Declination is not used.
PassResult ComputeSites(const TakenObservation &taken, const SunSeen &sun1, const SunSeen &sun2,
                        const ApproxLatitudes &approx = {});
// Every choice of triangles with its radius, for sites that saw two suns: each choice's D
// from its own longitudes, as ComputeSites computes the one taken.
Choices TwoSunChoices(const PassResult &result);
// The degrees site 2 lies west of site 1 (east negative), in [-180, 180], from the two
// longitudes where both sites have one, else from the hour angles (WestOfSite1 of the
// sites).
double WestOfSite1(const PassResult &result);
