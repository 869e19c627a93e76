// The dialogue: its state and its screens.
//
// RunDialog writes the intro, then runs passes (the questions, the computation, the
// result, the once-more question) until the answer ends in "n" or the input ends at the
// question; it returns the exit status: 0, or 1 when a picture could not be written. The
// questions follow how the options say the sites measured (main/questions.h); --date
// makes the declination's first default, --latitudes chooses between two triangles (and
// the latitude's line names the one taken), --details and --uncertainty add their lines
// after each pass's result, --plot writes the pass's picture after them (a failure named
// on standard error, the dialogue going on).
#pragma once

#include <string>

#include "Compute/sun.h"
#include "main/options.h"

// One answer: the text as the user last typed it, which the next question offers, and
// what it gave.
struct TypedAnswer {
  std::string Text;
  double Value = 0.0;
};

struct InstantAnswer {
  std::string Text;
  Instant Value{};
};

// What a site answered, as the pass measures it: the azimuth or a compass bearing
// (AzimuthBy), the altitude or the shadow's length (AltitudeBy), with SunBy::Instants the
// instant.
struct SiteAnswers {
  TypedAnswer Azimuth;
  TypedAnswer Altitude;
  InstantAnswer Time;
};

// The caller owns it for the whole run.
struct DialogState {
  SiteAnswers Site[2];
  TypedAnswer Distance;     // km
  TypedAnswer Declination;  // degrees; SunBy::Declination
  double RE = 0.0;          // km, the last radius
  char Answer = 0;          // the once-more answer
};

int RunDialog(const Options &options, DialogState &dialog);
