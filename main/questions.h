// The questions of a pass, as the options say the sites measured (Compute/measuring.h).
#pragma once

#include <string>

#include "Compute/pass.h"
#include "main/dialog.h"
#include "main/options.h"

// The first defaults: the intro's observation, in the kinds the options measure by (a
// compass's bearings the azimuths' plus 180, a shadow's length the shortest text that
// gives back the altitude exactly; an instant --time1 / --time2 or else --date as given, or
// nothing: the first answer must give one), and --date's declination.
void StartAnswers(const Options &options, DialogState &dialog);
// The questions of a pass, made once: a site's right-aligned at their "=" (Time where the
// sites have instants), and the declination's where the sun is by declination; an empty
// one is not asked.
struct PassQuestions {
  std::string Azimuth, Altitude, Time, Declination;
};
PassQuestions QuestionsOf(const Options &options);
// Asks one pass: per site the azimuth (or the sun's or the shadow's bearing), the
// altitude (or the shadow's length) and with instants the instant, then the distance,
// and the declination where the sun is by declination. An instant is read as --date
// reads WHEN; like a number, a text that is none rings the bell and is asked again, and
// at the end of the input the run ends with exit status 1 after the bell.
void ReadPass(const PassQuestions &questions, DialogState &dialog);
// The pass the computation takes, with the --latitudes given.
Pass PassOf(const Options &options, const DialogState &dialog);
