#include "Compute/sun.h"

#include <cmath>
#include <cstdint>

#include "Mathe/mathe.h"
#include "Runtime/extended.h"

namespace {

constexpr double kJulianDayUnixEpoch = 2440587.5;  // 1970-01-01 00:00 UTC
constexpr double kJulianDayJ2000 = 2451545.0;      // 2000-01-01 12:00 TT

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar (month 1 to 12).
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
  year -= month <= 2;
  std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  std::int64_t yearOfEra = year - era * 400;
  std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

int DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

// Exactly n decimal digits at the front of text, taken off it.
bool TakeDigits(std::string_view &text, int n, int &value) {
  if (text.size() < static_cast<std::size_t>(n))
    return false;
  value = 0;
  for (int i = 0; i < n; ++i) {
    char c = text[i];
    if (c < '0' || c > '9')
      return false;
    value = value * 10 + (c - '0');
  }
  text.remove_prefix(n);
  return true;
}

bool TakeChar(std::string_view &text, char c) {
  if (text.empty() || text.front() != c)
    return false;
  text.remove_prefix(1);
  return true;
}

// TT - UTC in seconds: Delta T as observed at the start of each decade from 1900 (the
// almanacs' tables), linear between, the last value held after it. An error of a minute
// moves the declination by less than 0.0003 degree.
double TerrestrialMinusUtc(double julianDay) {
  static const double deltaT[] = {-2.72, 10.38, 21.16, 24.02, 24.33, 29.15, 33.15,
                                  40.18, 50.54, 56.86, 63.83, 66.07, 69.36};
  constexpr int last = sizeof deltaT / sizeof deltaT[0] - 1;
  double decades = (julianDay - 2415020.5) / 3652.5;  // from 1900-01-01
  if (decades <= 0.0)
    return deltaT[0];
  if (decades >= last)
    return deltaT[last];
  int i = static_cast<int>(decades);
  return deltaT[i] + (deltaT[i + 1] - deltaT[i]) * (decades - i);
}

Extended SinDegrees(Extended degrees) {
  return ExtendedSin(ExtendedFmod(degrees, 360.0L) * kDegree);
}

}  // namespace

bool ParseInstant(std::string_view text, Instant &instant) {
  int year, month, day, hour = 12, minute = 0, second = 0, offset = 0;
  if (!TakeDigits(text, 4, year) || !TakeChar(text, '-') || !TakeDigits(text, 2, month) ||
      !TakeChar(text, '-') || !TakeDigits(text, 2, day))
    return false;
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
    return false;
  if (TakeChar(text, 'T')) {
    if (!TakeDigits(text, 2, hour) || !TakeChar(text, ':') || !TakeDigits(text, 2, minute))
      return false;
    if (TakeChar(text, ':') && !TakeDigits(text, 2, second))
      return false;
    // 60 is a leap second.
    if (hour > 23 || minute > 59 || second > 60)
      return false;
    if (!TakeChar(text, 'Z') && !text.empty()) {
      int sign = text.front() == '+' ? 1 : text.front() == '-' ? -1 : 0;
      int offsetHours, offsetMinutes;
      text.remove_prefix(1);
      if (sign == 0 || !TakeDigits(text, 2, offsetHours) || !TakeChar(text, ':') ||
          !TakeDigits(text, 2, offsetMinutes) || offsetHours > 23 || offsetMinutes > 59)
        return false;
      offset = sign * (offsetHours * 3600 + offsetMinutes * 60);
    }
  }
  if (!text.empty())
    return false;
  std::int64_t seconds =
      DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - offset;
  if (seconds < DaysFromCivil(1900, 1, 1) * 86400 || seconds >= DaysFromCivil(2101, 1, 1) * 86400)
    return false;
  instant.JulianDayUtc = kJulianDayUnixEpoch + static_cast<double>(seconds) / 86400.0;
  return true;
}

// Jean Meeus, Astronomical Algorithms (2nd ed., 1998), chapter 25, the method of lower
// accuracy: the sun's geometric mean longitude and mean anomaly, the equation of the
// centre, the apparent longitude (aberration and the main term of the nutation), and the
// obliquity of the ecliptic (22.2) with its nutation term; sin dec = sin eps sin lambda.
// Meeus gives the longitude to 0.01 degree; the declination came within 0.0038 degree of
// the IAU 2006/2000A positions (ERFA) at 57,000 instants from 1900 to 2100, 0.0035 on the
// table of tests/Compute/sun_reference.txt.
double SunDeclination(const Instant &instant) {
  Extended jde =
      (Extended)instant.JulianDayUtc + (Extended)TerrestrialMinusUtc(instant.JulianDayUtc) / 86400.0L;
  Extended t = (jde - kJulianDayJ2000) / 36525.0;
  Extended meanLongitude = 280.46646 + t * (36000.76983 + t * 0.0003032);
  Extended anomaly = 357.52911 + t * (35999.05029 - t * 0.0001537);
  Extended centre = (1.914602 - t * (0.004817 + t * 0.000014)) * SinDegrees(anomaly) +
                       (0.019993 - t * 0.000101) * SinDegrees(2.0L * anomaly) +
                       0.000289 * SinDegrees(3.0L * anomaly);
  Extended node = 125.04 - 1934.136 * t;
  Extended longitude = meanLongitude + centre - 0.00569 - 0.00478 * SinDegrees(node);
  Extended obliquity =
      23.0 + (26.0 + (21.448 - t * (46.8150 + t * (0.00059 - t * 0.001813))) / 60.0) / 60.0 +
      0.00256 * SinDegrees(node + 90.0);
  Extended s = SinDegrees(obliquity) * SinDegrees(longitude);
  return (double)(ExtendedAtan(s / ExtendedSqrt(1.0 - s * s)) / kDegree);
}
