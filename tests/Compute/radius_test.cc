// The site triangles and the radius, against geometry computed independently.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>

#include "Arith/extended.h"
#include "Compute/radius.h"
#include "KernDos/realform.h"
#include "support/armed.h"
#include "support/bits.h"
#include "support/run.h"

namespace {

constexpr double kPiD = 3.141592653589793;

double Degrees(double radians) { return radians * (180.0 / kPiD); }

// Typed values: degrees and km.
constexpr TypedObservation kDefaults = {7.2, 39.5, 39.1, 43.0, 2035, 1.13};

// With the traps armed, an observation that reached the fault net would kill the test.
class Radius : public Armed {
protected:
  static RadiusSolution Compute(const TypedObservation &typed) { return ComputeRadius(typed); }
  static SiteSolution Solve(double declination, double azimuth, double altitude,
                            bool expectSolution = true) {
    SiteSolution s = SolveSite(Radians(declination), AzimuthRadians(azimuth), Radians(altitude));
    EXPECT_EQ(s.Reason == NoTriangle::None, expectSolution)
        << declination << " " << azimuth << " " << altitude;
    return s;
  }
};

// The sun's azimuth (from the south, positive west) and altitude seen from latitude phi
// at hour angle t, declination delta; all radians.
void SunSeen(double phi, double t, double delta, double &azimuth, double &altitude) {
  altitude =
      std::asin(std::sin(phi) * std::sin(delta) + std::cos(phi) * std::cos(delta) * std::cos(t));
  azimuth =
      std::atan2(std::cos(delta) * std::sin(t),
                 std::sin(phi) * std::cos(delta) * std::cos(t) - std::cos(phi) * std::sin(delta));
}

double CentralAngle(double phi1, double t1, double phi2, double t2) {
  return std::acos(std::sin(phi1) * std::sin(phi2) +
                   std::cos(phi1) * std::cos(phi2) * std::cos(t1 - t2));
}

double AngleDifference(double a, double b) { return std::remainder(a - b, 2 * kPiD); }

TEST_F(Radius, DefaultsGiveTheRadiusOfTheResultLine) {
  SiteSolution site1 = Solve(1.13, 7.2, 39.5);
  EXPECT_EQ(site1.Case, SiteCase::OneTriangle);
  EXPECT_NEAR(Degrees(site1.Latitude), 51.4125, 1e-4);
  EXPECT_NEAR(Degrees(site1.HourAngle), 5.5508, 1e-4);
  SiteSolution site2 = Solve(1.13, 39.1, 43.0);
  EXPECT_NEAR(Degrees(site2.Latitude), 41.0411, 1e-4);
  EXPECT_NEAR(Degrees(site2.HourAngle), 27.4734, 1e-4);

  RadiusSolution r = Compute(kDefaults);
  ASSERT_EQ(r.Reason, NoRadius::None);
  EXPECT_EQ(Bits(r.Site1.Latitude), Bits(site1.Latitude));
  EXPECT_EQ(Bits(r.Site2.HourAngle), Bits(site2.HourAngle));
  EXPECT_NEAR(r.Q, 0.914075, 1e-6);
  EXPECT_NEAR(Degrees(r.D), 18.2600, 1e-4);
  EXPECT_EQ(Bits(r.RE), Bits((double)((Extended)2035.0L / r.D)));
  EXPECT_NEAR(r.RE, 6385.378, 1e-3);
  EXPECT_EQ(FixedRealText(r.RE, 7, 1), " 6385.4");
}

// The isosceles triangle takes the angle at the zenith for its hour angle. With azimuth 30
// it closes only beyond the pole (its base angles are 150 degrees): no site sees that.
TEST_F(Radius, IsoscelesTriangleTakesTheZenithAngle) {
  SiteSolution s = Solve(20, 150, 20);
  EXPECT_EQ(s.Case, SiteCase::Isosceles);
  EXPECT_EQ(Bits(s.HourAngle), Bits((double)((Extended)0xc.90fdaa22168c235p-2L - Radians(150))));
  EXPECT_NEAR(Degrees(s.HourAngle), 30.0, 1e-9);
  double azimuth, altitude;
  SunSeen(s.Latitude, s.HourAngle, Radians(20), azimuth, altitude);
  EXPECT_NEAR(AngleDifference(azimuth, Radians(150)), 0.0, 1e-12);
  EXPECT_NEAR(altitude, Radians(20), 1e-12);

  SiteSolution beyond = Solve(20, 30, 20, false);
  EXPECT_EQ(beyond.Case, SiteCase::Isosceles);
  EXPECT_EQ(beyond.Reason, NoTriangle::BeyondPole);
}

// Both sites solved side by side, sharing the sine of one polar distance, are each site
// solved alone, to the bit; site 2 is left unexamined (zero) wherever site 1 has no
// triangle, also where site 1's triangle fails only after site 2 was begun.
void ExpectSameSite(const SiteSolution &a, const SiteSolution &b, const char *what) {
  EXPECT_EQ(a.Case, b.Case) << what;
  EXPECT_EQ(a.Reason, b.Reason) << what;
  EXPECT_EQ(Bits(a.Latitude), Bits(b.Latitude)) << what;
  EXPECT_EQ(Bits(a.HourAngle), Bits(b.HourAngle)) << what;
  EXPECT_EQ(a.Taken, b.Taken) << what;
  EXPECT_EQ(a.HasOther, b.HasOther) << what;
  EXPECT_EQ(a.OtherReason, b.OtherReason) << what;
  EXPECT_EQ(Bits(a.OtherLatitude), Bits(b.OtherLatitude)) << what;
  EXPECT_EQ(Bits(a.OtherHourAngle), Bits(b.OtherHourAngle)) << what;
}

TEST_F(Radius, BothSitesAtOnceAreEachSiteAlone) {
  struct Case {
    const char *what;
    TypedObservation typed;
    double declination2;  // site 1 takes the typed one
    ApproxLatitudes approx;
  } cases[] = {
      {"defaults", kDefaults, 1.13, {}},
      {"two declinations", kDefaults, 5.5, {}},
      {"two triangles at both", {125, 4, 110, 9, 2035, 20}, 20, {}},
      {"two triangles, latitudes", {125, 4, 110, 9, 2035, 20}, 20, {true, true, -46.0, 1.6}},
      {"two triangles, declinations", {125, 4, 110, 9, 2035, 20}, 19.5, {true, false, -46, 0}},
      {"site 1 none", {90, 5, 39.1, 43.0, 2035, 20}, 20, {}},
      {"site 1 beyond the pole", {30, 20, 39.1, 43.0, 2035, 20}, 20, {}},
      {"site 1 sun east", {-80, 5, 39.1, 43.0, 2035, 20}, 20, {}},
      {"site 2 beyond the pole", {7.2, 39.5, 30, 20, 2035, 20}, 20, {}},
      {"site 2 impossible altitude", {7.2, 39.5, 39.1, 95, 2035, 1.13}, 1.13, {}},
      {"site 2 impossible declination", kDefaults, 91, {}},
  };
  for (const Case &c : cases) {
    const TypedObservation &t = c.typed;
    RadiusSolution r = SolveSites(TakeObservation(t), t.Declination, c.declination2, c.approx);
    auto approx = [](bool has, double latitude) {
      return has ? std::optional(Radians(latitude)) : std::nullopt;
    };
    SiteSolution site1 = SolveSite(Radians(t.Declination), AzimuthRadians(t.Azimuth1),
                                   Radians(t.Altitude1), approx(c.approx.Has1, c.approx.Latitude1));
    ExpectSameSite(r.Site1, site1, c.what);
    if (site1.Reason != NoTriangle::None) {
      EXPECT_EQ(r.Reason, NoRadius::Site1) << c.what;
      ExpectSameSite(r.Site2, SiteSolution{}, c.what);
      continue;
    }
    SiteSolution site2{};
    if (std::fabs(c.declination2) > 90 || std::fabs(t.Altitude2) > 90)
      site2.Reason = std::fabs(t.Altitude2) > 90 ? NoTriangle::ImpossibleAltitude
                                                 : NoTriangle::ImpossibleDeclination;
    else
      site2 = SolveSite(Radians(c.declination2), AzimuthRadians(t.Azimuth2), Radians(t.Altitude2),
                        approx(c.approx.Has2, c.approx.Latitude2));
    ExpectSameSite(r.Site2, site2, c.what);
    EXPECT_EQ(r.Reason, site2.Reason == NoTriangle::None ? NoRadius::None : NoRadius::Site2)
        << c.what;
  }
}

// One direction, one answer: an azimuth typed a turn away is the same direction. The
// computation itself takes what it is given.
TEST_F(Radius, AzimuthOneTurnAwayIsTheSameDirection) {
  for (double azimuth : {200.0, -160.0, 560.0, -520.0}) {
    SiteSolution s = Solve(1.13, azimuth, 39.5);
    EXPECT_NEAR(Degrees(s.HourAngle), -15.31, 1e-2) << azimuth;
    EXPECT_NEAR(Degrees(s.Latitude), -47.57, 1e-2) << azimuth;
  }
  // Unreduced, 200 degrees puts the site at latitude 130.09, beyond the pole.
  SiteSolution unreduced = SolveSite(Radians(1.13), Radians(200), Radians(39.5));
  EXPECT_EQ(unreduced.Case, SiteCase::OneTriangle);
  EXPECT_EQ(unreduced.Reason, NoTriangle::BeyondPole);

  EXPECT_EQ(Bits(AzimuthRadians(180)), Bits(Radians(180)));
  EXPECT_EQ(Bits(AzimuthRadians(-180)), Bits(Radians(-180)));
  EXPECT_EQ(Bits(AzimuthRadians(540)), Bits(Radians(180)));  // -180 after the remainder
  EXPECT_EQ(Bits(AzimuthRadians(-540)), Bits(Radians(180)));
  EXPECT_EQ(Bits(AzimuthRadians(367.2)), Bits(Radians(367.2 - 360)));
  EXPECT_EQ(Bits(AzimuthRadians(-0.0)), Bits(Radians(-0.0)));
  EXPECT_EQ(Bits(AzimuthRadians(1e300)), Bits(Radians(std::remainder(1e300, 360))));
  EXPECT_NEAR(Compute({367.2, 39.5, 39.1, 43.0, 2035, 1.13}).RE, 6385.378, 1e-3);
}

// Case 3 takes the second triangle, pi - t0 with its latitude; the first is kept beside
// it. Each is a site that sees the sun as observed.
TEST_F(Radius, TwoSolutionsKeepLatitudeAndHourAngleTogether) {
  struct Case {
    double declination, azimuth, altitude, latitude;
  } cases[] = {{20, 125, 4, 60.5553}, {20, 110, 9, 48.1062}};
  for (const Case &c : cases) {
    SiteSolution s = Solve(c.declination, c.azimuth, c.altitude);
    EXPECT_EQ(s.Case, SiteCase::TwoTriangles);
    ASSERT_TRUE(s.HasOther);
    EXPECT_NEAR(Degrees(s.Latitude), c.latitude, 1e-4);
    EXPECT_EQ(Bits(s.HourAngle),
              Bits((double)((Extended)0xc.90fdaa22168c235p-2L - s.OtherHourAngle)));
    for (auto [latitude, hourAngle] :
         {std::pair{s.Latitude, s.HourAngle}, std::pair{s.OtherLatitude, s.OtherHourAngle}}) {
      double azimuth, altitude;
      SunSeen(latitude, hourAngle, Radians(c.declination), azimuth, altitude);
      EXPECT_NEAR(AngleDifference(azimuth, Radians(c.azimuth)), 0.0, 1e-12) << c.azimuth;
      EXPECT_NEAR(altitude, Radians(c.altitude), 1e-12) << c.azimuth;
    }
  }
  SiteSolution first = Solve(20, 125, 4);
  EXPECT_NEAR(Degrees(first.HourAngle), 180.0 - 60.4122, 1e-4);
  EXPECT_NEAR(Degrees(first.OtherHourAngle), 60.4122, 1e-4);
}

TEST_F(Radius, BothSitesWithTwoSolutions) {
  RadiusSolution r = Compute({125, 4, 110, 9, 1500, 20});
  ASSERT_EQ(r.Reason, NoRadius::None);
  EXPECT_EQ(r.Site1.Case, SiteCase::TwoTriangles);
  EXPECT_EQ(r.Site2.Case, SiteCase::TwoTriangles);
  EXPECT_GT(r.RE, 0.0);
}

// Observations without a triangle or without an angle give no radius, and say why. An
// altitude or a declination beyond 90 degrees either way leaves its site without one,
// even by the least step; 90 itself is an observation. A distance of 0 or below gives no
// radius once both sites are solved.
TEST_F(Radius, NoSolutionSaysWhy) {
  const double above90 = std::nextafter(90.0, 100.0);
  struct Case {
    TypedObservation typed;
    NoRadius reason;
    NoTriangle site;  // of the site that has none
  } cases[] = {
      {{90, 5, 39.1, 43.0, 2035, 20}, NoRadius::Site1, NoTriangle::AltitudeDeclination},
      {{7.2, 39.5, 90, 5, 2035, 20}, NoRadius::Site2, NoTriangle::AltitudeDeclination},
      {{-80, 5, 39.1, 43.0, 2035, 20}, NoRadius::Site1, NoTriangle::SunEast},
      {{7.2, 39.5, 39.1, 43.0, 2035, 90}, NoRadius::Site1, NoTriangle::AltitudeDeclination},
      {{7.2, 39.5, 39.1, 43.0, 2035, 1e300}, NoRadius::Site1, NoTriangle::ImpossibleDeclination},
      {{7.2, 39.5, 39.1, 43.0, 2035, -above90}, NoRadius::Site1, NoTriangle::ImpossibleDeclination},
      {{7.2, above90, 39.1, 43.0, 2035, 1.13}, NoRadius::Site1, NoTriangle::ImpossibleAltitude},
      {{7.2, -100, 39.1, 43.0, -2035, 100}, NoRadius::Site1, NoTriangle::ImpossibleAltitude},
      {{7.2, 39.5, 39.1, -above90, 2035, 1.13}, NoRadius::Site2, NoTriangle::ImpossibleAltitude},
      {{7.2, 39.5, 39.1, 1e300, -2035, 1.13}, NoRadius::Site2, NoTriangle::ImpossibleAltitude},
      {{7.2, 39.5, 39.1, 90, 2035, 1.13}, NoRadius::None, NoTriangle::None},
      {{5, 4, 4, 5, 1000, 20}, NoRadius::Site1, NoTriangle::BeyondPole},
      {{7.2, 39.5, 30, 20, 2035, 20}, NoRadius::Site2, NoTriangle::BeyondPole},
      {{7.2, 39.5, 39.1, 43.0, -2035, 1.13}, NoRadius::Distance, NoTriangle::None},
      {{7.2, 39.5, 39.1, 43.0, 0.0, 1.13}, NoRadius::Distance, NoTriangle::None},
      {{7.2, 39.5, 39.1, 43.0, -0.0, 1.13}, NoRadius::Distance, NoTriangle::None},
      {{7.2, 39.5, 7.2, 39.5, -1, 1.13}, NoRadius::Distance, NoTriangle::None},
      {{7.2, 39.5, 7.2, 39.5, 2035, 1.13}, NoRadius::SameZenith, NoTriangle::None},
      {{39.1, 43.0, 39.1, 43.0, 2035, 1.13}, NoRadius::SameZenith, NoTriangle::None},
      {{7.2, 39.5, 39.1, 43.0, 1e308, 1.13}, NoRadius::BeyondDouble, NoTriangle::None},
  };
  for (const Case &c : cases) {
    RadiusSolution r = Compute(c.typed);
    EXPECT_EQ(r.Reason, c.reason) << c.typed.Altitude1 << " " << c.typed.Altitude2 << " "
                                  << c.typed.Distance << " " << c.typed.Declination;
    const SiteSolution &site = r.Reason == NoRadius::Site2 ? r.Site2 : r.Site1;
    EXPECT_EQ(site.Reason, c.site)
        << c.typed.Altitude1 << " " << c.typed.Altitude2 << " " << c.typed.Declination;
    if (r.Reason == NoRadius::Site1) {
      EXPECT_EQ(r.Site2.Case, SiteCase::NotExamined);
    }
  }
}

// The comparisons are quiet: a NaN, which no typed number gives, reaches none of them as
// a fault under the armed traps, whichever compiler built them; it gives no radius.
TEST_F(Radius, NotANumberGivesNoRadiusAndNoFault) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (Field field : kFields) {
    TypedObservation typed = kDefaults;
    FieldValue(typed, field) = nan;
    EXPECT_NE(ComputeRadius(typed).Reason, NoRadius::None);
  }
}

