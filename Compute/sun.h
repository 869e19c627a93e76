// The sun's apparent geocentric place at an instant: the declination question's default,
// and each site's sun when the sites observed at instants of their own.
#pragma once

#include <string_view>

struct Instant {
  double JulianDayUtc;  // days, UTC
};

struct SunPlace {
  double Declination;         // degrees
  double RightAscension;      // degrees
  double GreenwichHourAngle;  // degrees
};

// One standard deviation of the declination's error, degrees: the root mean square of
// its error against the IAU positions (0.0004 degree), rounded up to a thousandth.
inline constexpr double kEphemerisDeclinationError = 0.001;

// Reads ISO 8601 and the forms spreadsheets write: a date "2027-03-20" (12:00 UTC), a date
// and time "2027-03-20T11:42" or "2027-03-20 11:42", with seconds "11:42:30" and their
// fraction "11:42:30.25" (or "11:42:30,25"), UTC without a zone, with "Z" or an offset
// "+02:00" / "-05:30"; also the day first with dots, as European spreadsheets write it,
// "20.03.2027" and "20.03.2027 12:21" (with seconds, a fraction and a zone as above). A leap
// second is only 23:59:60 UTC (after the offset), and it reads as the first second of the
// next day (23:59:60.25 as 00:00:00.25), as spreadsheets and astropy read it on a day
// without one. Fails on anything else and outside 1900-01-01 to 2100-12-31
// (Words/reasons.h's kNotAnInstant says so).
bool ParseInstant(std::string_view text, Instant &instant);
// Degrees: the declination (north positive), the right ascension (0 to 360) on the true
// equator and equinox of date, and the Greenwich hour angle (west positive, -180 to 180),
// which takes UTC for UT1 (within 0.9 s since 1972). From 1900 to 2100 the declination
// lies within 0.002 degree and the Greenwich hour angle within 0.006 degree of the IAU
// 2006/2000A positions (tests/Compute/sun_reference.txt).
SunPlace SunPlaceAt(const Instant &instant);
// SunPlaceAt's declination.
double SunDeclination(const Instant &instant);
