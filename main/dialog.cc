#include "main/dialog.h"

#include <cstdint>
#include <optional>

#include "Compute/radius.h"
#include "Compute/uncertainty.h"
#include "KernDos/kerndos.h"
#include "KernDos/realform.h"
#include "Mathe/mathe.h"
#include "ModulDos/moduldos.h"
#include "Plot/passplot.h"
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

void ShowIntro() {
  WriteLine("");
  WriteLine("                       The Radius of the Earth");
  WriteLine("                       =======================");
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
              const PassResult &result, const RadiusSpread *spread) {
  const SiteAnswers &site1 = dialog.Site[0], &site2 = dialog.Site[1];
  PassPlot plot{number,
                options.How,
                {site1.Azimuth.Text, site1.Altitude.Text, site2.Azimuth.Text, site2.Altitude.Text,
                 dialog.Distance.Text, dialog.Declination.Text},
                options.StickText,
                {site1.Time.Text, site2.Time.Text},
                result,
                spread,
                spread ? &options.Uncertainty : nullptr};
  const std::string name = PictureFileName(options.PlotFile, number);
  int error = WritePicture(name, PassSvg(plot));
  if (error == 0)
    return true;
  ConsoleWriteOut();
  IoCheck();
  ReportPictureError(name, error);
  return false;
}

// With --uncertainty the spread's lines, with --plot the picture; false when the picture
// could not be written. Apart from the pass's own lines, so that a pass without them
// keeps no spread of its own.
bool ShowSpreadAndPicture(const Options &options, const DialogState &dialog, std::uint64_t number,
                          const Pass &pass, const PassResult &result) {
  std::optional<RadiusSpread> spread;
  if (options.HasUncertainty) {
    spread.emplace(SampleRadius(pass, options.Uncertainty, Threads(options)));
    ShowSpread(*spread, options.Uncertainty, pass.How);
  }
  return !options.HasPlot || DrawPass(options, dialog, number, result, spread ? &*spread : nullptr);
}

}  // namespace

int RunDialog(const Options &options, DialogState &dialog) {
  ShowIntro();
  StartAnswers(options, dialog);
  const PassQuestions questions = QuestionsOf(options);
  bool pictureFailed = false;
  for (std::uint64_t number = 1;; ++number) {
    ReadPass(questions, dialog);
    // A pass without a radius shows none: RE still holds an earlier pass's.
    Pass pass = PassOf(options, dialog);
    PassResult result = ComputePass(pass);
    if (ShowComputation(result.Radius, options.Latitudes, dialog))
      ShowResult(dialog);
    else
      WriteLine("");
    if (options.Details)
      ShowDetails(pass, result);
    if ((options.HasUncertainty || options.HasPlot) &&
        !ShowSpreadAndPicture(options, dialog, number, pass, result))
      pictureFailed = true;
    AskChar(" once more (y/n) ? ", dialog.Answer);
    // At the end of the input no answer can ever end the run: it ends as after n.
    if (dialog.Answer == 'n' || InputEnded())
      return pictureFailed ? 1 : 0;
  }
}
