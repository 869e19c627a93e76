#include "main/details.h"

#include <cmath>
#include <string>

#include "KernDos/kerndos.h"
#include "KernDos/realform.h"
#include "Mathe/mathe.h"
#include "Runtime/extended.h"

namespace {

// One line of the program's own text, in the console's letters.
void Line(const std::string &text) {
  WriteDosText(text);
  WriteLineEnd();
  IoCheck();
}

std::string Fixed(Extended value, int decimals) { return FixedRealText(value, 1, decimals); }

// Up to six decimals, without the trailing zeros: an option's value as it was meant.
std::string Short(double value) {
  std::string text = Fixed(value, 6);
  while (text.back() == '0')
    text.pop_back();
  if (text.back() == '.')
    text.pop_back();
  return text;
}

std::string Latitude(double radians) {
  double degrees = Degrees(radians);
  return Fixed(std::fabs(degrees), 2) + (degrees < 0.0 ? " deg S" : " deg N");
}

// 12:00 when the sun is in the meridian, an hour for every 15 degrees to the west.
std::string SolarTime(double hourAngle) {
  double minutes = std::round(720.0 + Degrees(hourAngle) * 4.0);
  long long m = static_cast<long long>(minutes) % 1440;
  if (m < 0)
    m += 1440;
  char text[6] = {static_cast<char>('0' + m / 600), static_cast<char>('0' + m / 60 % 10), ':',
                  static_cast<char>('0' + m % 60 / 10), static_cast<char>('0' + m % 10), '\0'};
  return text;
}

const char *TriangleMissing(NoTriangle reason) {
  switch (reason) {
    case NoTriangle::AltitudeDeclination:
      return "no triangle for this altitude and declination";
    case NoTriangle::SunEast:
      return "no triangle: the sun is east of the meridian without one";
    case NoTriangle::AngleTooLarge:
      return "no triangle: an angle is too large to reduce";
    case NoTriangle::None:
      break;
  }
  return "";
}

void ShowSite(int number, const SiteSolution &s) {
  std::string site = number == 1 ? " site 1: " : " site 2: ";
  if (s.Reason != NoTriangle::None) {
    Line(site + TriangleMissing(s.Reason));
    return;
  }
  if (s.HasOther)
    Line(site + "two triangles; the computation takes latitude " + Latitude(s.Latitude) +
              (s.HasOtherLatitude ? ", the other gives " + Latitude(s.OtherLatitude)
                                  : ", the other gives no latitude"));
  else if (s.Case == SiteCase::Isosceles)
    Line(site + "one triangle, isosceles");
  else if (s.Case == SiteCase::RightAngle)
    Line(site + "one triangle, with a right angle at the sun");
  else
    Line(site + "one triangle");
  Line("   latitude " + Latitude(s.Latitude) + ", hour angle " +
            Fixed(Degrees(s.HourAngle), 2) + " deg, local apparent solar time " +
            SolarTime(s.HourAngle));
}

const char *InputName(Field input) {
  static const char *const names[] = {"the azimuth at site 1", "the altitude at site 1",
                                      "the azimuth at site 2", "the altitude at site 2",
                                      "the distance",          "the declination"};
  static_assert(sizeof names / sizeof names[0] == kFieldCount);
  return names[static_cast<int>(input)];
}

}  // namespace

void ShowDetails(const RadiusSolution &r) {
  ShowSite(1, r.Site1);
  if (r.Reason == NoRadius::Site1) {
    Line(" site 2: not examined");
    Line(" no radius: site 1 has no triangle");
    Line("");
    return;
  }
  ShowSite(2, r.Site2);
  if (r.Reason == NoRadius::Site2) {
    Line(" no radius: site 2 has no triangle");
    Line("");
    return;
  }
  // Hour angles grow to the west: their difference is the sites' difference in longitude.
  double east =
      (double)ExtendedRemainder(Degrees(r.Site1.HourAngle) - Degrees(r.Site2.HourAngle), 360.0L);
  if (east == 0.0)
    Line(" difference in longitude: none, the sites share their meridian");
  else
    Line(" difference in longitude: site 2 lies " + Fixed(std::fabs(east), 2) + " deg " +
              (east > 0.0 ? "west" : "east") + " of site 1");
  Line(" angle at the earth's centre D = " + Fixed(Degrees(r.D), 4) + " deg");
  if (r.Reason == NoRadius::SameZenith) {
    Line(" no radius: the two sites share their zenith");
  } else if (r.Reason == NoRadius::BeyondDouble) {
    Line(" no radius: the distance over D is beyond the range of numbers");
  } else {
    Line(" RE = " + Fixed(r.RE, 1) + " km, circumference 2 pi RE = " +
              Fixed(2.0L * kPi * r.RE, 1) + " km");
    double percent = (double)((r.RE / (Extended)kMeanEarthRadius - 1.0L) * 100.0L);
    Line(" RE against the mean earth radius of " + Fixed(kMeanEarthRadius, 1) + " km: " +
              (percent >= 0.0 ? "+" : "") + Fixed(percent, 2) + " %");
  }
  Line("");
}

void ShowSpread(const RadiusSpread &spread, const UncertaintyOptions &options) {
  Line(" uncertainty: angles +-" + Short(options.AngleError) + " deg, distance +-" +
            Short(options.DistancePercent) + " %, " + std::to_string(options.Samples) +
            " samples, seed " + std::to_string(options.Seed));
  if (spread.Solved == 0) {
    Line("   no sample has a radius");
  } else {
    Line("   median RE = " + Fixed(spread.Median, 1) + " km");
    Line("   68 % of the samples: " + Fixed(spread.Low68, 1) + " km to " +
              Fixed(spread.High68, 1) + " km");
    Line("   95 % of the samples: " + Fixed(spread.Low95, 1) + " km to " +
              Fixed(spread.High95, 1) + " km");
  }
  Line("   samples without a radius: " + std::to_string(spread.Unsolved));
  if (!spread.HasMainInput)
    Line("   no input's error alone moves the radius");
  else
    Line("   most of the spread comes from " + std::string(InputName(spread.MainInput)) +
              " (its error alone: +-" + Fixed(spread.MainContribution, 1) + " km)");
  Line("");
}
