// A file written whole, as the pictures are.
//
// WriteWholeFile writes all the bytes to the file name (UTF-8) and returns 0 or the
// system's error number (errno on POSIX, GetLastError on Windows) for the step that failed,
// which BatchErrorText (batchio.h) words. The bytes go to a new file beside it that then
// takes its place, so the file holds either what it held before or all the bytes, never a
// part: a write that fails (a full disk, a file-size limit) leaves the old file as it was
// and removes the new one. A file there before that the program may not write is refused
// as before; the new one takes its permissions, and a symbolic link keeps pointing where
// it did (POSIX). Where the name is no regular file (a device, a pipe: /dev/null, NUL) or no
// file can be made beside it, the bytes are written over it in place, as a file that
// failed then keeps what was written of it.
#pragma once

#include <cstddef>
#include <string>

int WriteWholeFile(const std::string &name, const char *bytes, std::size_t count);
