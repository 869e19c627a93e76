#include "Compute/sun.h"

#include <cmath>
#include <cstdint>

#include "Arith/extended.h"
#include "Compute/observation.h"
#include "Mathe/mathe.h"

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

Extended CosDegrees(Extended degrees) {
  return ExtendedCos(ExtendedFmod(degrees, 360.0L) * kDegree);
}

}  // namespace

// A fraction of a second: a point or a comma, then digits; beyond the 18th they are read
// but cannot move a double's second.
bool TakeFraction(std::string_view &text, double &fraction) {
  if (!TakeChar(text, '.') && !TakeChar(text, ','))
    return true;
  std::uint64_t digits = 0, scale = 1;
  int count = 0;
  for (; !text.empty() && text.front() >= '0' && text.front() <= '9';
       text.remove_prefix(1), ++count)
    if (count < 18) {
      digits = digits * 10 + static_cast<std::uint64_t>(text.front() - '0');
      scale *= 10;
    }
  fraction = static_cast<double>(digits) / static_cast<double>(scale);
  return count > 0;
}

// The date: YYYY-MM-DD, or DD.MM.YYYY as European spreadsheets write it (then a time
// follows after a blank only); false where it is neither or no day of the calendar.
bool TakeDate(std::string_view &text, int &year, int &month, int &day, bool &dotted) {
  dotted = text.size() > 2 && text[2] == '.';
  if (dotted ? !TakeDigits(text, 2, day) || !TakeChar(text, '.') || !TakeDigits(text, 2, month) ||
                   !TakeChar(text, '.') || !TakeDigits(text, 4, year)
             : !TakeDigits(text, 4, year) || !TakeChar(text, '-') || !TakeDigits(text, 2, month) ||
                   !TakeChar(text, '-') || !TakeDigits(text, 2, day))
    return false;
  return month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

bool ParseInstant(std::string_view text, Instant &instant) {
  int year, month, day, hour = 12, minute = 0, second = 0, offset = 0;
  double fraction = 0.0;
  bool dotted;
  if (!TakeDate(text, year, month, day, dotted))
    return false;
  if ((!dotted && TakeChar(text, 'T')) || TakeChar(text, ' ')) {
    if (!TakeDigits(text, 2, hour) || !TakeChar(text, ':') || !TakeDigits(text, 2, minute))
      return false;
    if (TakeChar(text, ':') && (!TakeDigits(text, 2, second) || !TakeFraction(text, fraction)))
      return false;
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
  // A leap second is only ever inserted at 23:59:60 UTC; it then counts on into the next
  // day's first second, as spreadsheets and astropy read it on a day without one.
  const int utcMinute = ((hour * 60 + minute - offset / 60) % 1440 + 1440) % 1440;
  if (second == 60 && utcMinute != 23 * 60 + 59)
    return false;
  std::int64_t seconds =
      DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - offset;
  if (seconds < DaysFromCivil(1900, 1, 1) * 86400 || seconds >= DaysFromCivil(2101, 1, 1) * 86400)
    return false;
  instant.JulianDayUtc = kJulianDayUnixEpoch + (static_cast<double>(seconds) + fraction) / 86400.0;
  return true;
}

// Jean Meeus, Astronomical Algorithms (2nd ed., 1998), chapter 25, the method of lower
// accuracy: the sun's geometric mean longitude and mean anomaly, the equation of the
// centre, the apparent longitude (aberration and the main term of the nutation), and the
// obliquity of the ecliptic (22.2) with its nutation term; sin dec = sin eps sin lambda,
// tan ra = cos eps sin lambda / cos lambda (25.6, 25.7). The longitude takes the
// perturbations by Venus (A, B), Jupiter (C) and the moon (D) and the long-period term E
// of Meeus, Astronomical Formulae for Calculators (4th ed., 1988), chapter 18, whose T
// counts from 1900 January 0.5, one century before J2000: without them the longitude is
// off by up to 0.01 degree, with them by 0.005.
// The Greenwich hour angle is the apparent sidereal time less the right ascension: the
// mean sidereal time (12.4) at UT, taken as UTC, and the equation of the equinoxes, the
// nutation in longitude (22, its four largest terms) times cos eps.
SunPlace SunPlaceAt(const Instant &instant) {
  Extended jd = instant.JulianDayUtc;
  Extended jde = jd + (Extended)TerrestrialMinusUtc(instant.JulianDayUtc) / 86400.0L;
  Extended t = (jde - kJulianDayJ2000) / 36525.0;
  Extended meanLongitude = 280.46646 + t * (36000.76983 + t * 0.0003032);
  Extended anomaly = 357.52911 + t * (35999.05029 - t * 0.0001537);
  Extended centre = (1.914602 - t * (0.004817 + t * 0.000014)) * SinDegrees(anomaly) +
                    (0.019993 - t * 0.000101) * SinDegrees(2.0L * anomaly) +
                    0.000289 * SinDegrees(3.0L * anomaly);
  Extended t1900 = t + 1.0L;
  Extended perturbations = 0.00134 * CosDegrees(153.23 + 22518.7541 * t1900) +
                           0.00154 * CosDegrees(216.57 + 45037.5082 * t1900) +
                           0.00200 * CosDegrees(312.69 + 32964.3577 * t1900) +
                           0.00179 * SinDegrees(350.74 + t1900 * (445267.1142 - t1900 * 0.00144)) +
                           0.00178 * SinDegrees(231.19 + 20.20 * t1900);
  Extended node = 125.04 - 1934.136 * t;
  Extended longitude =
      meanLongitude + centre + perturbations - 0.00569 - 0.00478 * SinDegrees(node);
  Extended obliquity =
      23.0 + (26.0 + (21.448 - t * (46.8150 + t * (0.00059 - t * 0.001813))) / 60.0) / 60.0 +
      0.00256 * CosDegrees(node);
  Extended sinEps = SinDegrees(obliquity), cosEps = CosDegrees(obliquity);
  Extended sinLambda = SinDegrees(longitude), cosLambda = CosDegrees(longitude);
  Extended s = sinEps * sinLambda;

  SunPlace place;
  place.Declination = (double)(ExtendedAtan(s / ExtendedSqrt(1.0 - s * s)) / kDegree);
  double ascension = Degrees(ArcTangens2((double)(cosEps * sinLambda), (double)cosLambda));
  place.RightAscension =
      IsLess(ascension, 0.0) ? (double)((Extended)ascension + 360.0L) : ascension;

  Extended days = jd - kJulianDayJ2000, centuries = days / 36525.0;
  Extended meanSidereal = 280.46061837 + 360.98564736629 * days +
                          centuries * centuries * (0.000387933 - centuries / 38710000.0);
  Extended sunMean = 280.4665 + 36000.7698 * t, moonMean = 218.3165 + 481267.8813 * t;
  Extended nutation = (-17.20 * SinDegrees(node) - 1.32 * SinDegrees(2.0L * sunMean) -
                       0.23 * SinDegrees(2.0L * moonMean) + 0.21 * SinDegrees(2.0L * node)) /
                      3600.0;
  Extended sidereal = meanSidereal + nutation * cosEps;
  place.GreenwichHourAngle = (double)ExtendedRemainder(sidereal - place.RightAscension, 360.0L);
  return place;
}

double SunDeclination(const Instant &instant) { return SunPlaceAt(instant).Declination; }
