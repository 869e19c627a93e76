#include "main/dialog.h"

#include "Compute/radius.h"
#include "Compute/sun.h"
#include "Compute/uncertainty.h"
#include "KernDos/kerndos.h"
#include "KernDos/realform.h"
#include "Mathe/mathe.h"
#include "ModulDos/moduldos.h"
#include "main/details.h"

namespace {

// The lines of one site: two triangles, the latitude taken, or none at all.
void WriteSiteLines(int site, const SiteSolution &s) {
  if (s.HasOther)
    WriteLine(" Two solutions!");
  if (s.Reason != NoTriangle::None) {
    WriteLine("no solution!");
    return;
  }
  if (s.Case == SiteCase::TwoTriangles) {
    WriteText(site == 1 ? " phi1 =" : " phi2 =");
    WriteRealDefault((Extended)s.Latitude / kDegree);
    WriteLineEnd();
    IoCheck();
  }
}

// Writes what the computation found, in the order it found it; stores RE when it has one.
bool ShowComputation(const RadiusSolution &r, DialogState &dialog) {
  WriteSiteLines(1, r.Site1);
  if (r.Reason == NoRadius::Site1)
    return false;
  WriteSiteLines(2, r.Site2);
  if (r.Reason == NoRadius::Site2)
    return false;
  if (r.Reason != NoRadius::None) {
    WriteLine("no solution!");
    return false;
  }
  dialog.RE = r.RE;
  return true;
}

void ShowIntro(DialogState &dialog) {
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

void ShowResult(const DialogState &dialog) {
  WriteLine("");
  WriteText(" Result: RE =");
  WriteRealFixed(dialog.RE, 7, 1);
  WriteText(" km");
  WriteLineEnd();
  IoCheck();
  WriteLine("=======================");
  WriteLine("");
}

}  // namespace

int RunDialog(const Options &options, DialogState &dialog) {
  ShowIntro(dialog);
  if (options.HasDate)
    dialog.DeclinationText = OfferedText(SunDeclination(options.Date), 2);
  for (;;) {
    ReadObservations(dialog);
    // A pass without a radius shows none: RE still holds an earlier pass's.
    RadiusSolution result = ComputeRadius(ObservationInRadians(dialog.Typed));
    if (ShowComputation(result, dialog))
      ShowResult(dialog);
    else
      WriteLine("");
    if (options.Details)
      ShowDetails(result);
    if (options.HasUncertainty)
      ShowSpread(SampleRadius(dialog.Typed, options.Uncertainty, Threads(options)), options.Uncertainty);
    AskChar(" once more (y/n) ? ", dialog.Answer);
    // At the end of the input no answer can ever end the run: it ends as after n.
    if (dialog.Answer == 'n' || InputEnded())
      return 0;
  }
}
