// One pass as the observers measured it, and its radius.
//
// A Pass holds the typed values (degrees and km, TypedObservation), and where the
// observers measured so: a shadow stick's height and the two shadows' lengths (any one
// unit), which give the altitudes in place of the typed ones; each site's instant, which
// gives each site its sun in place of the typed declination.
// ShadowAltitude: the sun's altitude over a vertical stick of the height given whose
// shadow has the length given, atan(height / length) in degrees, 90 for a shadow of
// length 0 (a negative length, which no shadow has, gives more than 90).
// CompassAzimuth: the azimuth (from the south, positive toward the west) of the sun
// whose compass bearing (from the north, positive toward the east) is given, bearing -
// 180 degrees rounded once. A shadow's bearing is its sun's azimuth itself.
// With Refraction each altitude (typed or from a shadow) is made geocentric in
// PassObservation (TrueAltitude with RefractionAir), before anything computes with it.
// ComputePass: without instants, ComputeRadius of PassObservation; with them, ComputeSites
// with each instant's sun, the declination moved by EphemerisOffset degrees; both with
// the approximate latitudes for the choice between two triangles.
#pragma once

#include "Compute/observation.h"
#include "Compute/refraction.h"
#include "Compute/sites.h"
#include "Compute/sun.h"

struct Pass {
  TypedObservation Typed{};
  ApproxLatitudes Approx{};
  bool HasStick = false;
  double StickHeight = 0.0;  // any unit
  double Shadow1 = 0.0;      // the same unit
  double Shadow2 = 0.0;
  bool HasInstants = false;
  Instant Time1{};
  Instant Time2{};
  double EphemerisOffset = 0.0;  // degrees
  bool Refraction = false;
  Air RefractionAir = kStandardAir;
};

double ShadowAltitude(double height, double length);
double CompassAzimuth(double bearing);
// The observation the computation takes: the altitudes from the shadows where there are,
// made geocentric with Refraction.
TypedObservation PassObservation(const Pass &pass);
SitesSolution ComputePass(const Pass &pass);