// A zero sine of the polar distance (an angle beyond the sine's range) leaves no triangle
// in any case, also in those that need no arcsine.
TEST_F(Radius, ZeroSineOfThePolarDistanceHasNoSolution) {
  struct Case {
    double declination, azimuth, altitude;
    SiteCase siteCase;
  } cases[] = {
      // radians
      {Radians(1e300), Radians(7.2), Radians(100), SiteCase::OneTriangle},  // sin z below 0
      {Radians(1e300), Radians(7.2), Radians(1e300), SiteCase::Isosceles},  // sin z = sin p = 0
      // sin a = 0, while (a +- pi/2) / 2 stays within the cosine's range
      {0x1.6ded6fa760a54p+989, 0x1.24cb4f59f55bap+63, -0x1.7c3f7df53a913p+0, SiteCase::RightAngle},
  };
  for (const Case &c : cases) {
    SiteSolution s = SolveSite(c.declination, c.azimuth, c.altitude);
    EXPECT_EQ(s.Case, c.siteCase) << c.altitude;
    EXPECT_EQ(s.Reason, NoTriangle::AngleTooLarge) << c.altitude;
  }
}

TEST_F(Radius, SymmetricInTheSitesAndLinearInTheDistance) {
  TypedObservation o = kDefaults;
  double re = Compute(o).RE;
  std::swap(o.Azimuth1, o.Azimuth2);
  std::swap(o.Altitude1, o.Altitude2);
  EXPECT_EQ(Bits(Compute(o).RE), Bits(re));
  o.Distance *= 2;
  EXPECT_EQ(Bits(Compute(o).RE), Bits(2 * re));
}

