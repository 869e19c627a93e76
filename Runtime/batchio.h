// The byte streams of the batch mode: a table read from a named file or standard input,
// results written to standard output (messages go to standard error: errors.h).
//
// Each call returns 0 or the system's error number for what failed (errno on POSIX,
// GetLastError on Windows); BatchErrorText gives the system's own wording of it. Reads
// and writes go straight to the system in the blocks they are given: the caller buffers.
// Both wait while a stream that whoever opened it made non-blocking has nothing to read
// or no room.
// BatchRead sets got to 0 at the end of the data (a pipe whose writer has closed ends it
// too). BatchWrite writes all the bytes or fails; a reader that has gone away makes it
// fail (EPIPE, ERROR_NO_DATA) rather than end the process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct BatchSource {
  std::intptr_t Handle;  // the file descriptor or HANDLE
  bool Owned;            // opened here, closed by BatchClose
};

// "-" is standard input. The name is UTF-8.
int BatchOpen(const std::string &name, BatchSource &source);
int BatchRead(BatchSource &source, char *block, std::size_t capacity, std::size_t &got);
void BatchClose(BatchSource &source);

int BatchWrite(const char *bytes, std::size_t count);
// The pieces one after the other, as BatchWrite would write them joined, without joining
// them: on POSIX in writev's gathered writes.
struct BatchPiece {
  const char *Bytes;
  std::size_t Count;
};
int BatchWriteGather(const BatchPiece *pieces, std::size_t count);
std::string BatchErrorText(int error);

// A regular file's size and modification time, to tell a table that changed while it was
// read; Regular false for any other stream (a pipe, a terminal, a device).
struct BatchFileState {
  bool Regular;
  std::uint64_t Size;
  std::int64_t Modified;  // in the system's own units
};
int BatchSourceState(const BatchSource &source, BatchFileState &state);

// True where a read from the source would wait now: a pipe, a socket or a terminal with
// nothing to read yet. False for a file, and where it cannot be told.
bool BatchReadWouldWait(const BatchSource &source);

// Standard output where it is a regular file: where this run's bytes begin (its end where
// it appends). BatchOutputCut makes it end at offset, and writes go on from there.
struct BatchOutputPlace {
  bool Regular;
  std::uint64_t Start;
};
int BatchOutputStart(BatchOutputPlace &place);
int BatchOutputCut(std::uint64_t offset);
