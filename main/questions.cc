/*
 * Carries a pass of the dialogue from the options to the input of the computation. QuestionsOf
 * builds the prompts and StartAnswers the first default texts; ReadPass then fills the numeric
 * values in the dialogue state, and PassOf copies them into a Pass. StartAnswers sets texts but no
 * values, so ReadPass has to run before PassOf. The measuring kinds in the options decide what a
 * stored answer means, so the same options must serve all these steps.
 */
#include "main/questions.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "KernDos/kerndos.h"
#include "KernDos/realform.h"
#include "Mathe/mathe.h"
#include "ModulDos/moduldos.h"
#include "Words/measuring.h"

namespace {

constexpr std::size_t kIndent = 2;  // blanks before the longest question of a site

}  // namespace

PassQuestions QuestionsOf(const Options &options) {
  const Measuring &how = options.How;
  std::string azimuth(Facts(how.Azimuth).Question);
  std::string altitude(Facts(how.Altitude).Question);
  switch (how.Altitude) {
    case AltitudeBy::Altitude: altitude += " in deg"; break;
    case AltitudeBy::Shadow: altitude += " (stick " + options.StickText + ")"; break;
  }
  // Stays empty when the sun is given by declination; an empty question is the sign to ReadSite
  // not to ask it.
  std::string time;
  switch (how.Sun) {
    case SunBy::Declination: break;
    case SunBy::Instants: time = Facts(how.Sun).Question; break;
  }
  // The width covers the longest question, so the subtraction in aligned cannot wrap below zero.
  // If the longest has 20 characters, the width is 22 and a question of 12 gets 10 blanks in
  // front.
  std::size_t width = std::max({azimuth.size(), altitude.size(), time.size()}) + kIndent;
  auto aligned = [width](const std::string &question) {
    return std::string(width - question.size(), ' ') + question + " = ";
  };
  std::string declination;
  switch (how.Sun) {
    case SunBy::Declination:
      // Appended piece by piece: GCC 12 sees a false overlap in " " + std::string(text).
      (declination += ' ') += Facts(how.Sun).Question;
      declination += " = ";
      break;
    case SunBy::Instants: break;
  }
  return {aligned(azimuth), aligned(altitude), time.empty() ? std::string() : aligned(time),
          declination};
}

namespace {

// The altitude answer holds degrees or a shadow's length, depending on the question; it is stored
// unconverted, and PassOf tells the two apart.
void ReadSite(int site, const PassQuestions &q, SiteAnswers &answers) {
  WriteLine("");
  WriteLine(site == 1 ? " position of the sun at site 1:" : " position of the sun at site 2:");
  WriteLine(" ------------------------------");
  AskReal(q.Azimuth, answers.Azimuth.Text, answers.Azimuth.Value);
  AskReal(q.Altitude, answers.Altitude.Text, answers.Altitude.Value);
  if (!q.Time.empty()) {
    InstantAnswer &time = answers.Time;
    // The check also does the conversion: time.Value is filled by ParseInstant through the
    // captured reference.
    AskUntil(q.Time, time.Text,
             [&time](const std::string &text) { return ParseInstant(text, time.Value); });
  }
}

// The length of a shadow that gives the altitude, for a first default: the shortest text
// whose shadow gives back exactly that altitude. The stick's bounds (options.cc) keep the
// length a normal double.
std::string ShadowFor(const Options &options, double altitude) {
  // The length is height / tan(altitude): a stick of 1 and 39.5 degrees give about 1.2131. The
  // candidate is judged by converting it back with ShadowAltitude, so the default stands for the
  // same altitude as the one in degrees.
  const double height = options.StickHeight;
  return ShortestOfferGiving(
      (double)(height / (Extended)Tangens(Radians(altitude))),
      [&](double length) { return ShadowAltitude(height, length) == altitude; });
}

}  // namespace

