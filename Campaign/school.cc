#include "Campaign/school.h"

#include <optional>

#include "Arith/extended.h"
#include "Compute/pass.h"

namespace {

constexpr double kHourInDays = 0x1.5555555555555p-5;  // 1/24, rounded once

// As the batch mode checks a typed altitude and declination: beyond +-90 no sky shows
// them.
bool Possible(double degrees) { return !IsGreater(degrees < 0.0 ? -degrees : degrees, 90.0); }

}  // namespace

double ReadingAzimuth(const Reading &reading) {
  return SunAzimuth(reading.Azimuth, reading.Degrees);
}

double ReadingAltitude(const Reading &reading) {
  switch (reading.Altitude) {
    case AltitudeBy::Altitude: return reading.Typed;
    case AltitudeBy::Shadow: return ShadowAltitude(reading.Stick, reading.Shadow);
  }
  return reading.Typed;
}

// The sun latitude of a noon reading is the declination and the zenith distance added
// in extended precision, rounded once in degrees, then in radians as any typed angle.
Sight SightOf(const School &school, bool refraction) {
  Sight s;
  s.Noon = school.Read.Noon;
  s.Sun = SunSeenAt(school.Read.Time, 0.0);
  double altitude = ReadingAltitude(school.Read);
  s.Altitude = refraction ? TrueAltitude(altitude, school.SiteAir) : altitude;
  if (!Possible(s.Altitude)) {
    s.Reason = NoTriangle::ImpossibleAltitude;
    return s;
  }
  if (s.Noon) {
    Extended zenith = (Extended)90.0 - s.Altitude;
    bool north = IsGreaterEqual(school.Latitude, s.Sun.Declination);
    s.Latitude = Radians((double)((Extended)s.Sun.Declination + (north ? zenith : -zenith)));
    return s;
  }
  s.Azimuth = ReadingAzimuth(school.Read);
  SiteSolution site = SolveSite(Radians(s.Sun.Declination), AzimuthRadians(s.Azimuth),
                                Radians(s.Altitude), std::optional(Radians(school.Latitude)));
  s.Reason = site.Reason;
  if (s.Reason == NoTriangle::None) {
    s.Latitude = site.Latitude;
    s.Longitude = SiteLongitude(site.HourAngle, s.Sun.GreenwichHourAngle);
  }
  return s;
}

Reading Altered(const Reading &reading, Mistake mistake, double degrees) {
  Reading r = reading;
  switch (mistake) {
    case Mistake::None: break;
    case Mistake::HourAhead:
    case Mistake::HourBehind: {
      double hour = mistake == Mistake::HourAhead ? -kHourInDays : kHourInDays;
      r.Time.JulianDayUtc = (double)((Extended)r.Time.JulianDayUtc + hour);
      break;
    }
    case Mistake::Reversed: r.Degrees = (double)((Extended)r.Degrees + 180.0); break;
    case Mistake::Swapped:
      r.Stick = reading.Shadow;
      r.Shadow = reading.Stick;
      break;
    case Mistake::Magnetic: r.Degrees = (double)((Extended)r.Degrees + degrees); break;
  }
  return r;
}
