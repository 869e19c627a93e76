#include "main/questions.h"

#include <string>
#include <string_view>

#include "KernDos/kerndos.h"
#include "KernDos/realform.h"
#include "KernDos/textreal.h"
#include "Mathe/mathe.h"
#include "ModulDos/moduldos.h"
#include "Runtime/report.h"

namespace {

constexpr std::size_t kIndent = 2;  // blanks before the longest question of a site

// ModulDos's number entry, for an instant.
void AskInstant(std::string_view prompt, std::string &defaultText, Instant &instant) {
  for (;;) {
    AskText(prompt, defaultText);
    if (ParseInstant(defaultText, instant))
      return;
    WriteChar('\a');
    Flush();
    IoCheck();
    if (InputEnded())
      EndRun(1);
  }
}

// The questions of one site, right-aligned at their "=".
struct SiteQuestions {
  std::string Azimuth, Altitude, Time;
};

SiteQuestions Questions(const Options &options) {
  std::string azimuth = options.HasStick  ? "compass bearing of the shadow in deg"
                        : options.Compass ? "compass bearing of the sun in deg"
                                          : "azimuth in deg";
  std::string altitude = options.HasStick ? "length of the shadow (stick " + options.StickText + ")"
                                          : "altitude in deg";
  std::string time = options.Times ? "time (ISO 8601)" : "";
  std::size_t width = std::max({azimuth.size(), altitude.size(), time.size()}) + kIndent;
  auto aligned = [width](const std::string &question) {
    return std::string(width - question.size(), ' ') + question + " = ";
  };
  return {aligned(azimuth), aligned(altitude), aligned(time)};
}

void ReadSite(const Options &options, const SiteQuestions &q, std::string &azimuthText,
              double &azimuth, std::string &altitudeText, double &altitude, std::string &shadowText,
              double &shadow, std::string &timeText, Instant &time) {
  double typed;
  AskReal(q.Azimuth, azimuthText, typed);
  azimuth = options.Compass ? CompassAzimuth(typed) : typed;
  if (options.HasStick)
    AskReal(q.Altitude, shadowText, shadow);
  else
    AskReal(q.Altitude, altitudeText, altitude);
  if (options.Times)
    AskInstant(q.Time, timeText, time);
}

// The length of a shadow that gives the altitude, for a first default.
std::string ShadowFor(const Options &options, double altitude) {
  return OfferedText((double)(options.StickHeight / (Extended)Tangens(Radians(altitude))), 2);
}

}  // namespace

bool MeasuresOtherwise(const Options &options) {
  return options.Times || options.HasStick || options.Compass;
}

void StartMeasurements(const Options &options, DialogState &dialog) {
  if (options.Compass) {
    dialog.Azimuth1Text = "187.2";
    dialog.Azimuth2Text = "219.1";
  }
  if (options.HasStick) {
    dialog.Shadow1Text = ShadowFor(options, 39.5);
    dialog.Shadow2Text = ShadowFor(options, 43.0);
  }
  if (options.Times) {
    dialog.Time1Text = !options.Time1Text.empty() ? options.Time1Text : options.DateText;
    dialog.Time2Text = !options.Time2Text.empty() ? options.Time2Text : options.DateText;
  }
}

void ReadMeasurements(const Options &options, DialogState &dialog) {
  SiteQuestions q = Questions(options);
  TypedObservation &typed = dialog.Typed;
  WriteLine("");
  WriteLine(" position of the sun at site 1:");
  WriteLine(" ------------------------------");
  ReadSite(options, q, dialog.Azimuth1Text, typed.Azimuth1, dialog.Altitude1Text, typed.Altitude1,
           dialog.Shadow1Text, dialog.Shadow1, dialog.Time1Text, dialog.Time1);
  WriteLine("");
  WriteLine(" position of the sun at site 2:");
  WriteLine(" ------------------------------");
  ReadSite(options, q, dialog.Azimuth2Text, typed.Azimuth2, dialog.Altitude2Text, typed.Altitude2,
           dialog.Shadow2Text, dialog.Shadow2, dialog.Time2Text, dialog.Time2);
  WriteLine("");
  AskReal(" distance between the sites in km = ", dialog.DistanceText, typed.Distance);
  if (!options.Times)
    AskReal(" declination of the sun in deg = ", dialog.DeclinationText, typed.Declination);
}

Pass PassOf(const Options &options, const DialogState &dialog) {
  Pass pass;
  pass.Typed = dialog.Typed;
  pass.Approx = options.Latitudes;
  pass.Refraction = options.Refraction;
  pass.RefractionAir = options.RefractionAir;
  if (options.HasStick) {
    pass.HasStick = true;
    pass.StickHeight = options.StickHeight;
    pass.Shadow1 = dialog.Shadow1;
    pass.Shadow2 = dialog.Shadow2;
  }
  if (options.Times) {
    pass.HasInstants = true;
    pass.Time1 = dialog.Time1;
    pass.Time2 = dialog.Time2;
  }
  return pass;
}
