/*
 * Looks up the phrase for a missing triangle or radius in the wording of the medium that shows it.
 * A call to Words takes two steps: the Of overload for the reason's type picks a constant row,
 * then In picks the medium's column from it. The views point at string literals, so they outlive
 * the call and nothing is allocated.
 */
#include "Words/reasons.h"

namespace {

// The rows below fill these members by position, so changing their order would swap the media's
// texts without a compile error.
struct Wording {
  std::string_view Note, Details, Picture;
};

std::string_view In(const Wording &w, Medium medium) {
  switch (medium) {
    case Medium::Note: return w.Note;
    case Medium::Details: return w.Details;
    case Medium::Picture: return w.Picture;
  }
  // A value that is no enumerator gives no words instead of running off the end of the function.
  return {};
}

// Each a switch without a default: a reason without its row is a warning, and an error
// where warnings are.
const Wording &Of(NoTriangle reason) {
  // Empty braces leave all three views empty, which is how None comes out as "" in each medium.
  static constexpr Wording kNone = {};
  static constexpr Wording kAltitudeDeclination = {"no triangle for this altitude and declination",
                                                   "no triangle for this altitude and declination",
                                                   "no triangle for this altitude and declination"};
  static constexpr Wording kSunEast = {"the sun east of the meridian, no triangle",
                                       "no triangle: the sun is east of the meridian without one",
                                       "the sun east of the meridian without a triangle"};
  static constexpr Wording kAngleTooLarge = {"an angle of 2^63 rad or more",
                                             "no triangle: an angle is too large to reduce",
                                             "an angle too large to reduce"};
  static constexpr Wording kBeyondPole = {"no triangle this side of the pole",
                                          "no triangle: the site would lie beyond the pole",
                                          "the site would lie beyond the pole"};
  // The picture's text is split after \xB1 because a hex escape takes in every hex digit that
  // follows: "\xB190" would be read as one escape, too large for a char. After \xB0 no split is
  // needed, as the comma ends the escape.
  static constexpr Wording kImpossibleAltitude = {
      "the altitude is beyond +-90 degrees",
      "no triangle: an altitude beyond +-90 deg, which no sky shows",
      "an altitude beyond \xB1"
      "90\xB0, which no sky shows"};
  static constexpr Wording kImpossibleDeclination = {
      "the declination is beyond +-90 degrees",
      "no triangle: a declination beyond +-90 deg, which no sky shows",
      "a declination beyond \xB1"
      "90\xB0, which no sky shows"};
  switch (reason) {
    case NoTriangle::None: return kNone;
    case NoTriangle::AltitudeDeclination: return kAltitudeDeclination;
    case NoTriangle::SunEast: return kSunEast;
    case NoTriangle::AngleTooLarge: return kAngleTooLarge;
    case NoTriangle::BeyondPole: return kBeyondPole;
    case NoTriangle::ImpossibleAltitude: return kImpossibleAltitude;
    case NoTriangle::ImpossibleDeclination: return kImpossibleDeclination;
  }
  return kNone;
}

const Wording &Of(NoRadius reason) {
  static constexpr Wording kNone = {};
  // In a note the words alone do not tell Site1 or Site2 from None, as all three give an empty
  // view; a caller has to look at the reason itself.
  static constexpr Wording kSite1 = {"", "site 1 has no triangle", "site 1 has no triangle"};
  static constexpr Wording kSite2 = {"", "site 2 has no triangle", "site 2 has no triangle"};
  static constexpr Wording kSameZenith = {"the sites share their zenith",
                                          "the two sites share their zenith",
                                          "the two sites share their zenith"};
  static constexpr Wording kBeyondDouble = {"the radius is beyond the range of a double",
                                            "the distance over D is beyond the range of numbers",
                                            "the distance over D is beyond the range of numbers"};
  static constexpr Wording kDistance = {"the distance is not above 0 km",
                                        "the distance must be above 0 km",
                                        "a distance of 0 km or below gives none"};
  switch (reason) {
    case NoRadius::None: return kNone;
    case NoRadius::Site1: return kSite1;
    case NoRadius::Site2: return kSite2;
    case NoRadius::SameZenith: return kSameZenith;
    case NoRadius::BeyondDouble: return kBeyondDouble;
    case NoRadius::Distance: return kDistance;
  }
  return kNone;
}

}  // namespace

// For example, NoTriangle::BeyondPole with Medium::Note goes through kBeyondPole to "no triangle
// this side of the pole".
std::string_view Words(NoTriangle reason, Medium medium) { return In(Of(reason), medium); }
std::string_view Words(NoRadius reason, Medium medium) { return In(Of(reason), medium); }
