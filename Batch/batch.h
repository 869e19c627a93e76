// The batch mode: a table of observation pairs in, a table of results out.
//
// RunBatch reads options.File ("-": standard input) as CSV (Batch/csv.h): a UTF-8
// byte order mark at the start is dropped, records of nothing but blanks are skipped, the
// separator comes from the first record. A first record that names a column (any case,
// blanks around it ignored) is the header: it must name azimuth1, altitude1, azimuth2,
// altitude2, distance and declination or date (declination wins where both are there),
// and may name approx_latitude1 and approx_latitude2 (--latitudes of the dialogue: empty
// or "-" for none, else degrees signed or with N or S); other columns pass through.
// Without one the rows hold those six in that order. In their place, as the dialogue's
// --times, --compass and --stick take them: time1 and time2 (both; declination and date
// then pass through), bearing1 and bearing2 where the two azimuths are not both named,
// stick, shadow1 and shadow2 where the two altitudes are not.
// Each row's fields are read as the dialogue reads typed numbers (TypedToReal); a date
// field or an instant (ParseInstant, which takes the forms spreadsheets write too) gives
// the declination the dialogue offers for it (DeclinationText, read the same way).
// ComputePass gives the results; a row without a radius has its reason in the note, and
// where a site with two triangles had no approximate latitude the note gives the radius
// of every other choice of triangles.
// Output, on standard output, in the input's dialect (separator, CR LF, byte order mark;
// a decimal comma with the semicolon, and with the tab where the first row's numbers
// have one): a header always (the input's, or the six names), then each row as it came,
// a short row filled up to the header's fields, then case1, latitude1, hourangle1,
// case2, latitude2, hourangle2, angle (degrees), radius (km), with time1 and time2
// longitude1 and longitude2 (degrees, east positive), with --uncertainty median,
// low68, high68, low95, high95 (km), and note. Numbers are the shortest text that reads
// back as the same double. A bad row (field count, a field that is no number, a bad
// date or instant, a stick not above 0) gets its reason in the note and on standard error with its line number.
// Rows are read in blocks and computed on options' workers; the output keeps their order
// and does not depend on the number of workers. Returns the exit status: 0 when every row
// was read, 1 when a row was bad or reading or writing failed (named on standard error
// with the system's reason; nothing more is written then).
// With options.Radii (for --plot) each row's radius is appended to it in input order, a
// quiet NaN for a row without one (a bad row among them): 8 bytes a row, kept until the
// picture is drawn. Blank records are no rows.
#pragma once

#include <string>
#include <vector>

#include "Compute/uncertainty.h"

struct BatchOptions {
  std::string File = "-";  // "-": standard input
  unsigned Workers = 1;    // threads that compute
  bool HasUncertainty = false;
  UncertaintyOptions Uncertainty{};
  std::vector<double> *Radii = nullptr;  // each row's radius, for the picture
};

int RunBatch(const BatchOptions &options);
