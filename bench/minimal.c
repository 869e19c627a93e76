// minimal: the start-up floor. Writes the bytes the program writes when its input is
// empty (STARTUP_BYTES, taken from the built program) in one write, and exits.
#include <unistd.h>

#include "startup_bytes.h"

int main(void) {
  const char *p = kStartup;
  while (p < kStartupEnd) {
    ssize_t n = write(1, p, (size_t)(kStartupEnd - p));
    if (n <= 0)
      return 1;
    p += n;
  }
  return 0;
}
