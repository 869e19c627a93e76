// The sun's declination and Greenwich hour angle against the IAU standard
// (tests/Compute/sun_reference.txt, made by tests/Compute/sun_reference.py with astropy),
// and the instants of the command line.
#include "Compute/sun.h"
#include "KernDos/realform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

#include "Arith/extended.h"
#include "support/armed.h"
#include "support/run.h"

namespace {

class SunArmed : public Armed {};

TEST_F(SunArmed, DeclinationAndHourAngleWithinAHundredthOfADegreeFrom1900To2100) {
  std::istringstream table(testrun::FileBytes(SUN_REFERENCE));
  std::string line;
  int rows = 0;
  double largest = 0.0, largestHourAngle = 0.0;
  std::string where, whereHourAngle;
  while (std::getline(table, line)) {
    if (line.empty() || line[0] == '#')
      continue;
    std::istringstream fields(line);
    std::string when;
    double reference, referenceHourAngle;
    ASSERT_TRUE(fields >> when >> reference >> referenceHourAngle) << line;
    Instant instant;
    ASSERT_TRUE(ParseInstant(when, instant)) << when;
    SunPlace place = SunPlaceAt(instant);
    EXPECT_EQ(SunDeclination(instant), place.Declination) << when;
    double error = std::fabs(place.Declination - reference);
    EXPECT_LE(error, 0.01) << when;
    if (error > largest)
      largest = error, where = when;
    // The hour angle as the rest of the program takes it, against the IAU standard's.
    EXPECT_GE(place.GreenwichHourAngle, -180.0) << when;
    EXPECT_LE(place.GreenwichHourAngle, 180.0) << when;
    EXPECT_GE(place.RightAscension, 0.0) << when;
    EXPECT_LT(place.RightAscension, 360.0) << when;
    double hourAngleError =
        std::fabs(std::remainder(place.GreenwichHourAngle - referenceHourAngle, 360.0));
    EXPECT_LE(hourAngleError, 0.01) << when;
    if (hourAngleError > largestHourAngle)
      largestHourAngle = hourAngleError, whereHourAngle = when;
    ++rows;
  }
  EXPECT_GT(rows, 2000);
  std::printf(
      "largest error: declination %.6f degree at %s, Greenwich hour angle %.6f degree at %s\n",
      largest, where.c_str(), largestHourAngle, whereHourAngle.c_str());
}

TEST(Instant, TheFormsOfIso8601) {
  struct Case {
    const char *text;
    double julianDay;
  };
  const Case cases[] = {
      {"2000-01-01", 2451545.0},        // a date alone is noon UTC
      {"2000-01-01T12:00", 2451545.0},  // a time without a zone is UTC
      {"2000-01-01T12:00:00Z", 2451545.0},
      {"2000-01-01T13:30+01:30", 2451545.0},
      {"2000-01-01T06:00-06:00", 2451545.0},
      {"2000-01-01T00:00:30", 2451544.5 + 30.0 / 86400.0},
      {"1900-01-01T00:00", 2415020.5},  // the first instant
      {"1900-01-01T02:00+02:00", 2415020.5},
      {"2100-12-31T23:59:59Z", 2488434.5 - 1.0 / 86400.0},  // the last second
      {"2024-02-29", 2460370.0},
      {"2000-02-29", 2451604.0},
      // A leap second, only at 23:59:60 UTC: read as the next day's first second.
      {"2016-12-31T23:59:60Z", 2457754.5},
      {"2016-12-31T23:59:60.5", 2457754.5 + 0.5 / 86400.0},
      {"2017-01-01T00:59:60+01:00", 2457754.5},
      {"2016-12-31T18:29:60-05:30", 2457754.5},
      {"2027-03-21 05:29:60+05:30", 2461485.5},
      {"2101-01-01T00:59:59+01:00", 2488434.5 - 1.0 / 86400.0},
      // The day first with dots, as European spreadsheets write it.
      {"01.01.2000", 2451545.0},
      {"20.03.2027 12:21", 2461485.0 + 21.0 / 1440.0},
      {"20.03.2027 12:21:30", 2461485.0 + (21.0 * 60 + 30) / 86400.0},
      {"20.03.2027 12:21:30,5", 2461485.0 + (21.0 * 60 + 30.5) / 86400.0},
      {"20.03.2027 14:21+02:00", 2461485.0 + 21.0 / 1440.0},
      {"31.12.2016 23:59:60", 2457754.5},
      // The forms spreadsheets write: a blank for the T, fractions of a second.
      {"2000-01-01 12:00", 2451545.0},
      {"2000-01-01 13:30:00+01:30", 2451545.0},
      {"2000-01-01 00:00:30.25", 2451544.5 + 30.25 / 86400.0},
      {"2000-01-01T00:00:30,25Z", 2451544.5 + 30.25 / 86400.0},
      {"2000-01-01T11:59:59.999999999999999999999Z", 2451545.0},
      {"2100-12-31T23:59:59.5", 2488434.5 - 0.5 / 86400.0},
  };
  for (const Case &c : cases) {
    Instant instant{};
    ASSERT_TRUE(ParseInstant(c.text, instant)) << c.text;
    EXPECT_NEAR(instant.JulianDayUtc, c.julianDay, 1e-8) << c.text;
  }
}

TEST(Instant, AnythingElseFails) {
  const char *const cases[] = {
      "",
      "2027",
      "2027-03",
      "2027-3-20",
      "27-03-20",
      "2027-03-20T",
      "2027-03-20T11",
      "2027-03-20T11:4",
      "2027-03-20  11:42",
      "2027-03-20t11:42",
      "2027-03-20T11:42z",
      "2027-03-20T11:42+0200",
      "2027-03-20T11:42+02",
      "2027-03-20T11:42.5",
      "2027-03-20T11:42:30.",
      "2027-03-20T11:42:30.5.",
      "2027-03-20 11:42:30 Z",
      "2027-03-20T11:42:30.-5",
      "2027-03-20 ",
      "2027-03-20T11:42 ",
      " 2027-03-20",
      "2027-03-20x",
      "2027-00-10",
      "2027-13-10",
      "2027-04-31",
      "2027-02-29",
      "1900-02-29",
      "2027-03-00",
      "2027-03-20T24:00",
      "2027-03-20T11:60",
      "2027-03-20T11:42:61",
      // A leap second at any other minute than 23:59 UTC.
      "2027-03-20T12:30:60",
      "2027-03-20T10:00:60",
      "2027-03-20T23:58:60Z",
      "2027-03-20T23:59:60+01:00",  // 22:59:60 UTC
      "2027-03-21T00:59:60-01:00",  // 01:59:60 UTC
      "2027-03-20T23:59:61",
      "2100-12-31T23:59:60Z",  // 2101 by then
      // The dotted form: the day first, two digits each, a blank before the time.
      "20.03.2027T12:21",
      "20.3.2027",
      "2.03.2027",
      "20.03.27",
      "20.03.2027 12",
      "20.03.2027  12:21",
      "31.04.2027",
      "29.02.2027",
      "20-03-2027",
      "20.03-2027",
      "20.03.2027 12:30:60",
      "2027-03-20T11:42+24:00",
      "2027-03-20T11:42+02:60",
      "1899-12-31",
      "1899-12-31T23:59:59Z",
      "1900-01-01T00:59+01:00",  // 1899 in UTC
      "2101-01-01T00:00",
      "2100-12-31T23:00-01:00",
      "+2027-03-20",
      "2027-03-20Z",
  };
  for (const char *text : cases) {
    Instant instant{};
    EXPECT_FALSE(ParseInstant(text, instant)) << text;
  }
}

// Two decimals, the sign only where the rounded value is not 0.
TEST_F(SunArmed, DeclinationText) {
  struct Case {
    const char *when;
    const char *text;
  };
  const Case cases[] = {
      {"2027-06-21", "23.44"},
      {"2027-12-22", "-23.44"},
      {"2027-03-20T11:42", "-0.14"},
  };
  for (const Case &c : cases) {
    Instant instant;
    ASSERT_TRUE(ParseInstant(c.when, instant));
    EXPECT_EQ(OfferedText(SunDeclination(instant), 2), c.text) << c.when;
  }
  // Across the March equinox, minute by minute: never "-0.00", and always the value.
  Instant start;
  ASSERT_TRUE(ParseInstant("2027-03-20T10:00Z", start));
  for (int minute = 0; minute < 12 * 60; ++minute) {
    Instant instant{start.JulianDayUtc + minute / 1440.0};
    std::string text = OfferedText(SunDeclination(instant), 2);
    EXPECT_NE(text, "-0.00");
    EXPECT_NEAR(std::strtod(text.c_str(), nullptr), SunDeclination(instant), 0.005 + 1e-12);
  }
}

}  // namespace
