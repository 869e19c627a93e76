// The batch mode: a table of observation pairs in (CSV, in the dialects spreadsheets
// write), a table of results out in the same dialect, one row for each, as the dialogue
// computes them. The manual (main/earthradius.1, BATCH MODE) states the columns, the
// dialects, the output and the bounds; table.h, row.h and pipeline.h the parts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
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

// A regular file's size and modification time, to tell a table that changed while it was
// read; Regular false for any other stream.
struct TableFileState {
  bool Regular = false;
  std::uint64_t Size = 0;
  std::int64_t Modified = 0;
};

// Where a run reads its table, writes its results and says what went wrong: the program's
// files, or memory. Read and Write return 0 or the system's error number; Read sets got to
// 0 at the end of the table, Write writes every byte or fails. Message takes one message
// without the program's name or a line end. ReadWouldWait tells a read that would wait
// now (a pipe with nothing in it yet), so that the rows read so far go out first.
// CutOutput makes the output end after the first `whole` bytes this run wrote where it can
// (a regular file: cut true). The defaults are a memory's: never waits, nothing to cut, no
// file. Write, Message and CutOutput are called by one thread at a time, Read and
// ReadWouldWait too.
class BatchStreams {
public:
  virtual int Read(char *block, std::size_t capacity, std::size_t &got) = 0;
  virtual int Write(const char *bytes, std::size_t count) = 0;
  virtual void Message(const std::string &text) = 0;
  virtual std::string ErrorText(int error) = 0;
  // The pieces as Write would write them joined.
  virtual int WriteGather(const std::string_view *pieces, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
      if (int error = Write(pieces[i].data(), pieces[i].size()))
        return error;
    return 0;
  }
  virtual bool ReadWouldWait() { return false; }
  virtual int InputState(TableFileState &state) {
    state = {};
    return 0;
  }
  virtual int CutOutput(std::uint64_t /*whole*/, bool &cut) {
    cut = false;
    return 0;
  }

protected:
  ~BatchStreams() = default;
};

// Reads options.File ("-": standard input), writes the results on standard output and the
// messages on standard error. Returns the exit status: 0 when every row was read, 1 when
// a row was bad, the table changed while it was read (a regular file whose size or
// modification time at the end differ from the start), or reading or writing failed
// (named with the system's reason; nothing more is written then). A write that fails
// leaves the output cut back to its last whole row where it is a regular file; elsewhere
// the message names the input line of the last row written whole. With options.Radii
// each row's radius is appended to it in input order, a quiet NaN for a row without one
// (a bad row among them): 8 bytes a row, kept until the picture is drawn, beyond the bound
// of memory (and options.Names). Blank records are no rows.
int RunBatch(const BatchOptions &options);

// The same on the streams given, whose input messages name `source`; options.File is not
// read.
int RunBatchOn(const BatchOptions &options, const std::string &source, BatchStreams &streams);