TEST_F(Radius, KnownGeometryGivesItsRadiusBack) {
  RadiusSolution r = Compute({7.1356, 39.5164, 39.1562, 43.0192, 2037.692, 1.13});
  ASSERT_EQ(r.Reason, NoRadius::None);
  EXPECT_NEAR(r.RE, 6371.0, 0.5);
}

// Sites on a sphere in both hemispheres, the sun east and west: what each site sees of
// the sun, typed in degrees, gives the sphere's radius back, and so does every azimuth
// typed one or two turns away, to the last bit. (The azimuths are cut to 36 bits after
// the point so that adding 720 is exact.)
TEST_F(Radius, RoundTripFromRandomSites) {
  const double sphere = 6371.0;
  std::mt19937_64 random(20261222);
  std::uniform_real_distribution<double> latitude(-1.4, 1.4), hour(-3.0, 3.0),
      declination(-0.41, 0.41);
  auto cut = [](double degrees) { return std::ldexp(std::round(std::ldexp(degrees, 36)), -36); };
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
    if (h1 < std::fabs(delta) + 0.05 || h2 < std::fabs(delta) + 0.05 || h1 > 1.45 || h2 > 1.45 ||
        arc < 0.01)
      continue;
    TypedObservation typed = {cut(Degrees(az1)), Degrees(h1),  cut(Degrees(az2)),
                              Degrees(h2),       sphere * arc, Degrees(delta)};
    RadiusSolution r = Compute(typed);
    ASSERT_EQ(r.Reason, NoRadius::None) << phi1 << " " << t1 << " " << phi2 << " " << t2;
    ASSERT_NEAR(r.RE / sphere, 1.0, 1e-9) << phi1 << " " << t1 << " " << phi2 << " " << t2;
    for (double turns : {-720.0, -360.0, 360.0, 720.0}) {
      TypedObservation shifted = typed;
      shifted.Azimuth1 += turns;
      shifted.Azimuth2 -= turns;
      ASSERT_EQ(Bits(Compute(shifted).RE), Bits(r.RE)) << typed.Azimuth1 << " " << turns;
    }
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
    SiteSolution s = SolveSite(delta, az, h);
    if (s.Reason != NoTriangle::None)
      continue;
    double seenAz, seenH;
    SunSeen(s.Latitude, s.HourAngle, delta, seenAz, seenH);
    ASSERT_NEAR(AngleDifference(seenAz, az), 0.0, 1e-9) << phi << " " << t << " " << delta;
    ASSERT_NEAR(seenH, h, 1e-9) << phi << " " << t << " " << delta;
    ++checked;
  }
  EXPECT_GE(checked, 500);
}

