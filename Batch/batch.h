// The batch mode: a table of observation pairs in, a table of results out.
//
// RunBatch reads options.File ("-": standard input) as CSV (Batch/csv.h): a UTF-8
// byte order mark at the start is dropped, records of nothing but blanks are skipped.
// The table's dialect is decided from its first records before any row is computed on,
// and holds for the whole table: the first record that is not blank gives the separator
// and the line end (CR LF or LF). If it names a column (any case, blanks around it
// ignored) it is the header: it must name azimuth1, altitude1, azimuth2, altitude2,
// distance and declination or date (declination wins where both are there), and may name
// approx_latitude1 and approx_latitude2 (--latitudes of the dialogue: empty or "-" for
// none, else degrees signed or with N or S); other columns pass through. Without one the
// rows hold those six in that order. In their place, as the dialogue's --times, --compass
// and --stick take them: time1 and time2 (both; declination and date then pass through),
// bearing1 and bearing2 where the two azimuths are not both named, stick, shadow1 and
// shadow2 where the two altitudes are not. The decimal mark of the output is the comma
// with the semicolon, the point with the comma, and with the tab the comma where the
// first row that is not blank has one in a field of the columns read (a first row too
// long gives the point).
// Each row's fields are read as the dialogue reads typed numbers (TypedToReal); a date
// field or an instant (ParseInstant, which takes the forms spreadsheets write too) gives
// the declination the dialogue offers for it (DeclinationText, read the same way).
// ComputePass gives the results; a row without a radius has its reason in the note, and
// where a site with two triangles had no approximate latitude the note gives the radius
// of every other choice of triangles.
// Output, on standard output, in the input's dialect (separator, line end, byte order
// mark, decimal mark): a header always (the input's, or the six names), then each row as
// it came, a short row filled up to the header's fields, then case1, latitude1,
// hourangle1, case2, latitude2, hourangle2, angle (degrees), radius (km), with time1 and
// time2 longitude1 and longitude2 (degrees, east positive), with --uncertainty median,
// low68, high68, low95, high95 (km), and note. Numbers are the shortest text that reads
// back as the same double. A bad row (field count, a field that is no number, a bad date
// or instant, a stick not above 0, a quote not closed at the input's end) gets its
// reason in the note and on standard error with its line number.
// A record longer than kCsvRecordBytes (64 KiB; a quote never closed, a line without
// end) is a bad row of empty fields, "the record is longer than 65536 bytes" or "a quoted
// field is not closed within 65536 bytes"; reading resumes after the first LF from its
// 65537th byte on (the end of the line where it passed the bound), and the lines after
// it keep their numbers. A first record that long ends the run: no dialect to read in.
// Rows are read in blocks and computed on options' workers; the output keeps their order
// and does not depend on the number of workers. Peak memory stays under 64 MiB for any
// input: the input buffer holds 256 KiB, three blocks are in hand, each with its input
// and at most 4.25 MiB of output (a block takes no more rows than 1 KiB and the header's
// fields each allow in 4 MiB), in strings of twice that at the most, and 4 MiB more
// kept for the blocks to come; a worker copies a field of 64 KiB at the most. With
// --uncertainty at most 2^21 samples (16 MiB) are held at once, rows sampled side by
// side within that; a row of more samples is sampled alone on all workers (8 bytes a
// sample: 80 MB for 10^7).
// Returns the exit status: 0 when every row was read, 1 when a row was bad or reading or
// writing failed (named on standard error with the system's reason; nothing more is
// written then).
// With options.Radii (for --plot) each row's radius is appended to it in input order, a
// quiet NaN for a row without one (a bad row among them): 8 bytes a row, kept until the
// picture is drawn, beyond the bound above. Blank records are no rows.
#pragma once

#include <string>
#include <vector>

#include "Compute/refraction.h"
#include "Compute/uncertainty.h"

struct BatchOptions {
  std::string File = "-";  // "-": standard input
  unsigned Workers = 1;    // threads that compute
  bool HasUncertainty = false;
  UncertaintyOptions Uncertainty{};
  std::vector<double> *Radii = nullptr;  // each row's radius, for the picture
  bool Refraction = false;               // --refraction: each pass's altitudes made geocentric
  Air RefractionAir = kStandardAir;
};

int RunBatch(const BatchOptions &options);
