// The questions of a pass where the sites measured otherwise than the dialogue asks by
// itself: with a shadow stick (--stick), a compass (--compass), at instants of their own
// (--times).
//
// MeasuresOtherwise: one of these options is given. StartMeasurements sets the first
// defaults they need: a compass's bearings are the azimuths' defaults plus 180, a
// shadow's length the shortest text that gives back the default altitude, an instant
// --time1 / --time2 or else --date as given (or nothing: the first answer must give one).
// ReadMeasurements asks one pass: per site the azimuth (or the sun's or the shadow's
// bearing), the altitude (or the shadow's length) and with --times the instant, then the
// distance, and the declination only without --times. An instant is read as --date
// reads WHEN; like a number, a text that is none rings the bell and is asked again, and
// at the end of the input the run ends with exit status 1 after the bell.
// PassOf gives the pass the computation takes, with the --latitudes given.
#pragma once

#include "Compute/pass.h"
#include "main/dialog.h"
#include "main/options.h"

bool MeasuresOtherwise(const Options &options);
void StartMeasurements(const Options &options, DialogState &dialog);
void ReadMeasurements(const Options &options, DialogState &dialog);
Pass PassOf(const Options &options, const DialogState &dialog);
