/*
 * Runs the interactive session: the intro, then rounds of questions, computation, result and
 * optional extras until the user answers n or the input ends. DialogState carries what outlives a
 * pass, above all the texts offered as the next defaults. Each round's answers are gathered into a
 * Pass and solved once by ComputePass; the result, the details and the picture are drawn from that
 * solution, while the sampling starts from the pass itself.
 */
#include "main/dialog.h"

#include <cstdint>

#include "Compute/radius.h"
#include "Compute/sun.h"
#include "Compute/uncertainty.h"
#include "KernDos/kerndos.h"
#include "KernDos/realform.h"
#include "Mathe/mathe.h"
#include "ModulDos/moduldos.h"
#include "Plot/pictures.h"
#include "Runtime/console.h"
#include "main/details.h"
#include "main/questions.h"

namespace {

// The lines of one site: two triangles and the latitude taken, or none at all. Where the
// user gave the site's latitude, the line of the latitude taken names its triangle.
void WriteSiteLines(int site, const SiteSolution &s, bool latitudeGiven) {
  if (s.Reason != NoTriangle::None) {
    WriteLine("no solution!");
    return;
  }
  // A site with a single triangle adds no line at all.
  if (s.HasOther) {
    WriteLine(" Two solutions!");
    WriteText(site == 1 ? " phi1 =" : " phi2 =");
    // The solution is in radians; dividing by kDegree, the radians in one degree, gives degrees.
    WriteRealDefault((Extended)s.Latitude / kDegree);
    if (latitudeGiven)
      WriteText(s.Taken == Triangle::First ? " (first triangle)" : " (second triangle)");
    WriteLineEnd();
    IoCheck();
  }
}

// Writes what the computation found, in the order it found it; stores RE when it has one.
bool ShowComputation(const RadiusSolution &r, const ApproxLatitudes &approx, DialogState &dialog) {
  WriteSiteLines(1, r.Site1, approx.Has1);
  if (r.Reason == NoRadius::Site1)
    return false;
  WriteSiteLines(2, r.Site2, approx.Has2);
  if (r.Reason == NoRadius::Site2)
    return false;
  // Both sites have triangles here, so neither has reported a failure yet; this covers what failed
  // afterwards. Each failing pass thus writes the message once.
  if (r.Reason != NoRadius::None) {
    WriteLine("no solution!");
    return false;
  }
  dialog.RE = r.RE;
  return true;
}

void ShowIntro(DialogState &dialog) {
  // Defaults are kept as texts, so a question can offer them in this spelling, the leading blank
  // of " 7.2" included.
  dialog.Azimuth1Text = " 7.2";
  dialog.Altitude1Text = "39.5";
  dialog.Azimuth2Text = "39.1";
  dialog.Altitude2Text = "43.0";
  dialog.DistanceText = "2035";
  dialog.DeclinationText = "1.13";
  dialog.Answer = 'y';

  WriteLine("");
  WriteLine("                       The Radius of the Earth");
  WriteLine("                       =======================");
  // The one intro line with a letter outside ASCII: it goes through WriteDosText and so needs its
  // own line end and check.
  WriteDosText("          K. Brandhorst, Universit\xE4t Lindwerder, Germany");
  WriteLineEnd();
  IoCheck();
  WriteLine("");
  WriteLine("    This little program derives a self-determined measure of the radius ");
  WriteLine(" of the earth from two positions of the sun which have been simultaneously");
  WriteLine(" measured by two distant observers.");
  WriteLine("    The program needs two additional informations:");
  WriteLine("        - The distance between the observation sites and");
  WriteLine("        - the declination of the sun of the observation day.");
  WriteLine("    The algorithm used which is a little bit complicated will be described");
  WriteLine(" in a little paper.");
  WriteLine("");
}

void ReadObservations(DialogState &dialog) {
  WriteLine("");
  WriteLine(" position of the sun at site 1:");
  WriteLine(" ------------------------------");
  // Each question gets a text and a number: the text is the default offered, and since it lives in
  // DialogState it lasts into the next pass.
  AskReal("   azimuth in deg = ", dialog.Azimuth1Text, dialog.Typed.Azimuth1);
  AskReal("  altitude in deg = ", dialog.Altitude1Text, dialog.Typed.Altitude1);
  WriteLine("");
  WriteLine(" position of the sun at site 2:");
  WriteLine(" ------------------------------");
  AskReal("   azimuth in deg = ", dialog.Azimuth2Text, dialog.Typed.Azimuth2);
  AskReal("  altitude in deg = ", dialog.Altitude2Text, dialog.Typed.Altitude2);
  WriteLine("");
  AskReal(" distance between the sites in km = ", dialog.DistanceText, dialog.Typed.Distance);
  AskReal(" declination of the sun in deg = ", dialog.DeclinationText, dialog.Typed.Declination);
}

// Call it only after ShowComputation has returned true, which is when dialog.RE belongs to this
// pass.
void ShowResult(const DialogState &dialog) {
  WriteLine("");
  WriteText(" Result: RE =");
  // The field of 7 brings the blank after the equals sign: 6371.0 fills 6 of it.
  WriteRealFixed(dialog.RE, 7, 1);
  WriteText(" km");
  WriteLineEnd();
  IoCheck();
  WriteLine("=======================");
  WriteLine("");
}

// The pass's picture, from the figures its text came from; false when it could not be
// written. The message follows the pass's text on standard error, whatever buffers hold.
bool DrawPass(const Options &options, const DialogState &dialog, std::uint64_t number,
              const Pass &pass, const SitesSolution &sites, const RadiusSpread &spread) {
  const Observation values = ObservationInRadians(PassObservation(pass));
  // plot holds the addresses of spread, sites and part of options, so it must not outlive them; a
  // null pointer stands for a part this run does not have. With a stick the shadows' texts take
  // the altitudes' places.
  PassPlot plot{number,
                {dialog.Azimuth1Text, options.HasStick ? dialog.Shadow1Text : dialog.Altitude1Text,
                 dialog.Azimuth2Text, options.HasStick ? dialog.Shadow2Text : dialog.Altitude2Text,
                 dialog.DistanceText, dialog.DeclinationText},
                values,
                sites.Radius,
                options.HasUncertainty ? &spread : nullptr,
                options.HasUncertainty ? &options.Uncertainty : nullptr,
                pass.HasInstants ? &sites : nullptr,
                options.Compass,
                options.HasStick ? std::string_view(options.StickText) : std::string_view(),
                {dialog.Time1Text, dialog.Time2Text}};
  const std::string name = PictureFileName(options.PlotFile, number);
  int error = WritePicture(name, PassSvg(plot));
  if (error == 0)
    return true;
  ConsoleWriteOut();
  IoCheck();
  ReportPictureError(name, error);
  return false;
}

}  // namespace

