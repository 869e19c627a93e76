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
std::string BatchErrorText(int error);
