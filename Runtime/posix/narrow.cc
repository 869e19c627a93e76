// A POSIX terminal and a WebAssembly host's take bytes: KernDos converts the letters to
// their character set, so nothing is widened on the way out.
#include "Runtime/console_system.h"

bool SystemTakesUtf16() { return false; }

std::size_t SystemWidenTyped(const char *, std::size_t count, char16_t *, std::size_t,
                             std::size_t &taken) {
  taken = count;
  return 0;
}

int SystemWriteWide(const char16_t *, std::size_t) { return 0; }
