// The batch mode: a table of observation pairs in (CSV, in the dialects spreadsheets
// write), a table of results out in the same dialect, one row for each, as the dialogue
// computes them. The manual (main/earthradius.1, BATCH MODE) states the columns, the
// dialects, the output and the bounds; table.h, row.h and pipeline.h the parts.
#pragma once

#include <cstddef>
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
  // With Radii, each row's name where the table has a column "name" (its first
  // kNameBytes bytes), for the picture; left empty where it has none or more rows than
  // NamedRows.
  std::vector<std::string> *Names = nullptr;
  std::size_t NamedRows = 0;
  bool Refraction = false;  // --refraction: each pass's altitudes made geocentric
  Air RefractionAir = kStandardAir;
};

inline constexpr std::size_t kNameBytes = 64;

// Where a run reads its table, writes its results and says what went wrong: the program's
// files, or memory. Read and Write return 0 or the system's error number; Read sets got to
// 0 at the end of the table, Write writes every byte or fails. Message takes one message
// without the program's name or a line end. Write and Message are called by one thread
// at a time, Read too.
class BatchStreams {
public:
  virtual int Read(char *block, std::size_t capacity, std::size_t &got) = 0;
  virtual int Write(const char *bytes, std::size_t count) = 0;
  virtual void Message(const std::string &text) = 0;
  virtual std::string ErrorText(int error) = 0;

protected:
  ~BatchStreams() = default;
};

// Reads options.File ("-": standard input), writes the results on standard output and the
// messages on standard error. Returns the exit status: 0 when every row was read, 1 when
// a row was bad or reading or writing failed (named with the system's reason; nothing
// more is written then). With options.Radii each row's radius is appended to it in input
// order, a quiet NaN for a row without one (a bad row among them): 8 bytes a row, kept
// until the picture is drawn, beyond the bound of memory (and options.Names). Blank
// records are no rows.
int RunBatch(const BatchOptions &options);

// The same on the streams given, whose input messages name `source`; options.File is not
// read.
int RunBatchOn(const BatchOptions &options, const std::string &source, BatchStreams &streams);
