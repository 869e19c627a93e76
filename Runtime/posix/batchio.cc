#include "Runtime/batchio.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

int BatchOpen(const std::string &name, BatchSource &source) {
  if (name == "-") {
    source = {0, false};
    return 0;
  }
  int fd;
  do
    fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0)
    return errno;
  source = {fd, true};
  return 0;
}

int BatchRead(BatchSource &source, char *block, std::size_t capacity, std::size_t &got) {
  for (;;) {
    ssize_t n = read(static_cast<int>(source.Handle), block, capacity);
    if (n >= 0) {
      got = static_cast<std::size_t>(n);
      return 0;
    }
    if (errno != EINTR)
      return errno;
  }
}

void BatchClose(BatchSource &source) {
  if (source.Owned)
    close(static_cast<int>(source.Handle));
  source.Owned = false;
}

int BatchWrite(const char *bytes, std::size_t count) {
  while (count) {
    ssize_t n = write(1, bytes, count);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      return errno;
    if (n == 0)
      return EIO;
    bytes += n;
    count -= static_cast<std::size_t>(n);
  }
  return 0;
}

std::string BatchErrorText(int error) {
  char text[256];
  // The GNU strerror_r may return its own static text instead of filling the buffer.
  return strerror_r(error, text, sizeof text);
}
