// How a pass was measured: a kind for each of the three things the sites read.
//
// Each site gives the sun's direction (AzimuthBy) and height (AltitudeBy); the pass gives
// the sun's place in the sky (SunBy). Measuring holds one kind of each: the options make
// it for the dialogue, a table's header for its rows. The facts of each kind (its words,
// columns and units) are data, in Words/measuring.h; what a kind does is written where it
// is done, each a switch over the kinds without a default, so that the compiler names
// every place a new kind must reach: the reading (main/questions.cc, the batch's rows), the
// computation (Compute/pass.cc), the sampling (Compute/uncertainty.cc), the details
// (main/details.cc) and the picture (Plot/passplot.cc).
#pragma once

// The sun's direction: its azimuth (from the south, positive toward the west), its
// compass bearing (from the north, positive toward the east), or the compass bearing of
// a vertical stick's shadow, which is the sun's azimuth itself.
enum class AzimuthBy { Azimuth, SunBearing, ShadowBearing };
// The sun's height: its altitude above the horizon, or the length of a vertical stick's
// shadow with the stick's height.
enum class AltitudeBy { Altitude, Shadow };
// The sun's place: one declination for both sites (typed, or from a date), or each site's
// own instant, whose sun the ephemeris gives.
enum class SunBy { Declination, Instants };

// Every kind, the first the plain one: what goes through them all (a table's header)
// finds a new kind here, beside its enum.
inline constexpr AzimuthBy kAzimuthKinds[] = {AzimuthBy::Azimuth, AzimuthBy::SunBearing,
                                              AzimuthBy::ShadowBearing};
inline constexpr AltitudeBy kAltitudeKinds[] = {AltitudeBy::Altitude, AltitudeBy::Shadow};
inline constexpr SunBy kSunKinds[] = {SunBy::Declination, SunBy::Instants};

struct Measuring {
  AzimuthBy Azimuth = AzimuthBy::Azimuth;
  AltitudeBy Altitude = AltitudeBy::Altitude;
  SunBy Sun = SunBy::Declination;
};

// Every kind the first: the six values the dialogue asks by itself.
constexpr bool MeasuredPlainly(const Measuring &how) {
  return how.Azimuth == AzimuthBy::Azimuth && how.Altitude == AltitudeBy::Altitude &&
         how.Sun == SunBy::Declination;
}
