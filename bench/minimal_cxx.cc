// minimal_cxx: the start-up floor of a C++ program linked as earthradius is (libstdc++
// and libgcc static, glibc shared): the same bytes as minimal.c, held in a std::string,
// which brings in libstdc++'s start-up (its exception support) but nothing else.
#include <unistd.h>
#include <string>

#include "startup_bytes.h"

int main() {
  const std::string bytes(kStartup, kStartupEnd);
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(1, bytes.data() + done, bytes.size() - done);
    if (n <= 0)
      return 1;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}
