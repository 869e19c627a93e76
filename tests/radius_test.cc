// The site triangles and the radius, against geometry computed independently.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "KernDos/realform.h"
#include "Runtime/x87.h"
#include "main/dialog.h"
#include "main/radius.h"

namespace {

constexpr long double kDegree = 0x8.efa351294e9c8aep-9L;  // pi/180
constexpr double kPiD = 3.141592653589793;

double Radians(double degrees) { return (double)(degrees * kDegree); }
double Degrees(double radians) { return radians * (180.0 / kPiD); }

std::uint64_t Bits(double x) {
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

struct Observation {
  double azimuth1, altitude1, azimuth2, altitude2, distance, declination;  // degrees, km
};

constexpr Observation kDefaults = {7.2, 39.5, 39.1, 43.0, 2035, 1.13};

// With the traps armed, an observation that reached the fault net would kill the test.
class Radius : public ::testing::Test {
protected:
  void SetUp() override {
    saved_ = Dialog;
    X87SetControlWord(kX87ControlWord);
  }
  void TearDown() override {
    X87SetControlWord(0x037F);
    Dialog = saved_;
  }
  static void Set(const Observation &o) {
    Dialog.Azimuth1 = Radians(o.azimuth1);
    Dialog.Altitude1 = Radians(o.altitude1);
    Dialog.Azimuth2 = Radians(o.azimuth2);
    Dialog.Altitude2 = Radians(o.altitude2);
    Dialog.Distance = o.distance;
    Dialog.Declination = Radians(o.declination);
  }
  static SiteSolution Solve(double declination, double azimuth, double altitude,
                            bool expectSolution = true) {
    SiteSolution s{-99.0, -99.0};
    EXPECT_EQ(SolveSite(1, Radians(declination), Radians(azimuth), Radians(altitude), s),
              expectSolution)
        << declination << " " << azimuth << " " << altitude;
    return s;
  }

private:
  DialogState saved_;
};

// The sun's azimuth (from the south, positive west) and altitude seen from latitude phi
// at hour angle t, declination delta; all radians.
void SunSeen(double phi, double t, double delta, double &azimuth, double &altitude) {
  altitude = std::asin(std::sin(phi) * std::sin(delta) +
                       std::cos(phi) * std::cos(delta) * std::cos(t));
  azimuth = std::atan2(std::cos(delta) * std::sin(t),
                       std::sin(phi) * std::cos(delta) * std::cos(t) -
                           std::cos(phi) * std::sin(delta));
}

double CentralAngle(double phi1, double t1, double phi2, double t2) {
  return std::acos(std::sin(phi1) * std::sin(phi2) +
                   std::cos(phi1) * std::cos(phi2) * std::cos(t1 - t2));
}

double AngleDifference(double a, double b) { return std::remainder(a - b, 2 * kPiD); }

TEST_F(Radius, DefaultsGiveTheRadiusOfTheResultLine) {
  SiteSolution site1 = Solve(1.13, 7.2, 39.5);
  EXPECT_NEAR(Degrees(site1.Latitude), 51.4125, 1e-4);
  EXPECT_NEAR(Degrees(site1.HourAngle), 5.5508, 1e-4);
  SiteSolution site2 = Solve(1.13, 39.1, 43.0);
  EXPECT_NEAR(Degrees(site2.Latitude), 41.0411, 1e-4);
  EXPECT_NEAR(Degrees(site2.HourAngle), 27.4734, 1e-4);

  Set(kDefaults);
  Dialog.RE = 0.0;
  ASSERT_TRUE(ComputeRadius(Dialog.RE));
  EXPECT_NEAR(Dialog.RE, 6385.378, 1e-3);
  EXPECT_EQ(FixedRealText(Dialog.RE, 7, 1), " 6385.4");
}

TEST_F(Radius, IsoscelesTriangleTakesTheZenithAngle) {
  SiteSolution s = Solve(20, 30, 20);
  EXPECT_EQ(Bits(s.HourAngle), Bits((double)(0xc.90fdaa22168c235p-2L - Radians(30))));
  EXPECT_NEAR(Degrees(s.HourAngle), 150.0, 1e-9);
}

TEST_F(Radius, AzimuthIsUsedAsTyped) {
  SiteSolution turned = Solve(1.13, 200, 39.5);
  EXPECT_NEAR(Degrees(turned.HourAngle), -164.69, 1e-2);
  EXPECT_NEAR(Degrees(turned.Latitude), 130.09, 1e-2);
  SiteSolution negative = Solve(1.13, -160, 39.5);
  EXPECT_NEAR(Degrees(negative.HourAngle), -15.31, 1e-2);
  EXPECT_NEAR(Degrees(negative.Latitude), -47.57, 1e-2);
}

// The second solution pairs the second latitude with the second hour angle: that site
// sees the sun where it was observed.
TEST_F(Radius, TwoSolutionsKeepLatitudeAndHourAngleTogether) {
  struct Case { double declination, azimuth, altitude, latitude; } cases[] = {
      {20, 125, 4, 60.5553}, {20, 110, 9, 48.1062}};
  for (const Case &c : cases) {
    SiteSolution s = Solve(c.declination, c.azimuth, c.altitude);
    EXPECT_NEAR(Degrees(s.Latitude), c.latitude, 1e-4);
    double azimuth, altitude;
    SunSeen(s.Latitude, s.HourAngle, Radians(c.declination), azimuth, altitude);
    EXPECT_NEAR(AngleDifference(azimuth, Radians(c.azimuth)), 0.0, 1e-12) << c.azimuth;
    EXPECT_NEAR(altitude, Radians(c.altitude), 1e-12) << c.azimuth;
  }
  SiteSolution first = Solve(20, 125, 4);
  EXPECT_NEAR(Degrees(first.HourAngle), 180.0 - 60.4122, 1e-4);
}

TEST_F(Radius, BothSitesWithTwoSolutions) {
  Set({125, 4, 110, 9, 1500, 20});
  ASSERT_TRUE(ComputeRadius(Dialog.RE));
  EXPECT_GT(Dialog.RE, 0.0);
}

// Observations without a triangle, or that would fault, leave RE as it was.
TEST_F(Radius, NoSolutionLeavesTheRadius) {
  const Observation cases[] = {
      {90, 5, 39.1, 43.0, 2035, 20},          // no triangle at site 1
      {7.2, 39.5, 90, 5, 2035, 20},           // no triangle at site 2
      {-80, 5, 39.1, 43.0, 2035, 20},         // the sun east of the meridian, no triangle
      {7.2, 39.5, 39.1, 43.0, 2035, 90},      // declination at the pole
      {7.2, 39.5, 7.2, 39.5, 2035, 1.13},     // coinciding observations, k rounded above 1
      {39.1, 43.0, 39.1, 43.0, 2035, 1.13},   // coinciding observations, k rounded below 1
      {7.2, 39.5, 39.1, 43.0, 1e308, 1.13},   // a radius beyond a double
      {1e300, 39.5, 39.1, 43.0, 2035, 1.13},  // an azimuth beyond the sine's range
  };
  for (const Observation &o : cases) {
    Set(o);
    Dialog.RE = 1234.5;
    EXPECT_FALSE(ComputeRadius(Dialog.RE)) << o.azimuth1 << " " << o.declination;
    EXPECT_EQ(Dialog.RE, 1234.5);
  }
}

// A zero sine of the polar distance (an angle beyond the sine's range) leaves no triangle
// in any case, also in those that need no arcsine.
TEST_F(Radius, ZeroSineOfThePolarDistanceHasNoSolution) {
  struct Case { double declination, azimuth, altitude; } cases[] = {  // radians
      {Radians(1e300), Radians(7.2), Radians(100)},    // case 1: sin z below 0
      {Radians(1e300), Radians(7.2), Radians(1e300)},  // case 2: sin z = sin p = 0
      // case 4: sin a = 0, while (a +- pi/2) / 2 stays within the cosine's range
      {0x1.6ded6fa760a54p+989, 0x1.24cb4f59f55bap+63, -0x1.7c3f7df53a913p+0},
  };
  for (const Case &c : cases) {
    SiteSolution s;
    EXPECT_FALSE(SolveSite(1, c.declination, c.azimuth, c.altitude, s)) << c.altitude;
  }
}

TEST_F(Radius, SymmetricInTheSitesAndLinearInTheDistance) {
  Set(kDefaults);
  double re;
  ASSERT_TRUE(ComputeRadius(re));
  std::swap(Dialog.Azimuth1, Dialog.Azimuth2);
  std::swap(Dialog.Altitude1, Dialog.Altitude2);
  double exchanged;
  ASSERT_TRUE(ComputeRadius(exchanged));
  EXPECT_EQ(Bits(exchanged), Bits(re));
  Dialog.Distance *= 2;
  double doubled;
  ASSERT_TRUE(ComputeRadius(doubled));
  EXPECT_EQ(Bits(doubled), Bits(2 * re));
}

TEST_F(Radius, KnownGeometryGivesItsRadiusBack) {
  Set({7.1356, 39.5164, 39.1562, 43.0192, 2037.692, 1.13});
  double re;
  ASSERT_TRUE(ComputeRadius(re));
  EXPECT_NEAR(re, 6371.0, 0.5);
}

// Sites on a sphere in both hemispheres, the sun east and west: what each site sees
// of the sun gives the sphere's radius back.
TEST_F(Radius, RoundTripFromRandomSites) {
  const double sphere = 6371.0;
  std::mt19937_64 random(20261222);
  std::uniform_real_distribution<double> latitude(-1.4, 1.4), hour(-3.0, 3.0),
      declination(-0.41, 0.41);
  int checked = 0;
  for (int i = 0; i < 20000 && checked < 2000; ++i) {
    double delta = declination(random);
    double phi1 = latitude(random), t1 = hour(random);
    double phi2 = latitude(random), t2 = hour(random);
    double az1, h1, az2, h2;
    SunSeen(phi1, t1, delta, az1, h1);
    SunSeen(phi2, t2, delta, az2, h2);
    double arc = CentralAngle(phi1, t1, phi2, t2);
    // One triangle each (the altitude beyond the declination), well conditioned.
    if (h1 < std::fabs(delta) + 0.05 || h2 < std::fabs(delta) + 0.05 || h1 > 1.45 ||
        h2 > 1.45 || arc < 0.01)
      continue;
    Dialog.Azimuth1 = az1, Dialog.Altitude1 = h1;
    Dialog.Azimuth2 = az2, Dialog.Altitude2 = h2;
    Dialog.Declination = delta, Dialog.Distance = sphere * arc;
    double re;
    ASSERT_TRUE(ComputeRadius(re)) << phi1 << " " << t1 << " " << phi2 << " " << t2;
    ASSERT_NEAR(re / sphere, 1.0, 1e-9) << phi1 << " " << t1 << " " << phi2 << " " << t2;
    ++checked;
  }
  EXPECT_GE(checked, 1000);
}

// Below the declination a site has two triangles; the one chosen must be a site that
// sees the sun as observed.
TEST_F(Radius, RoundTripOfTheChosenSecondSolution) {
  std::mt19937_64 random(1222);
  std::uniform_real_distribution<double> latitude(-1.4, 1.4), hour(-3.0, 3.0),
      declination(-0.41, 0.41);
  int checked = 0;
  for (int i = 0; i < 200000 && checked < 1000; ++i) {
    double delta = declination(random), phi = latitude(random), t = hour(random);
    double az, h;
    SunSeen(phi, t, delta, az, h);
    if (h < 0.02 || h > std::fabs(delta) - 0.02)
      continue;
    SiteSolution s;
    if (!SolveSite(2, delta, az, h, s))
      continue;
    double seenAz, seenH;
    SunSeen(s.Latitude, s.HourAngle, delta, seenAz, seenH);
    ASSERT_NEAR(AngleDifference(seenAz, az), 0.0, 1e-9) << phi << " " << t << " " << delta;
    ASSERT_NEAR(seenH, h, 1e-9) << phi << " " << t << " " << delta;
    ++checked;
  }
  EXPECT_GE(checked, 500);
}

}  // namespace
