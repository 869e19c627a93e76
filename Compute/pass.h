// One pass as the observers measured it, and its result.
//
// A Pass holds how it was measured (Compute/measuring.h), the typed values (degrees and
// km, TypedObservation) and what the ways of measuring read in their place: a shadow
// stick's height and the two shadows' lengths (any one unit), which give the altitudes;
// each site's instant, which gives each site its sun in place of the typed declination.
#pragma once

#include "Compute/measuring.h"
#include "Compute/observation.h"
#include "Compute/refraction.h"
#include "Compute/sites.h"
#include "Compute/sun.h"

struct Pass {
  Measuring How{};
  // The azimuths are the sun's (SunAzimuth of what was read); the altitudes are read
  // with AltitudeBy::Altitude, the declination with SunBy::Declination.
  TypedObservation Typed{};
  ApproxLatitudes Approx{};
  double StickHeight = 0.0;  // AltitudeBy::Shadow: any unit
  double Shadow1 = 0.0;      // the same unit
  double Shadow2 = 0.0;
  Instant Time1{};  // SunBy::Instants
  Instant Time2{};
  double EphemerisOffset = 0.0;  // degrees, the sampling's move of the instants' suns
  // --refraction: each altitude, read or from a shadow, made geocentric (TrueAltitude)
  // before anything computes with it.
  bool Refraction = false;
  Air RefractionAir = kStandardAir;
};

// The sun's altitude over a vertical stick of the height given whose shadow has the
// length given, atan(height / length) in degrees, 90 for a shadow of length 0 (a negative
// length, which no shadow has, gives more than 90).
double ShadowAltitude(double height, double length);
// The sun's azimuth from what a site read by that kind: a compass bearing of the sun less
// 180 degrees, rounded once; an azimuth or a shadow's bearing as it is.
double SunAzimuth(AzimuthBy by, double reading);
// The observation taken, then ComputeRadius with the typed declination, or ComputeSites
// with each instant's sun (the declination moved by EphemerisOffset degrees); both with
// the approximate latitudes for the choice between two triangles.
PassResult ComputePass(const Pass &pass);
// Every choice of the triangles with its radius, for what shows them (the details, the
// batch's note); Of[Chosen] is the result's.
Choices EveryChoice(const PassResult &result);
