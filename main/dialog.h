// The dialogue: its state and its screens.
//
// DialogState holds the six observation values as typed (degrees and km), the last
// radius RE (km), the six default texts as the user last typed them, and the once-more
// answer; the caller owns it for the whole run. RunDialog writes the intro, then runs
// passes (input, computation, result, question) until the answer ends in "n" or the
// input ends at the question; it returns the exit status: 0, or 1 when a picture could
// not be written. Its options: --date makes the declination's first default, --latitudes
// chooses between two triangles (and the latitude's line names the one taken), --details
// and --uncertainty add their lines after each pass's result, --plot writes the pass's
// picture after them (a failure named on standard error, the dialogue going on); --times,
// --stick and --compass ask what the sites measured in its place (main/questions.h), with
// the values and texts of their own here.
#pragma once

#include <string>

#include "Compute/observation.h"
#include "Compute/sun.h"
#include "main/options.h"

struct DialogState {
  TypedObservation Typed{};
  double RE = 0.0;
  std::string Azimuth1Text;
  std::string Altitude1Text;
  std::string Azimuth2Text;
  std::string Altitude2Text;
  std::string DistanceText;
  std::string DeclinationText;
  char Answer = 0;
  double Shadow1 = 0.0;  // --stick: the shadows' lengths
  double Shadow2 = 0.0;
  std::string Shadow1Text;
  std::string Shadow2Text;
  Instant Time1{};  // --times: the sites' instants
  Instant Time2{};
  std::string Time1Text;
  std::string Time2Text;
};

int RunDialog(const Options &options, DialogState &dialog);
