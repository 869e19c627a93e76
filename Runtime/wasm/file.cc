// A file through the C library's file system, as the batch mode's tables: under node the
// real one, in a page an empty one of its own.
#include "Runtime/file.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

int WriteWholeFile(const std::string &name, const char *bytes, std::size_t count) {
  int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0)
    return errno;
  int error = 0;
  while (count > 0 && error == 0) {
    ssize_t n = write(fd, bytes, count);
    if (n < 0 && errno != EINTR)
      error = errno;
    else if (n == 0)
      error = EIO;
    else if (n > 0)
      bytes += n, count -= static_cast<std::size_t>(n);
  }
  if (close(fd) != 0 && error == 0)
    error = errno;
  return error;
}
