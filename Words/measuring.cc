/*
 * Turns a way of measuring an azimuth, an altitude or the sun into a constant row of words, with
 * the unit of the sampled error for the last two. The argument's enum type selects the overload,
 * and a switch inside it selects the row. The rows are static, so a returned reference stays valid
 * after the call and callers share one copy.
 */
#include "Words/measuring.h"

// Each a switch without a default: a kind without its row is a warning, and an error
// where warnings are.
const AzimuthFacts &Facts(AzimuthBy by) {
  static constexpr AzimuthFacts kAzimuth = {
      .Question = "azimuth in deg",
      .Columns = {"azimuth1", "azimuth2"},
      .Caption = "azimuth",
  };
  static constexpr AzimuthFacts kSunBearing = {
      .Question = "compass bearing of the sun in deg",
      .Columns = {"bearing1", "bearing2"},
      .Caption = "sun's bearing",
  };
  static constexpr AzimuthFacts kShadowBearing = {
      .Question = "compass bearing of the shadow in deg",
      .Columns = {"", ""},
      .Caption = "shadow's bearing",
  };
  switch (by) {
    case AzimuthBy::Azimuth: return kAzimuth;
    case AzimuthBy::SunBearing: return kSunBearing;
    case AzimuthBy::ShadowBearing: return kShadowBearing;
  }
  // Reached only by a value that is no enumerator; a reference must still be returned, so the
  // first row serves.
  return kAzimuth;
}

const AltitudeFacts &Facts(AltitudeBy by) {
  static constexpr AltitudeFacts kAltitude = {
      .Question = "altitude",
      .Columns = {"altitude1", "altitude2"},
      .PassColumn = "",
      .Caption = "altitude",
      .Unit = SampledUnit::Degrees,
  };
  static constexpr AltitudeFacts kShadow = {
      .Question = "length of the shadow",
      .Columns = {"shadow1", "shadow2"},
      .PassColumn = "stick",
      .Caption = "shadow",
      .Unit = SampledUnit::Percent,
  };
  switch (by) {
    case AltitudeBy::Altitude: return kAltitude;
    case AltitudeBy::Shadow: return kShadow;
  }
  return kAltitude;
}

const SunFacts &Facts(SunBy by) {
  // The empty SizeName also acts as a flag: SizesText tests it to leave out the time's size and
  // the ephemeris remark.
  static constexpr SunFacts kDeclination = {
      .Question = "declination of the sun in deg",
      .Columns = {"declination", ""},
      .Caption = "declination",
      .SizeName = "",
      .ShareName = "",
      .Unit = SampledUnit::Degrees,
  };
  // SizeName and ShareName serve different texts: SizesText writes "time +-5 s", SampledName "the
  // instant at site 1".
  static constexpr SunFacts kInstants = {
      .Question = "time (ISO 8601)",
      .Columns = {"time1", "time2"},
      .Caption = "at",
      .SizeName = "time",
      .ShareName = "instant",
      .Unit = SampledUnit::Seconds,
  };
  switch (by) {
    case SunBy::Declination: return kDeclination;
    case SunBy::Instants: return kInstants;
  }
  return kDeclination;
}