void StartAnswers(const Options &options, DialogState &dialog) {
  const Measuring &how = options.How;
  SiteAnswers &site1 = dialog.Site[0], &site2 = dialog.Site[1];
  // Azimuths count from the south and compass bearings from the north. A shadow points away from
  // the sun, so its bearing has the azimuth's number: the sun at azimuth 7.2 bears 187.2 and its
  // shadow 7.2.
  switch (how.Azimuth) {
    case AzimuthBy::Azimuth:
    case AzimuthBy::ShadowBearing:
      site1.Azimuth.Text = " 7.2";
      site2.Azimuth.Text = "39.1";
      break;
    case AzimuthBy::SunBearing:
      site1.Azimuth.Text = "187.2";
      site2.Azimuth.Text = "219.1";
      break;
  }
  switch (how.Altitude) {
    case AltitudeBy::Altitude:
      site1.Altitude.Text = "39.5";
      site2.Altitude.Text = "43.0";
      break;
    case AltitudeBy::Shadow:
      site1.Altitude.Text = ShadowFor(options, 39.5);
      site2.Altitude.Text = ShadowFor(options, 43.0);
      break;
  }
  dialog.Distance.Text = "2035";
  // Filled even when the sites give instants, though ReadPass then does not ask for it.
  dialog.Declination.Text = options.HasDate ? OfferedText(SunDeclination(options.Date), 2) : "1.13";
  switch (how.Sun) {
    case SunBy::Declination: break;
    case SunBy::Instants:
      // A site's own time takes precedence over the common date; with neither, the default stays
      // empty.
      site1.Time.Text = !options.Time1Text.empty() ? options.Time1Text : options.DateText;
      site2.Time.Text = !options.Time2Text.empty() ? options.Time2Text : options.DateText;
      break;
  }
  dialog.Answer = 'y';
}

// The order of the questions is also the order in which redirected input must supply its answers.
void ReadPass(const PassQuestions &q, DialogState &dialog) {
  ReadSite(1, q, dialog.Site[0]);
  ReadSite(2, q, dialog.Site[1]);
  WriteLine("");
  AskReal(" distance between the sites in km = ", dialog.Distance.Text, dialog.Distance.Value);
  if (!q.Declination.empty())
    AskReal(q.Declination, dialog.Declination.Text, dialog.Declination.Value);
}

Pass PassOf(const Options &options, const DialogState &dialog) {
  Pass pass;
  // The reference is bound to the copy inside pass, so the switches below follow the kinds that
  // the Pass itself carries.
  const Measuring &how = pass.How = options.How;
  pass.Refraction = options.Refraction;
  pass.RefractionAir = options.RefractionAir;
  const SiteAnswers &site1 = dialog.Site[0], &site2 = dialog.Site[1];
  TypedObservation &typed = pass.Typed;
  // Whichever bearing was asked for, the typed observation receives the sun's azimuth, still in
  // degrees.
  typed.Azimuth1 = SunAzimuth(how.Azimuth, site1.Azimuth.Value);
  typed.Azimuth2 = SunAzimuth(how.Azimuth, site2.Azimuth.Value);
  switch (how.Altitude) {
    case AltitudeBy::Altitude:
      typed.Altitude1 = site1.Altitude.Value;
      typed.Altitude2 = site2.Altitude.Value;
      break;
    // Shadow lengths go into fields of their own together with the stick's height; the typed
    // altitudes are not set here.
    case AltitudeBy::Shadow:
      pass.StickHeight = options.StickHeight;
      pass.Shadow1 = site1.Altitude.Value;
      pass.Shadow2 = site2.Altitude.Value;
      break;
  }
  typed.Distance = dialog.Distance.Value;
  switch (how.Sun) {
    case SunBy::Declination: typed.Declination = dialog.Declination.Value; break;
    // The two instants take the declination's place, and typed.Declination is not set from the
    // dialogue.
    case SunBy::Instants:
      pass.Time1 = site1.Time.Value;
      pass.Time2 = site2.Time.Value;
      break;
  }
  pass.Approx = options.Latitudes;
  return pass;
}