// The sun in the meridian: at noon (typed azimuth 0 to the south, 180 to the north) and
// at midnight above the horizon of a site near a pole. Napier's analogy alone divides 0
// by 0 there; the latitude and hour angle must be the geometry's, in the triangle taken
// or, where the site has two, in the other.
TEST_F(Radius, MeridianGivesTheLatitudeOfNoonAndMidnight) {
  std::mt19937_64 random(20270621);
  std::uniform_real_distribution<double> latitude(-1.4, 1.4), declination(-0.41, 0.41);
  int checked[2] = {0, 0}, twoTriangles = 0;
  for (int i = 0; i < 100000 && (checked[0] < 500 || checked[1] < 100); ++i) {
    double delta = declination(random), phi = latitude(random);
    double t = i % 2 ? kPiD : 0.0;
    double sinH = std::sin(phi) * std::sin(delta) + std::cos(phi) * std::cos(delta) * std::cos(t);
    double h = std::asin(sinH);
    if (h < 0.02 || h > 1.45 || std::fabs(h - std::fabs(delta)) < 0.02)
      continue;
    // The sun's direction toward the south, in the meridian plane: due south or north.
    double south = std::sin(phi) * std::cos(delta) * std::cos(t) - std::cos(phi) * std::sin(delta);
    SiteSolution s = Solve(Degrees(delta), south > 0.0 ? 0.0 : 180.0, Degrees(h));
    ASSERT_EQ(s.Reason, NoTriangle::None) << phi << " " << t << " " << delta;
    bool taken = std::fabs(s.Latitude - phi) < 1e-9;
    bool other = s.HasOther && std::fabs(s.OtherLatitude - phi) < 1e-9;
    ASSERT_TRUE(taken || other) << phi << " " << t << " " << delta << ": " << s.Latitude;
    double hourAngle = taken ? s.HourAngle : s.OtherHourAngle;
    ASSERT_NEAR(AngleDifference(hourAngle, t), 0.0, 1e-9) << phi << " " << t << " " << delta;
    twoTriangles += s.HasOther;
    ++checked[i % 2];
  }
  EXPECT_GE(checked[0], 500);
  EXPECT_GE(checked[1], 100);
  EXPECT_GE(twoTriangles, 100);
}

