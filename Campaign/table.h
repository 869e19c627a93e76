// A campaign's table: one row a school, in the batch mode's dialects.
//
// The text is CSV (Batch/csv.h): comma, semicolon (decimal commas) or tab, as the batch
// mode decides it (TableSeparator), quotes, CR LF or LF, a UTF-8 byte order mark; records
// of blanks alone are skipped, a record longer than kCsvRecordBytes is a bad row and
// reading resumes after the end of its line. The first record that is not blank is the
// header: its names (any case, blanks around them ignored, any order; kColumnNames) must
// include school, latitude, longitude, time, and altitude or stick and shadow; other
// columns are ignored. A row gives the school's name (unique in the table), its map
// position (a latitude and a longitude as TypedToCoordinate reads them), its instant
// (ParseInstant), at most one of azimuth, bearing and shadow_bearing (none: a noon
// reading), and altitude or stick and shadow (a stick above 0, a shadow of 0 or more);
// pressure (hPa) and temperature (C) where the school measured them, else the air given.
// Numbers are read as the dialogue reads typed ones (TypedToReal). A bad row has its line
// and reason in Problems and is left out; every row of a name given twice is bad, so that
// no row's place in the table decides which one counts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Campaign/school.h"

struct TableProblem {
  std::uint64_t Line;
  std::string Reason;
};

struct CampaignTable {
  std::vector<School> Schools;         // the good rows, in the table's order
  std::vector<TableProblem> Problems;  // the bad rows, in line order
  bool Readable = false;               // a header was found; else Problems holds why not
  char Separator = ',';
  bool DecimalComma = false;  // the semicolon's, or a tab table's whose first row has one
  std::string LineEnd = "\n";
  bool ByteOrderMark = false;
};

CampaignTable ReadCampaignTable(std::string_view text, const Air &air);
