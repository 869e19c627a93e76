// Sites that saw the sun each at its own instant: the real towns of
// tests/Compute/instants_reference.txt (the sun's apparent positions from astropy, the
// distances on the WGS84 ellipsoid) must give their places and the earth's radius back;
// the central angle against exact cases; one instant takes the simultaneous computation.
#include "Compute/sites.h"
#include "Compute/pass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Arith/extended.h"
#include "support/armed.h"
#include "support/bits.h"
#include "support/run.h"

namespace {

constexpr double kPiD = 3.141592653589793;
constexpr double kEarthRadius = 6371.0;  // km, the mean radius

double ToDegrees(double radians) { return radians * (180.0 / kPiD); }
double ToRadians(double degrees) { return degrees * (kPiD / 180.0); }

class Sites : public Armed {};

struct Town {
  std::string name, when;
  double latitude, longitude, azimuth, altitude;
};

struct Row {
  Town site[2];
  double distance;
};

std::vector<Row> ReferenceRows() {
  std::istringstream table(testrun::FileBytes(INSTANTS_REFERENCE));
  std::vector<Row> rows;
  std::string line;
  while (std::getline(table, line)) {
    if (line.empty() || line[0] == '#')
      continue;
    std::istringstream fields(line);
    Row row;
    for (Town &t : row.site)
      fields >> t.name >> t.latitude >> t.longitude >> t.when >> t.azimuth >> t.altitude;
    fields >> row.distance;
    EXPECT_TRUE(fields) << line;
    rows.push_back(row);
  }
  return rows;
}

TEST_F(Sites, RealTownsAtTheirOwnInstantsGiveTheirPlacesAndTheEarthsRadius) {
  std::vector<Row> rows = ReferenceRows();
  ASSERT_GE(rows.size(), 10u);
  double worstRadius = 0.0, worstLongitude = 0.0, worstLatitude = 0.0;
  for (const Row &row : rows) {
    Pass pass;
    pass.Typed = {row.site[0].azimuth,  row.site[0].altitude, row.site[1].azimuth,
                  row.site[1].altitude, row.distance,         0.0};
    pass.How.Sun = SunBy::Instants;
    ASSERT_TRUE(ParseInstant(row.site[0].when, pass.Time1));
    ASSERT_TRUE(ParseInstant(row.site[1].when, pass.Time2));
    PassResult s = ComputePass(pass);
    const std::string pair = row.site[0].name + " - " + row.site[1].name;
    ASSERT_EQ(s.Radius.Reason, NoRadius::None) << pair;
    EXPECT_EQ(s.Sites.SameSun, row.site[0].when == row.site[1].when) << pair;
    ASSERT_TRUE(s.Sites.HasLongitude1 && s.Sites.HasLongitude2) << pair;
    const SiteSolution *solved[2] = {&s.Radius.Site1, &s.Radius.Site2};
    const double longitudes[2] = {s.Sites.Longitude1, s.Sites.Longitude2};
    for (int i = 0; i < 2; ++i) {
      const Town &t = row.site[i];
      double latitude = ToDegrees(solved[i]->Latitude) - t.latitude;
      double longitude = std::remainder(ToDegrees(longitudes[i]) - t.longitude, 360.0);
      EXPECT_LE(std::fabs(latitude), 0.05) << t.name;
      EXPECT_LE(std::fabs(longitude), 0.05) << t.name;
      worstLatitude = std::fmax(worstLatitude, std::fabs(latitude));
      worstLongitude = std::fmax(worstLongitude, std::fabs(longitude));
    }
    double radius = s.Radius.RE / kEarthRadius - 1.0;
    EXPECT_LE(std::fabs(radius), 0.005) << pair << ": RE = " << s.Radius.RE;
    worstRadius = std::fmax(worstRadius, std::fabs(radius));
  }
  std::printf("largest errors: latitude %.4f deg, longitude %.4f deg, radius %.3f %%\n",
              worstLatitude, worstLongitude, worstRadius * 100.0);
}

// The same sun at both sites is the simultaneous computation, to the last bit, with the
// declination of the instant; the longitudes differ by the hour angles' difference.
TEST_F(Sites, OneInstantTakesTheSimultaneousComputation) {
  const TypedObservation cases[] = {
      {7.2, 39.5, 39.1, 43.0, 2035.0, 0.0},
      {125.0, 4.0, 39.1, 43.0, 2035.0, 0.0},  // two triangles at site 1
      {7.2, 39.5, 7.2, 39.5, 2035.0, 0.0},    // one zenith
  };
  for (const char *when : {"2027-03-20T11:42", "1950-12-22", "2099-06-21T06:00+02:00"}) {
    for (const TypedObservation &typed : cases) {
      Pass pass;
      pass.Typed = typed;
      pass.How.Sun = SunBy::Instants;
      ASSERT_TRUE(ParseInstant(when, pass.Time1));
      pass.Time2 = pass.Time1;
      PassResult s = ComputePass(pass);
      TypedObservation simultaneous = typed;
      simultaneous.Declination = SunDeclination(pass.Time1);
      RadiusSolution r = ComputeRadius(simultaneous);
      EXPECT_TRUE(s.Sites.SameSun);
      EXPECT_EQ(s.Radius.Reason, r.Reason) << when;
      EXPECT_EQ(Bits(s.Radius.RE), Bits(r.RE)) << when;
      EXPECT_EQ(Bits(s.Radius.D), Bits(r.D)) << when;
      EXPECT_EQ(Bits(s.Radius.Site1.Latitude), Bits(r.Site1.Latitude));
      EXPECT_EQ(Bits(s.Radius.Site2.Latitude), Bits(r.Site2.Latitude));
      EXPECT_EQ(s.Sites.Declination1, Radians(simultaneous.Declination));
      // In December the sun low in the north-west puts site 1 beyond the pole: no triangle.
      EXPECT_EQ(s.Sites.HasLongitude1, r.Site1.Reason == NoTriangle::None) << when;
      if (r.Reason == NoRadius::Site1 || r.Reason == NoRadius::Site2)
        continue;
      ASSERT_TRUE(s.Sites.HasLongitude1 && s.Sites.HasLongitude2);
      EXPECT_NEAR(std::remainder(s.Sites.Longitude1 - s.Sites.Longitude2 -
                                     (r.Site1.HourAngle - r.Site2.HourAngle),
                                 2 * kPiD),
                  0.0, 1e-15);
    }
  }
}

// No triangle at site 1 leaves site 2 alone; none at site 2 keeps site 1's longitude.
TEST_F(Sites, SitesWithoutATriangle) {
  Pass pass;
  pass.How.Sun = SunBy::Instants;
  ASSERT_TRUE(ParseInstant("2027-06-21T10:00", pass.Time1));
  ASSERT_TRUE(ParseInstant("2027-06-21T12:00", pass.Time2));
  pass.Typed = {90.0, 10.0, 39.1, 43.0, 2035.0, 0.0};  // lower than the declination allows
  PassResult s = ComputePass(pass);
  EXPECT_EQ(s.Radius.Reason, NoRadius::Site1);
  EXPECT_EQ(s.Radius.Site2.Case, SiteCase::NotExamined);
  EXPECT_FALSE(s.Sites.HasLongitude1 || s.Sites.HasLongitude2);
  pass.Typed = {7.2, 39.5, 90.0, 10.0, 2035.0, 0.0};
  s = ComputePass(pass);
  EXPECT_EQ(s.Radius.Reason, NoRadius::Site2);
  EXPECT_TRUE(s.Sites.HasLongitude1);
  EXPECT_FALSE(s.Sites.HasLongitude2);
}

// The sun's azimuth (from the south, positive west) and altitude seen from latitude phi
// at hour angle t, declination delta; all radians.
void SunSeenFrom(double phi, double t, double delta, double &azimuth, double &altitude) {
  altitude =
      std::asin(std::sin(phi) * std::sin(delta) + std::cos(phi) * std::cos(delta) * std::cos(t));
  azimuth =
      std::atan2(std::cos(delta) * std::sin(t),
                 std::sin(phi) * std::cos(delta) * std::cos(t) - std::cos(phi) * std::sin(delta));
}

// Sites at instants hours apart, the sun low at one of them at least (two triangles), seen
// as the geometry of the program's own sun shows it: with each site's latitude known to
// within a degree the true triangles are taken, and the places and the sphere's radius
// come back; the default choice misses many. Every choice is one its latitudes take.
TEST_F(Sites, ApartInstantsTakeTheTrianglesNearerTheLatitudesGiven) {
  const double sphere = 6371.0;
  std::mt19937_64 random(23);
  std::uniform_real_distribution<double> latitude(-1.3, 1.3), longitude(-3.1, 3.1),
      day(0.0, 36525.0), hours(-0.4, 0.4), within(-1.0, 1.0);
  int checked = 0, missed = 0;
  for (int i = 0; i < 200000 && checked < 200; ++i) {
    Pass pass;
    pass.How.Sun = SunBy::Instants;
    pass.Time1.JulianDayUtc = 2415020.5 + day(random);
    pass.Time2.JulianDayUtc = pass.Time1.JulianDayUtc + hours(random);
    double phi[2] = {latitude(random), latitude(random)};
    double lambda[2] = {longitude(random), longitude(random)};
    double seen[2][2];
    bool low = false, fit = true;
    for (int k = 0; k < 2; ++k) {
      SunPlace sun = SunPlaceAt(k == 0 ? pass.Time1 : pass.Time2);
      double delta = ToRadians(sun.Declination);
      SunSeenFrom(phi[k], ToRadians(sun.GreenwichHourAngle) + lambda[k], delta, seen[k][0],
                  seen[k][1]);
      low = low || seen[k][1] < std::fabs(delta) - 0.02;
      fit = fit && seen[k][1] > 0.087 && seen[k][1] < 1.45 &&
            std::fabs(seen[k][1] - std::fabs(delta)) > 0.02;
    }
    double arc = std::acos(std::sin(phi[0]) * std::sin(phi[1]) +
                           std::cos(phi[0]) * std::cos(phi[1]) * std::cos(lambda[0] - lambda[1]));
    if (!low || !fit || arc < 0.01)
      continue;
    pass.Typed = {ToDegrees(seen[0][0]), ToDegrees(seen[0][1]), ToDegrees(seen[1][0]),
                  ToDegrees(seen[1][1]), sphere * arc,          0.0};
    PassResult s = ComputePass(pass);
    ASSERT_EQ(s.Radius.Reason, NoRadius::None) << i;
    ASSERT_FALSE(s.Sites.SameSun);
    const SiteSolution *site[2] = {&s.Radius.Site1, &s.Radius.Site2};
    bool apart = true;
    for (int k = 0; k < 2; ++k)
      apart = apart && (!site[k]->HasOther ||
                        std::fabs(ToDegrees(site[k]->Latitude - site[k]->OtherLatitude)) > 2.0);
    if (!apart || !(site[0]->HasOther || site[1]->HasOther))
      continue;
    const Choices choices = EveryChoice(s);
    ASSERT_EQ(choices.Count, (site[0]->HasOther ? 2 : 1) * (site[1]->HasOther ? 2 : 1));
    EXPECT_EQ(Bits(choices.Of[choices.Chosen].RE), Bits(s.Radius.RE));
    missed += std::fabs(s.Radius.RE - sphere) > 30.0;
    pass.Approx = {true, true, ToDegrees(phi[0]) + within(random),
                   ToDegrees(phi[1]) + within(random)};
    PassResult chosen = ComputePass(pass);
    ASSERT_EQ(chosen.Radius.Reason, NoRadius::None);
    EXPECT_NEAR(chosen.Radius.Site1.Latitude, phi[0], 1e-9) << i;
    EXPECT_NEAR(chosen.Radius.Site2.Latitude, phi[1], 1e-9) << i;
    EXPECT_NEAR(std::remainder(chosen.Sites.Longitude1 - lambda[0], 2 * kPiD), 0.0, 1e-9) << i;
    EXPECT_NEAR(std::remainder(chosen.Sites.Longitude2 - lambda[1], 2 * kPiD), 0.0, 1e-9) << i;
    EXPECT_NEAR(chosen.Radius.RE / sphere, 1.0, 1e-9) << i;
    for (int c = 0; c < choices.Count; ++c) {
      const Choice &choice = choices.Of[c];
      pass.Approx = {true, true, ToDegrees(choice.Latitude1), ToDegrees(choice.Latitude2)};
      PassResult taken = ComputePass(pass);
      EXPECT_EQ(EveryChoice(taken).Chosen, c);
      EXPECT_EQ(Bits(taken.Radius.RE), Bits(choice.RE)) << c;
    }
    ++checked;
  }
  EXPECT_GE(checked, 200);
  EXPECT_GE(missed, checked / 4);
}

// At instants apart as at one: an altitude beyond 90 degrees (typed, or from a shadow of
// negative length) leaves its site without a triangle, and a distance of 0 km or below
// leaves the pass without a radius once both sites are solved.
TEST_F(Sites, ApartInstantsCheckImpossibleValues) {
  Pass pass;
  pass.How.Sun = SunBy::Instants;
  ASSERT_TRUE(ParseInstant("2027-06-21T10:00", pass.Time1));
  ASSERT_TRUE(ParseInstant("2027-06-21T12:00", pass.Time2));
  pass.Typed = {7.2, 91.0, 39.1, 43.0, 2035.0, 0.0};
  PassResult s = ComputePass(pass);
  EXPECT_EQ(s.Radius.Reason, NoRadius::Site1);
  EXPECT_EQ(s.Radius.Site1.Reason, NoTriangle::ImpossibleAltitude);
  EXPECT_EQ(s.Radius.Site2.Case, SiteCase::NotExamined);
  EXPECT_FALSE(s.Sites.HasLongitude1 || s.Sites.HasLongitude2);

  pass.How.Altitude = AltitudeBy::Shadow;
  pass.StickHeight = 1.0;
  pass.Shadow1 = 1.0;
  pass.Shadow2 = -1.0;
  s = ComputePass(pass);
  EXPECT_EQ(s.Radius.Reason, NoRadius::Site2);
  EXPECT_EQ(s.Radius.Site2.Reason, NoTriangle::ImpossibleAltitude);
  EXPECT_TRUE(s.Sites.HasLongitude1);
  EXPECT_FALSE(s.Sites.HasLongitude2);

  pass.How.Altitude = AltitudeBy::Altitude;
  for (double distance : {0.0, -2035.0}) {
    pass.Typed = {7.2, 39.5, 39.1, 43.0, distance, 0.0};
    s = ComputePass(pass);
    EXPECT_EQ(s.Radius.Reason, NoRadius::Distance) << distance;
    EXPECT_TRUE(s.Sites.HasLongitude1 && s.Sites.HasLongitude2);
    EXPECT_GT(s.Radius.D, 0.0);
  }
}

// The haversine against the exact angle of places along one meridian or the equator,
// from a metre apart to the antipodes, and against the spherical law of cosines, where
// that is well conditioned.
TEST_F(Sites, CentralAngleKeepsItsAccuracyFromAMetreToTheAntipodes) {
  const double metre = 1.0 / 6371000.0;  // radians
  struct Case {
    double latitude1, longitude1, latitude2, longitude2, angle;
  };
  const Case cases[] = {
      {0.0, 0.0, metre, 0.0, metre},
      {0.0, 0.0, 0.0, metre, metre},
      {0.5, 1.0, 0.5 + 0x1p-40, 1.0, 0x1p-40},
      {0.0, -3.0, 0.0, 3.0, 2 * kPiD - 6.0},  // across the date line
      {0.3, 0.0, -0.3, kPiD, kPiD},           // antipodes
      {kPiD / 2, 0.0, -kPiD / 2, 0.0, kPiD},  // pole to pole
      {0.0, 0.0, 0.0, 1.0, 1.0},
  };
  for (const Case &c : cases) {
    double d = CentralAngle(c.latitude1, c.longitude1, c.latitude2, c.longitude2);
    EXPECT_NEAR(d / c.angle, 1.0, 1e-12) << c.angle;
    EXPECT_EQ(d, CentralAngle(c.latitude2, c.longitude2, c.latitude1, c.longitude1));
  }
  const double places[][2] = {{0.9, 0.2}, {0.7, 0.4}, {-0.6, 2.9}, {0.1, -2.9}, {1.2, 1.0}};
  for (const auto &a : places)
    for (const auto &b : places) {
      double cosine =
          std::sin(a[0]) * std::sin(b[0]) + std::cos(a[0]) * std::cos(b[0]) * std::cos(a[1] - b[1]);
      EXPECT_NEAR(CentralAngle(a[0], a[1], b[0], b[1]),
                  std::acos(std::fmax(-1.0, std::fmin(1.0, cosine))), 1e-7);
    }
  EXPECT_EQ(CentralAngle(0.4, 0.1, 0.4, 0.1), 0.0);
}

TEST_F(Sites, LongitudeFromTheTwoHourAngles) {
  struct Case {
    double hourAngle, greenwich, longitude;  // degrees
  };
  const Case cases[] = {
      {30.0, 40.0, -10.0},  // the sun further west at Greenwich: the site lies west
      {30.0, 20.0, 10.0},     {-170.0, 170.0, 20.0},  // across the date line
      {170.0, -170.0, -20.0}, {-200.0, 10.0, 150.0},  // an hour angle beyond -180
  };
  for (const Case &c : cases)
    EXPECT_NEAR(ToDegrees(SiteLongitude(ToRadians(c.hourAngle), ToRadians(c.greenwich))),
                c.longitude, 1e-12)
        << c.hourAngle << " " << c.greenwich;
}

// The stick's altitude and the compass's azimuth.
TEST_F(Sites, ShadowAndCompass) {
  struct Case {
    double height, length, altitude;
  };
  const Case cases[] = {
      {1.0, 1.0, 45.0},  {1.0, std::sqrt(3.0), 30.0}, {150.0, 0.0, 90.0},
      {1.0, 1e300, 0.0}, {2.0, -2.0, 135.0},
  };
  for (const Case &c : cases)
    EXPECT_NEAR(ShadowAltitude(c.height, c.length), c.altitude, 1e-12) << c.length;
  EXPECT_EQ(SunAzimuth(AzimuthBy::SunBearing, 187.5), 7.5);
  EXPECT_EQ(SunAzimuth(AzimuthBy::SunBearing, 90.0), -90.0);  // the sun in the east
  EXPECT_EQ(SunAzimuth(AzimuthBy::SunBearing, 180.0), 0.0);
  EXPECT_EQ(SunAzimuth(AzimuthBy::SunBearing, 270.0), 90.0);
  // A pass with a stick computes with the shadows' altitudes.
  Pass pass;
  pass.Typed = {7.2, 0.0, 39.1, 0.0, 2035.0, 1.13};
  pass.How.Altitude = AltitudeBy::Shadow;
  pass.StickHeight = 1.5;
  pass.Shadow1 = 1.5 / std::tan(ToRadians(39.5));
  pass.Shadow2 = 1.5 / std::tan(ToRadians(43.0));
  const PassResult result = ComputePass(pass);
  EXPECT_NEAR(result.Taken.Degrees.Altitude1, 39.5, 1e-12);
  EXPECT_NEAR(result.Taken.Degrees.Altitude2, 43.0, 1e-12);
  EXPECT_EQ(Bits(result.Taken.Radians.Altitude1), Bits(Radians(result.Taken.Degrees.Altitude1)));
  EXPECT_NEAR(result.Radius.RE, 6385.4, 0.1);
}

}  // namespace
