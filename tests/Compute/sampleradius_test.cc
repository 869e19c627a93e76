// The samples' radius in doubles: each vector lane the one-lane code's bits, and the
// extended computation's radius within a stated distance, over observations of every
// kind (one triangle, two, none, near the meridian, a stick's shadows).
#include "Compute/sampleradius.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Compute/pass.h"
#include "Compute/radius.h"
#include "support/armed.h"

namespace {

class SampleRadiusTest : public Armed {};

// Uniform in [low, high) from a fixed sequence, the same on every build.
struct Draw {
  std::uint64_t state = 0x853c49e6748fea9bu;
  double operator()(double low, double high) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return low + (high - low) * static_cast<double>(state >> 11) * 0x1p-53;
  }
};

constexpr std::size_t kCount = 20000;

struct Samples {
  std::vector<double> field[kFieldCount], shadow1, shadow2;
  SampleColumns Columns(bool stick) const {
    SampleColumns c;
    for (int f = 0; f < kFieldCount; ++f)
      c.Field[f] = field[f].data();
    c.HasStick = stick;
    c.StickHeight = 1.5;
    c.Shadow1 = shadow1.data();
    c.Shadow2 = shadow2.data();
    return c;
  }
};

// Azimuths all round, altitudes 0 to 90 and a few beyond, declinations of the year,
// some exactly in the meridian, distances up to a quarter of the earth and a few at 0.
Samples Observations() {
  Samples s;
  Draw draw;
  for (std::size_t i = 0; i < kCount; ++i) {
    bool meridian = i % 50 == 0;
    s.field[0].push_back(meridian ? 0.0 : draw(-200.0, 200.0));
    s.field[1].push_back(draw(i % 97 == 0 ? 85.0 : 0.5, i % 97 == 0 ? 95.0 : 89.0));
    s.field[2].push_back(draw(-200.0, 200.0));
    s.field[3].push_back(draw(0.5, 89.0));
    s.field[4].push_back(i % 301 == 0 ? 0.0 : draw(10.0, 10000.0));
    s.field[5].push_back(draw(-23.44, 23.44));
    s.shadow1.push_back(draw(0.0, 20.0));
    s.shadow2.push_back(draw(0.0, 20.0));
  }
  return s;
}

bool SameBits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

TEST_F(SampleRadiusTest, EveryLaneIsTheOneLaneCode) {
  const Samples s = Observations();
  for (bool stick : {false, true})
    for (bool approx : {false, true}) {
      ApproxLatitudes a;
      a.Has1 = a.Has2 = approx;
      a.Latitude1 = 40.0;
      a.Latitude2 = -10.0;
      std::vector<double> lanes(kCount), scalar(kCount);
      // An odd count: the last vector is filled up.
      SampleRadii(s.Columns(stick), kCount - 3, a, lanes.data());
      SampleRadiiScalar(s.Columns(stick), kCount - 3, a, scalar.data());
      std::size_t solved = 0;
      for (std::size_t i = 0; i + 3 < kCount; ++i) {
        ASSERT_TRUE(SameBits(lanes[i], scalar[i])) << i << ": " << lanes[i] << " " << scalar[i];
        solved += !std::isnan(scalar[i]);
      }
      EXPECT_GT(solved, kCount / 10);
    }
}

// Where the extended computation has a radius, the doubles have it too, within 1e-10 of
// it (the worst of these observations is 4.5e-11: a triangle near a case's boundary
// magnifies the doubles' rounding; the default observation's samples stay within 6e-15),
// and where it has none, neither do they; apart from the few observations that lie
// within rounding of a case's boundary.
TEST_F(SampleRadiusTest, AgreesWithTheExtendedComputation) {
  const Samples s = Observations();
  for (bool stick : {false, true}) {
    std::vector<double> radius(kCount);
    SampleRadiiScalar(s.Columns(stick), kCount, {}, radius.data());
    std::size_t disagree = 0, solved = 0;
    double worst = 0.0;
    for (std::size_t i = 0; i < kCount; ++i) {
      Pass pass;
      for (int f = 0; f < kFieldCount; ++f)
        FieldValue(pass.Typed, static_cast<Field>(f)) = s.field[f][i];
      pass.How.Altitude = stick ? AltitudeBy::Shadow : AltitudeBy::Altitude;
      pass.StickHeight = 1.5;
      pass.Shadow1 = s.shadow1[i];
      pass.Shadow2 = s.shadow2[i];
      RadiusSolution r = ComputePass(pass).Radius;
      bool has = r.Reason == NoRadius::None;
      if (has != !std::isnan(radius[i])) {
        ++disagree;
        continue;
      }
      if (!has)
        continue;
      ++solved;
      double relative = std::fabs(radius[i] - r.RE) / std::fabs(r.RE);
      worst = relative > worst ? relative : worst;
    }
    EXPECT_LT(disagree, kCount / 1000) << "stick " << stick;
    EXPECT_GT(solved, kCount / 10);
    EXPECT_LT(worst, 1e-10) << "stick " << stick;
  }
}

}  // namespace
