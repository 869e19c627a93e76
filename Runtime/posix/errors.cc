// Standard error on POSIX: file descriptor 2.
#include "Runtime/errors.h"

#include <cerrno>
#include <unistd.h>

const char kPlatformHelpSwitch[] = "";

void ErrorWrite(const char *bytes, std::size_t count) {
  while (count > 0) {
    ssize_t n = write(2, bytes, count);
    if (n < 0 && errno == EINTR)
      continue;
    // Any other error, or a write without progress, drops the rest, as trying again could loop
    // forever.
    if (n <= 0)
      return;
    bytes += n;
    count -= static_cast<std::size_t>(n);
  }
}
