// A file written whole on POSIX, and in WebAssembly through emscripten's C library.
#include "Runtime/file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "Runtime/posix/descriptor.h"

int WriteWholeFile(const std::string &name, const char *bytes, std::size_t count) {
  int fd;
  do
    fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  while (fd < 0 && errno == EINTR);
  if (fd < 0)
    return errno;
  int error = DescriptorWrite(fd, bytes, count);
  // A full disk or a network file may tell only at the close; an interrupted close on
  // Linux has closed the descriptor all the same.
  if (close(fd) != 0 && !error && errno != EINTR)
    error = errno;
  return error;
}
