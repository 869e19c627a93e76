// The dialogue: its state and its screens.
//
// DialogState holds the six observation values (the five angles in degrees as typed, in
// radians once ReadObservations has converted them, an azimuth beyond +-180 degrees
// reduced to the same direction first; the distance in km), the last radius
// RE (km), the six default texts as the user last typed them, and the once-more answer.
// RunDialog writes the intro, then runs passes (input, computation, result, question)
// until the answer ends in "n" or the input ends at the question; it returns the exit
// status, 0.
#pragma once

#include <string>

#include "main/radius.h"

struct DialogState {
  double Azimuth1 = 0.0;
  double Altitude1 = 0.0;
  double Azimuth2 = 0.0;
  double Altitude2 = 0.0;
  double Distance = 0.0;
  double Declination = 0.0;
  double RE = 0.0;
  std::string Azimuth1Text;
  std::string Altitude1Text;
  std::string Azimuth2Text;
  std::string Altitude2Text;
  std::string DistanceText;
  std::string DeclinationText;
  char Answer = 0;
};

extern DialogState Dialog;

// The six values as the computation takes them, once ReadObservations has converted them.
Observation DialogObservation();

void ShowIntro();
void ReadObservations();
void ShowResult();
int RunDialog();
