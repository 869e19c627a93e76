// The command line. Without arguments the program is the dialogue alone.
//
// ParseOptions fills Options from argv. It returns -1 to go on, or the exit status to
// end with at once: 0 after --help or --version (written to standard output), 2 after a
// usage error (one line naming it and "Try 'earthradius --help'." on standard error,
// nothing on standard output).
#pragma once

#include <cstdint>
#include <string>

#include "main/sun.h"
#include "main/uncertainty.h"

struct Options {
  bool Details = false;           // -d, --details
  bool HasDate = false;           // --date=WHEN
  Instant Date{};
  bool HasUncertainty = false;    // --uncertainty=DEG[,PERCENT], --samples, --seed
  UncertaintyOptions Uncertainty{0.0, 1.0, 100000, 1};
  bool Batch = false;             // --batch[=FILE]
  std::string BatchFile = "-";    // "-": standard input
};

int ParseOptions(int argc, char **argv, Options &options);
