/*
 * Builds the line that lists the sizes of the sampled errors, and the name of each sampled input.
 * Words and units come from the Facts rows for the way the pass was measured, the plus-minus and
 * degree signs from the medium. Both functions return strings of their own and keep nothing
 * between calls.
 */
#include "Words/sizes.h"

#include "KernDos/realform.h"
#include "Words/measuring.h"

namespace {

struct Signs {
  std::string_view PlusMinus, Degrees;
};

Signs SignsOf(Medium medium) {
  switch (medium) {
    case Medium::Note:
    case Medium::Details: return {"+-", " deg"};
    case Medium::Picture: return {"\xB1", "\xB0"};
  }
  return {"+-", " deg"};
}

std::string_view UnitText(SampledUnit unit, const Signs &signs) {
  switch (unit) {
    case SampledUnit::Degrees: return signs.Degrees;
    case SampledUnit::Percent: return " %";
    case SampledUnit::Seconds: return " s";
  }
  return {};
}

}  // namespace

std::string SizesText(const RadiusSpread &spread, const UncertaintyOptions &options,
                      const Measuring &how, Medium medium) {
  const Signs signs = SignsOf(medium);
  // The unit brings its own leading space, so the picture's degree sign can stand right against
  // the number while " deg" and " %" stay apart from it.
  auto sized = [&](std::string_view name, double size, std::string_view unit) {
    std::string text(name);
    ((text += ' ') += signs.PlusMinus) += ShortRealText(size);
    return text += unit;
  };
  // Here the sizes come from the options alone; the spread is not read.
  if (!options.Named)
    return sized("angles", options.AngleError, signs.Degrees) + ", " +
           sized("distance", options.DistancePercent, " %");
  // The enumerator's value is the index, so SampledInput and the Size array must keep the same
  // order.
  auto size = [&](SampledInput input) { return spread.Size[static_cast<int>(input)]; };
  const AltitudeFacts &altitude = Facts(how.Altitude);
  const SunFacts &sun = Facts(how.Sun);
  // Site 1's size stands for both sites here, as it does for the altitude and the time below.
  std::string text = sized("azimuth", size(SampledInput::Azimuth1), signs.Degrees) + ", ";
  text += sized(altitude.Caption, size(SampledInput::Altitude1), UnitText(altitude.Unit, signs));
  text += ", " + sized("declination", size(SampledInput::Declination), signs.Degrees);
  // The details say whose the declination's error is where the instants give it.
  if (!sun.SizeName.empty() && medium != Medium::Picture)
    text += " (the ephemeris)";
  text += ", ";
  if (!sun.SizeName.empty())
    text += sized(sun.SizeName, size(SampledInput::Time1), UnitText(sun.Unit, signs)) + ", ";
  return text + sized("distance", options.DistancePercent, " %");
}

std::string SampledName(SampledInput input, const Measuring &how) {
  auto atSite = [](std::string_view name, int site) {
    // The site becomes one character by adding it to '0', which holds only for a single digit.
    return "the " + std::string(name) + " at site " + static_cast<char>('0' + site);
  };
  switch (input) {
    case SampledInput::Azimuth1: return atSite("azimuth", 1);
    case SampledInput::Azimuth2: return atSite("azimuth", 2);
    case SampledInput::Altitude1: return atSite(Facts(how.Altitude).Caption, 1);
    case SampledInput::Altitude2: return atSite(Facts(how.Altitude).Caption, 2);
    case SampledInput::Distance: return "the distance";
    case SampledInput::Declination: return "the declination";
    case SampledInput::Time1: return atSite(Facts(how.Sun).ShareName, 1);
    case SampledInput::Time2: return atSite(Facts(how.Sun).ShareName, 2);
  }
  return {};
}
