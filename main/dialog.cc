#include "main/dialog.h"

#include "KernDos/kerndos.h"
#include "Mathe/mathe.h"
#include "ModulDos/moduldos.h"
#include "main/details.h"
#include "main/radius.h"

DialogState Dialog;

namespace {

void ToRadians(double &angle) { angle = Radians(angle); }
void AzimuthToRadians(double &azimuth) { azimuth = AzimuthRadians(azimuth); }

// The lines of one site: two triangles, the latitude taken, or none at all.
void WriteSiteLines(int site, const SiteSolution &s) {
  if (s.HasOther)
    WriteLine(" Two solutions!");
  if (s.Reason != NoTriangle::None) {
    WriteLine("no solution!");
    return;
  }
  if (s.Case == 3) {
    WriteText(site == 1 ? " phi1 =" : " phi2 =");
    WriteRealDefault((long double)s.Latitude / kDegree);
    WriteLineEnd();
    IoCheck();
  }
}

// Writes what the computation found, in the order it found it; stores RE when it has one.
bool ShowComputation(const RadiusSolution &r) {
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
  Dialog.RE = r.RE;
  return true;
}

}  // namespace

Observation DialogObservation() {
  return {Dialog.Azimuth1, Dialog.Altitude1, Dialog.Azimuth2,
          Dialog.Altitude2, Dialog.Distance,  Dialog.Declination};
}

void ShowIntro() {
  Dialog.Azimuth1Text = " 7.2";
  Dialog.Altitude1Text = "39.5";
  Dialog.Azimuth2Text = "39.1";
  Dialog.Altitude2Text = "43.0";
  Dialog.DistanceText = "2035";
  Dialog.DeclinationText = "1.13";
  Dialog.Answer = 'y';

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

void ReadObservations() {
  WriteLine("");
  WriteLine(" position of the sun at site 1:");
  WriteLine(" ------------------------------");
  AskReal("   azimuth in deg = ", Dialog.Azimuth1Text, Dialog.Azimuth1);
  AskReal("  altitude in deg = ", Dialog.Altitude1Text, Dialog.Altitude1);
  WriteLine("");
  WriteLine(" position of the sun at site 2:");
  WriteLine(" ------------------------------");
  AskReal("   azimuth in deg = ", Dialog.Azimuth2Text, Dialog.Azimuth2);
  AskReal("  altitude in deg = ", Dialog.Altitude2Text, Dialog.Altitude2);
  Dialog.Typed = {Dialog.Azimuth1, Dialog.Altitude1, Dialog.Azimuth2, Dialog.Altitude2, 0.0, 0.0};
  AzimuthToRadians(Dialog.Azimuth1);
  ToRadians(Dialog.Altitude1);
  AzimuthToRadians(Dialog.Azimuth2);
  ToRadians(Dialog.Altitude2);
  WriteLine("");
  AskReal(" distance between the sites in km = ", Dialog.DistanceText, Dialog.Distance);
  AskReal(" declination of the sun in deg = ", Dialog.DeclinationText, Dialog.Declination);
  Dialog.Typed.Distance = Dialog.Distance;
  Dialog.Typed.Declination = Dialog.Declination;
  ToRadians(Dialog.Declination);
}

void ShowResult() {
  WriteLine("");
  WriteText(" Result: RE =");
  WriteRealFixed(Dialog.RE, 7, 1);
  WriteText(" km");
  WriteLineEnd();
  IoCheck();
  WriteLine("=======================");
  WriteLine("");
}

int RunDialog(const Options &options) {
  ShowIntro();
  if (options.HasDate)
    Dialog.DeclinationText = DeclinationText(options.Date);
  for (;;) {
    ReadObservations();
    // A pass without a radius shows none: RE still holds an earlier pass's.
    RadiusSolution result = ComputeRadius(DialogObservation());
    if (ShowComputation(result))
      ShowResult();
    else
      WriteLine("");
    if (options.Details)
      ShowDetails(result);
    if (options.HasUncertainty)
      ShowSpread(SampleRadius(Dialog.Typed, options.Uncertainty, Threads(options)), options.Uncertainty);
    AskChar(" once more (y/n) ? ", Dialog.Answer);
    // At the end of the input no answer can ever end the run: it ends as after n.
    if (Dialog.Answer == 'n' || InputEnded())
      return 0;
  }
}