// Two real sites can see the sun at the same azimuth and altitude. Where a site has two
// triangles, its latitude known to within a degree picks the true one (where the two lie
// more than two degrees apart), and the pair gives the sphere's radius back; the default
// choice misses it by more than 30 km in many of them. The sun above 5 degrees.
TEST_F(Radius, ApproximateLatitudesPickTheTrueTriangles) {
  const double sphere = 6371.0;
  std::mt19937_64 random(17);
  std::uniform_real_distribution<double> latitude(-1.4, 1.4), hour(-3.0, 3.0),
      declination(-0.41, 0.41), within(-1.0, 1.0);
  int checked = 0, both = 0, missed = 0;
  for (int i = 0; i < 2000000 && checked < 400; ++i) {
    double delta = declination(random);
    double phi1 = latitude(random), t1 = hour(random);
    double phi2 = latitude(random), t2 = hour(random);
    double az1, h1, az2, h2;
    SunSeen(phi1, t1, delta, az1, h1);
    SunSeen(phi2, t2, delta, az2, h2);
    double arc = CentralAngle(phi1, t1, phi2, t2);
    // Case 3 needs the sun below the declination; away from where the triangles merge.
    bool low1 = h1 < std::fabs(delta) - 0.02, low2 = h2 < std::fabs(delta) - 0.02;
    if (!(low1 || low2) || h1 < 0.087 || h2 < 0.087 || h1 > 1.45 || h2 > 1.45 || arc < 0.01 ||
        std::fabs(h1 - std::fabs(delta)) < 0.02 || std::fabs(h2 - std::fabs(delta)) < 0.02)
      continue;
    TypedObservation typed = {Degrees(az1), Degrees(h1),  Degrees(az2),
                              Degrees(h2),  sphere * arc, Degrees(delta)};
    RadiusSolution r = Compute(typed);
    ASSERT_EQ(r.Reason, NoRadius::None) << phi1 << " " << t1 << " " << phi2 << " " << t2;
    auto apart = [](const SiteSolution &s, double phi) {
      return !s.HasOther || std::fabs(Degrees(s.Latitude) - Degrees(s.OtherLatitude)) > 2.0 ||
             std::fabs(Degrees(phi) - Degrees(s.Latitude)) > 1e-6;
    };
    if (!apart(r.Site1, phi1) || !apart(r.Site2, phi2) || (!r.Site1.HasOther && !r.Site2.HasOther))
      continue;
    ApproxLatitudes approx{true, true, Degrees(phi1) + within(random),
                           Degrees(phi2) + within(random)};
    RadiusSolution chosen = ComputeRadius(typed, approx);
    ASSERT_EQ(chosen.Reason, NoRadius::None);
    ASSERT_NEAR(chosen.Site1.Latitude, phi1, 1e-9) << phi1 << " " << t1 << " " << delta;
    ASSERT_NEAR(chosen.Site2.Latitude, phi2, 1e-9) << phi2 << " " << t2 << " " << delta;
    ASSERT_NEAR(chosen.RE / sphere, 1.0, 1e-9) << phi1 << " " << t1 << " " << phi2 << " " << t2;
    both += r.Site1.HasOther && r.Site2.HasOther;
    missed += std::fabs(r.RE - sphere) > 30.0;
    ++checked;
  }
  EXPECT_GE(checked, 400);
  EXPECT_GE(both, 20);
  EXPECT_GE(missed, checked / 4);
}

