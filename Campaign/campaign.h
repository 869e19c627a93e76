// The campaign mode: a table of schools in, the network's radius and the schools' residuals
// out.
//
// RunCampaign reads options.File ("-": standard input; at most kCampaignBytes, held
// whole) as a campaign's table (Campaign/table.h), solves it (SolveNetwork) and writes
// the report (CampaignReport) to standard output; with SchoolsFile and PairsFile the
// tables of the schools and of the pairs to those files, in the input's dialect, with
// PlotFile the picture. A bad row
// is named on standard error with its line ("earthradius: FILE:LINE: reason") and left
// out, the rest goes on. Returns the exit status: 0, or 1 when a row was bad, or the table
// or a file could not be read or written (named on standard error with the system's
// reason); a table that cannot be read at all writes none of the files, so the ones there
// stay as they were. CampaignOfText is the same on a table in memory, without files: the
// report, the tables asked for, the messages and the status.
// Memory: the table (up to 64 MiB) and its schools; the pairs are computed row by row
// over the workers, the used pairs' radii kept for their median (8 bytes a pair: 4 MB for
// 1,000 schools, 400 MB for 10,000), and PairsTable's text (about 100 bytes a pair)
// where it is asked for; with the picture each used pair (32 bytes).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "Compute/refraction.h"

inline constexpr std::size_t kCampaignBytes = std::size_t{64} << 20;

struct CampaignOptions {
  std::string File = "-";  // "-": standard input
  unsigned Workers = 1;
  bool Refraction = true;
  Air DefaultAir = kStandardAir;  // a school's own pressure and temperature win
  double MinimumAngle = 2.0;      // degrees: pairs closer are not used
  std::string SchoolsFile;        // "" for none
  std::string PairsFile;
  std::string PlotFile;  // "" for none: the picture (Plot/campaignplot.h)
};

struct CampaignRun {
  std::string Report;
  std::string Schools;  // where SchoolsFile is given
  std::string Pairs;    // where PairsFile is given
  std::string Picture;  // where PlotFile is given
  std::string Messages;
  int Status;
  bool Readable = false;  // the table could be read: the report and the files are there
};

CampaignRun CampaignOfText(std::string_view text, const CampaignOptions &options);
int RunCampaign(const CampaignOptions &options);
