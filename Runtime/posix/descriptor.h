// Reads and writes of a file descriptor on POSIX, as console_system.h states them for
// SystemRead and SystemWrite: an interrupted call retried, a descriptor that whoever opened
// it made non-blocking waited for, 0 or errno. The standard streams use them on Linux, the
// batch mode's files and the pictures on Linux and in WebAssembly (emscripten's C library
// gives its file system descriptors), whose standard streams are its host's.
#pragma once

#include <cstddef>

int DescriptorRead(int fd, char *block, std::size_t capacity, std::size_t &got);
int DescriptorWrite(int fd, const char *bytes, std::size_t count);