int RunDialog(const Options &options, DialogState &dialog) {
  ShowIntro(dialog);
  // Has to follow ShowIntro, which sets the built-in declination.
  if (options.HasDate)
    dialog.DeclinationText = OfferedText(SunDeclination(options.Date), 2);
  // The options stay the same for the whole run, so this one flag picks both the questions and the
  // form of the details in each pass.
  const bool otherwise = MeasuresOtherwise(options);
  if (otherwise)
    StartMeasurements(options, dialog);
  bool pictureFailed = false;
  // Counts the passes from 1, those without a radius included, and fills in %n in the picture's
  // name.
  for (std::uint64_t number = 1;; ++number) {
    if (otherwise)
      ReadMeasurements(options, dialog);
    else
      ReadObservations(dialog);
    // A pass without a radius shows none: RE still holds an earlier pass's.
    Pass pass = PassOf(options, dialog);
    SitesSolution sites = ComputePass(pass);
    const RadiusSolution &result = sites.Radius;
    if (ShowComputation(result, options.Latitudes, dialog))
      ShowResult(dialog);
    else
      WriteLine("");
    if (options.Details && otherwise)
      ShowPassDetails(pass, sites);
    else if (options.Details)
      ShowDetails(result, options.Latitudes);
    // Stays zeroed without --uncertainty, and DrawPass then hands on a null pointer instead.
    // Sampling also runs when the pass has no radius, as some of its samples may have one.
    RadiusSpread spread{};
    if (options.HasUncertainty) {
      spread = SampleRadius(pass, options.Uncertainty, Threads(options));
      ShowSpread(spread, options.Uncertainty, pass);
    }
    // Remembered rather than returned, so that the dialogue goes on; a later picture that succeeds
    // does not clear it.
    if (options.HasPlot && !DrawPass(options, dialog, number, pass, sites, spread))
      pictureFailed = true;
    AskChar(" once more (y/n) ? ", dialog.Answer);
    // At the end of the input no answer can ever end the run: it ends as after n.
    if (dialog.Answer == 'n' || InputEnded())
      return pictureFailed ? 1 : 0;
  }
}
