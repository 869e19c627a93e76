// The sun's apparent geocentric declination at an instant, for the declination question.
//
// ParseInstant reads ISO 8601 and the forms spreadsheets write: a date "2027-03-20"
// (12:00 UTC), a date and time "2027-03-20T11:42" or "2027-03-20 11:42", with seconds
// "11:42:30" and their fraction "11:42:30.25" (or "11:42:30,25"), UTC without a zone,
// with "Z" or an offset "+02:00" / "-05:30". It fails on anything else and outside
// 1900-01-01 to 2100-12-31.
// SunDeclination gives degrees.
#pragma once

#include <string_view>

struct Instant {
  double JulianDayUtc;  // days, UTC
};

bool ParseInstant(std::string_view text, Instant &instant);
double SunDeclination(const Instant &instant);