// Each choice of triangles is the result that the latitudes of its triangles choose, to
// the bit; without latitudes the result is the second triangle at each site.
TEST_F(Radius, EveryChoiceIsTheOneItsLatitudesTake) {
  const TypedObservation typed = {125, 4, 110, 9, 1500, 20};
  RadiusSolution r = Compute(typed);
  const Choices choices = OneSunChoices(ObservationInRadians(typed), r);
  ASSERT_EQ(choices.Count, 4);
  EXPECT_EQ(choices.Of[choices.Chosen].Triangle1, Triangle::Second);
  EXPECT_EQ(choices.Of[choices.Chosen].Triangle2, Triangle::Second);
  EXPECT_EQ(Bits(choices.Of[choices.Chosen].RE), Bits(r.RE));
  for (int i = 0; i < choices.Count; ++i) {
    const Choice &c = choices.Of[i];
    ApproxLatitudes approx{true, true, Degrees(c.Latitude1), Degrees(c.Latitude2)};
    RadiusSolution taken = ComputeRadius(typed, approx);
    ASSERT_EQ(taken.Reason, NoRadius::None);
    EXPECT_EQ(ListChoices(taken).Chosen, i);
    EXPECT_EQ(taken.Site1.Taken, c.Triangle1);
    EXPECT_EQ(taken.Site2.Taken, c.Triangle2);
    EXPECT_EQ(Bits(taken.RE), Bits(c.RE)) << i;
    EXPECT_EQ(Bits(taken.D), Bits(c.D)) << i;
  }
  // A latitude given for one site alone leaves the other to the default.
  RadiusSolution first = ComputeRadius(typed, {true, false, -46.0, 0.0});
  EXPECT_EQ(first.Site1.Taken, Triangle::First);
  EXPECT_EQ(first.Site2.Taken, Triangle::Second);
  // One triangle at each site: one choice, the result.
  RadiusSolution one = Compute(kDefaults);
  const Choices only = OneSunChoices(ObservationInRadians(kDefaults), one);
  ASSERT_EQ(only.Count, 1);
  EXPECT_EQ(Bits(only.Of[0].RE), Bits(one.RE));
}

