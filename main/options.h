// The command line. Without arguments the program is the dialogue alone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "Compute/measuring.h"
#include "Compute/refraction.h"
#include "Compute/sun.h"
#include "Compute/uncertainty.h"
#include "Runtime/parallel.h"

struct Options {
  bool Details = false;  // -d, --details
  bool HasDate = false;  // --date=WHEN
  Instant Date{};
  std::string DateText;  // WHEN as given
  // How the sites measured: --compass (AzimuthBy::SunBearing), --stick (the shadow's
  // bearing and length), --times, --time1, --time2 (SunBy::Instants).
  Measuring How{};
  std::string Time1Text;  // --time1=WHEN as given, or ""
  std::string Time2Text;
  double StickHeight = 0.0;     // --stick=H
  std::string StickText;        // H as given
  ApproxLatitudes Latitudes{};  // --latitudes=LAT1,LAT2
  bool HasUncertainty = false;  // --uncertainty=DEG[,PERCENT] or =NAME:SIZE,..., --samples, --seed
  UncertaintyOptions Uncertainty{0.0, 1.0, 100000, 1};
  bool Batch = false;              // --batch[=FILE]
  std::string BatchFile = "-";     // "-": standard input
  unsigned Jobs = 0;               // --jobs=N: threads that compute; 0 all cores
  bool Campaign = false;           // --campaign[=FILE]
  std::string CampaignFile = "-";  // "-": standard input
  bool Refraction = false;         // --refraction[=HPA,CELSIUS]; with --campaign unless =none
  Air RefractionAir = kStandardAir;
  double MinimumAngle = 2.0;  // --min-angle=DEG
  std::string SchoolsFile;    // --schools=FILE, or ""
  std::string PairsFile;      // --pairs=FILE, or ""
  bool HasPlot = false;       // --plot=FILE
  std::string PlotFile;       // %n the pass number, %% a percent sign
};

// Fills options from argv. A value goes with its option as --name=value or as the next
// argument (not one that is an option itself); --batch's FILE, which may be left out,
// likewise where the next argument is "-" or does not begin with "-". A value given may
// not be empty: "--batch=" is a usage error as "--date=" is ("--batch" alone reads
// standard input). Names are whole, never abbreviated; -d and -h may be bundled (-dh); the
// last of a repeated option counts; "--" ends the options, and the program takes no
// operands. "/?" asks for help where the platform has it (kPlatformHelpSwitch). Returns -1
// to go on, or the exit status to end with at once: 0 after --help or --version (written
// to standard output), 2 after a usage error (one line naming it and "Try 'earthradius
// --help'." on standard error, nothing on standard output). Errors win over --help, and
// --help over --version.
int ParseOptions(int argc, char **argv, Options &options);
// The threads that compute: --jobs, or one per core.
inline unsigned Threads(const Options &options) { return options.Jobs ? options.Jobs : Workers(); }
