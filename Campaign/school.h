// One school of a campaign: its reading of the sun, and where the sun puts it.
//
// A school gives its map position and one reading at an instant: a direction of the sun
// (its azimuth, its compass bearing or its shadow's bearing) with an altitude (typed, or
// from a stick and its shadow), or an altitude alone, read at the site's local noon (the
// shortest shadow). SightOf solves the reading as the dialogue's --times solves a site:
// the sun of the instant (SunSeenAt), the triangle pole - zenith - sun (SolveSite; where
// it has two, the one nearer the map latitude), the longitude from the hour angles. A
// noon reading has the sun on the meridian, on the side of the zenith that the
// declination and the map latitude put it: the sun latitude is the declination plus the
// zenith distance north of the declination, minus it south. With refraction the altitude
// is first made geocentric (TrueAltitude, with the school's air).
// Altered gives the reading with one of the common mistakes undone (or made), for the
// guess at what went wrong with a school far from its map position.
#pragma once

#include <cstdint>
#include <string>

#include "Compute/measuring.h"
#include "Compute/radius.h"
#include "Compute/refraction.h"
#include "Compute/sites.h"
#include "Compute/sun.h"

// A reading: the sun's direction by a way of measuring (Compute/measuring.h), or none
// (Noon), and its altitude by one.
struct Reading {
  bool Noon = true;
  AzimuthBy Azimuth = AzimuthBy::Azimuth;
  double Degrees = 0.0;  // the direction as read, in its way's convention
  AltitudeBy Altitude = AltitudeBy::Altitude;
  double Typed = 0.0;   // AltitudeBy::Altitude: degrees
  double Stick = 0.0;   // any unit
  double Shadow = 0.0;  // the same unit
  Instant Time{};
};

struct School {
  std::string Name;
  double Latitude = 0.0;   // degrees from the map, north positive
  double Longitude = 0.0;  // degrees, east positive
  Reading Read{};
  Air SiteAir = kStandardAir;
  std::uint64_t Line = 0;  // the table's line of its row
};

// Where a school's reading puts it. Reason is None when it has a place.
struct Sight {
  NoTriangle Reason = NoTriangle::None;
  bool Noon = false;
  SunSeen Sun{};           // the sun of the instant
  double Azimuth = 0.0;    // degrees from the south, as the computation took it
  double Altitude = 0.0;   // degrees, geocentric where refraction is on
  double Latitude = 0.0;   // radians
  double Longitude = 0.0;  // radians, east positive (not for a noon reading)
};

// The mistakes a class makes most often, as a reading can undo them.
enum class Mistake { None, HourAhead, HourBehind, Reversed, Swapped, Magnetic };

Sight SightOf(const School &school, bool refraction);
// The reading with mistake undone: the time an hour earlier (HourAhead: the clock was an
// hour ahead) or later, the direction turned by 180 degrees, stick and shadow swapped,
// the direction turned by degrees (Magnetic: east of the compass's north).
Reading Altered(const Reading &reading, Mistake mistake, double degrees = 0.0);
// The direction a reading gives as an azimuth from the south, degrees.
double ReadingAzimuth(const Reading &reading);
// The altitude a reading gives, degrees, before refraction.
double ReadingAltitude(const Reading &reading);
