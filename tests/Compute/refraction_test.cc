// The altitude made geocentric: the refraction against ERFA's model (refco, astropy
// 5.2.1's pyerfa: 1010 hPa, 10 C, dry air, 0.55 um), its scaling with the air, and the
// sun's parallax.
#include "Compute/refraction.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/armed.h"

namespace {

class RefractionArmed : public Armed {};

constexpr double kPi = 3.14159265358979323846;

double Parallax(double altitude) { return 8.794 / 3600.0 * std::cos(altitude * kPi / 180.0); }

// ERFA's refraction in arcminutes for an observed altitude (A tan z + B tan^3 z, which
// holds above 10 degrees): Bennett within 0.11' of it (the two models differ by 0.1' at
// 10 degrees, 0.03' at 45).
TEST_F(RefractionArmed, BennettAgainstErfa) {
  struct Row {
    double Altitude, Arcminutes;
  };
  const Row erfa[] = {{10.0, 5.2912}, {15.0, 3.5557}, {20.0, 2.6366}, {30.0, 1.6707},
                      {45.0, 0.9668}, {60.0, 0.5586}, {75.0, 0.2593}};
  for (Row row : erfa) {
    double moved =
        (row.Altitude - TrueAltitude(row.Altitude, kStandardAir) + Parallax(row.Altitude)) * 60.0;
    EXPECT_NEAR(moved, row.Arcminutes, 0.11) << row.Altitude;
  }
}

// Half the pressure halves the refraction; a warmer air lessens it as 283 / (273 + T).
// Out of the formula's range the altitude is left as it is.
TEST_F(RefractionArmed, AirAndRange) {
  for (double h : {3.0, 20.0, 70.0}) {
    double standard = h - TrueAltitude(h, kStandardAir) + Parallax(h);
    double thin = h - TrueAltitude(h, {505.0, 10.0}) + Parallax(h);
    double warm = h - TrueAltitude(h, {1010.0, 40.0}) + Parallax(h);
    EXPECT_NEAR(thin, standard / 2.0, 1e-9) << h;
    EXPECT_NEAR(warm, standard * 283.0 / 313.0, 1e-9) << h;
  }
  EXPECT_EQ(TrueAltitude(-5.0, kStandardAir), -5.0);
  EXPECT_EQ(TrueAltitude(91.0, kStandardAir), 91.0);
  EXPECT_NEAR(TrueAltitude(90.0, kStandardAir), 90.0, 1e-12);
}

}  // namespace