// Near a pole rounding can put one of case 3's triangles beyond it: the other is the site's
// only triangle then. The site here lies 2^-32 rad from the pole.
TEST_F(Radius, OneTriangleThisSideOfThePole) {
  const double delta = 0x1.3bb32f30d9024p-4, phi = kPiD / 2 - 0x1.ddcfebe6234a3p-32,
               t = 0x1.921fba4ec4ed8p+0;
  double az, h;
  SunSeen(phi, t, delta, az, h);
  SiteSolution s = SolveSite(delta, az, h);
  EXPECT_EQ(s.Case, SiteCase::TwoTriangles);
  ASSERT_EQ(s.Reason, NoTriangle::None);
  EXPECT_FALSE(s.HasOther);
  EXPECT_EQ(s.OtherReason, NoTriangle::BeyondPole);
  EXPECT_LE(s.Latitude, kPiD / 2);
  EXPECT_NEAR(s.Latitude, phi, 1e-3);  // where the two triangles merge, a poor latitude
  EXPECT_NEAR(AngleDifference(s.HourAngle, t), 0.0, 1e-3);
}

// Real sites on the earth at real instants, the sun seen low at one of them at least
// (tests/Compute/sites_reference.txt, made by tests/Compute/sites_reference.py with
// astropy: the sun's apparent place as a direction, the WGS84 vertical, no refraction).
// With each site's latitude known to within a degree, every pair whose triangles lie more
// than two degrees apart gives the sites' latitudes and the radius of the sphere its
// distance was measured on (within 0.1 %: the diurnal aberration and the polar motion,
// 0.3 arcseconds each, grow where the two triangles near each other); without them, the
// second triangle misses many by more than 30 km.
TEST_F(Radius, RealSitesWithTheirLatitudesGiveTheRadius) {
  std::istringstream table(testrun::FileBytes(SITES_REFERENCE));
  int rows = 0, twoTriangles = 0, missed = 0;
  auto apart = [](const SiteSolution &s) {
    return !s.HasOther || std::fabs(Degrees(s.Latitude) - Degrees(s.OtherLatitude)) > 2.0;
  };
  for (std::string line; std::getline(table, line);) {
    if (line.empty() || line[0] == '#')
      continue;
    std::istringstream fields(line);
    std::string when;
    double phi1, lambda1, phi2, lambda2;
    TypedObservation typed;
    fields >> when >> phi1 >> lambda1 >> phi2 >> lambda2 >> typed.Azimuth1 >> typed.Altitude1 >>
        typed.Azimuth2 >> typed.Altitude2 >> typed.Declination >> typed.Distance;
    ASSERT_TRUE(fields) << line;
    RadiusSolution r = Compute(typed);
    ASSERT_EQ(r.Reason, NoRadius::None) << line;
    if (!apart(r.Site1) || !apart(r.Site2))
      continue;
    twoTriangles += r.Site1.HasOther + r.Site2.HasOther;
    missed += std::fabs(r.RE - 6371.0) > 30.0;
    double off = rows % 2 ? 0.9 : -0.9;
    RadiusSolution chosen = ComputeRadius(typed, {true, true, phi1 + off, phi2 - off});
    ASSERT_EQ(chosen.Reason, NoRadius::None) << line;
    EXPECT_NEAR(Degrees(chosen.Site1.Latitude), phi1, 0.02) << line;
    EXPECT_NEAR(Degrees(chosen.Site2.Latitude), phi2, 0.02) << line;
    EXPECT_NEAR(chosen.RE / 6371.0, 1.0, 1e-3) << line;
    ++rows;
  }
  EXPECT_GE(rows, 50);
  EXPECT_GE(twoTriangles, rows);
  EXPECT_GE(missed, rows / 4);
}

}  // namespace
