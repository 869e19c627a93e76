#include "Runtime/posix/descriptor.h"

#include <poll.h>
#include <unistd.h>
#include <cerrno>

namespace {

// Waits until fd is ready; for a descriptor set to non-blocking by whoever opened it.
void WaitReady(int fd, short events) {
  pollfd ready = {fd, events, 0};
  while (poll(&ready, 1, -1) < 0 && errno == EINTR) {
  }
}

}  // namespace

int DescriptorRead(int fd, char *block, std::size_t capacity, std::size_t &got) {
  for (;;) {
    ssize_t n = read(fd, block, capacity);
    if (n >= 0) {
      got = static_cast<std::size_t>(n);
      return 0;
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK)
      WaitReady(fd, POLLIN);
    else if (errno != EINTR)
      return errno;
  }
}

int DescriptorWrite(int fd, const char *bytes, std::size_t count) {
  while (count > 0) {
    ssize_t n = write(fd, bytes, count);
    if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK)
        WaitReady(fd, POLLOUT);
      else if (errno != EINTR)
        return errno;
      continue;
    }
    if (n == 0)  // no progress and no error: nothing the next write would change
      return EIO;
    bytes += n;
    count -= static_cast<std::size_t>(n);
  }
  return 0;
}
