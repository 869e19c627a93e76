// What a campaign's figures look like to the class: the report, and the tables for a
// spreadsheet.
//
// CampaignReport: the schools with their map and sun positions and residuals, the ones
// left out and why (with the mistake it looks like), the pairs' count, the network's
// radius with its margin (RE = 6372 +- 14 km (68 %)), the median of the pairs' radii and
// the ellipsoid's target; LF line ends, names as the table gave them (UTF-8).
// SchoolsTable and PairsTable are CSV in the input's dialect (separator, decimal mark,
// line end), numbers as the batch mode writes them (the shortest text that reads back
// as the same double); PairsTable computes every pair of kept schools again, row by row,
// in the order of the sorted schools.
#pragma once

#include <string>
#include <vector>

#include "Campaign/network.h"
#include "Campaign/school.h"

struct Dialect {
  char Separator = ',';
  bool DecimalComma = false;
  std::string LineEnd = "\n";
};

// schools sorted, result theirs.
std::string CampaignReport(const std::vector<School> &schools, const NetworkResult &result,
                           const NetworkOptions &options);
std::string SchoolsTable(const std::vector<School> &schools, const NetworkResult &result,
                         const Dialect &dialect);
std::string PairsTable(const std::vector<School> &schools, const NetworkResult &result,
                       const NetworkOptions &options, const Dialect &dialect);
