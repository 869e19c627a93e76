#include "Words/measuring.h"

// Each a switch without a default: a kind without its row is a warning, and an error
// where warnings are.
const AzimuthFacts &Facts(AzimuthBy by) {
  static constexpr AzimuthFacts kAzimuth = {"azimuth in deg", {"azimuth1", "azimuth2"}, "azimuth"};
  static constexpr AzimuthFacts kSunBearing = {
      "compass bearing of the sun in deg", {"bearing1", "bearing2"}, "sun's bearing"};
  static constexpr AzimuthFacts kShadowBearing = {
      "compass bearing of the shadow in deg", {"", ""}, "shadow's bearing"};
  switch (by) {
    case AzimuthBy::Azimuth: return kAzimuth;
    case AzimuthBy::SunBearing: return kSunBearing;
    case AzimuthBy::ShadowBearing: return kShadowBearing;
  }
  return kAzimuth;
}

const AltitudeFacts &Facts(AltitudeBy by) {
  static constexpr AltitudeFacts kAltitude = {
      "altitude", {"altitude1", "altitude2"}, "", "altitude", SampledUnit::Degrees};
  static constexpr AltitudeFacts kShadow = {
      "length of the shadow", {"shadow1", "shadow2"}, "stick", "shadow", SampledUnit::Percent};
  switch (by) {
    case AltitudeBy::Altitude: return kAltitude;
    case AltitudeBy::Shadow: return kShadow;
  }
  return kAltitude;
}

const SunFacts &Facts(SunBy by) {
  static constexpr SunFacts kDeclination = {
      "declination of the sun in deg", {"declination", ""}, "declination", "", "",
      SampledUnit::Degrees};
  static constexpr SunFacts kInstants = {
      "time (ISO 8601)", {"time1", "time2"}, "at", "time", "instant", SampledUnit::Seconds};
  switch (by) {
    case SunBy::Declination: return kDeclination;
    case SunBy::Instants: return kInstants;
  }
  return kDeclination;
}
