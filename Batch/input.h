// The table's bytes as the batch mode reads them: a buffer of kReadBytes over the stream,
// refilled from the stream as records are taken from its front. A record is whole or known
// too long (csv.h) before the buffer is full. A stream that would wait (a live feed) ends a
// refill early, so that its rows go out as they come.
//
// Each function returns 0 or the system's error number of the read that failed.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "Batch/batch.h"
#include "Batch/csv.h"

// The input is read in this much, which holds a record too long with the bytes that tell.
inline constexpr std::size_t kReadBytes = 1 << 18;
static_assert(kReadBytes >= kCsvRecordBytes + 2);

struct TableInput {
  BatchStreams &Streams;
  // Left uninitialised: only the bytes read into it are looked at, and a run on a short
  // table touches no more of it than that.
  std::unique_ptr<char[]> Buffer{new char[kReadBytes]};
  std::size_t Begin = 0, End = 0;
  bool AtEnd = false;
  bool Skipping = false;  // what is left of the line a record too long passed its bound in
};

// What the buffer holds that is not taken yet.
inline std::string_view Unread(const TableInput &in) {
  return {in.Buffer.get() + in.Begin, in.End - in.Begin};
}

// Moves what is left to the front and reads until the buffer is full, the input ends, or
// (a pipe) a further read would wait.
int Refill(TableInput &in);

// The record at the start of what is left, read until it is whole or known too long, or
// the input ends.
int ReadRecord(TableInput &in, char separator, CsvRecord &record, CsvStep &step);

// The separator of the record at the start of what is left (CsvSeparator), once the bytes
// it looks at are all there.
int ReadSeparator(TableInput &in, char &separator);

// Drops what is left of the line a record too long passed its bound in.
int SkipRestOfLine(TableInput &in);
