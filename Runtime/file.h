// A file written whole, as the pictures are.
//
// WriteWholeFile creates the file name (UTF-8), or empties it where it exists, writes all
// the bytes and closes it. It returns 0 or the system's error number (errno on POSIX,
// GetLastError on Windows) for the step that failed, which BatchErrorText (batchio.h)
// words; a file that failed after it was opened keeps what was written of it.
#pragma once

#include <cstddef>
#include <string>

int WriteWholeFile(const std::string &name, const char *bytes, std::size_t count);
