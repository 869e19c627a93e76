// The words of the system's error numbers on POSIX and in WebAssembly (errno): the
// program's own for the few a user can mend (report_system.h), the C library's for any
// (batchio.h).
#include <cerrno>
#include <cstring>
#include <string>

#include "Runtime/batchio.h"
#include "Runtime/report_system.h"

namespace {

// strerror_r is GNU's in glibc, which may return its own static text instead of filling the
// buffer, and POSIX's in emscripten's C library, which returns 0 once it has filled it.
[[maybe_unused]] const char *ErrorText(const char *text, const char *) { return text; }
[[maybe_unused]] const char *ErrorText(int failed, const char *buffer) {
  return failed ? "" : buffer;
}

}  // namespace

const char *IoErrorWords(int errorNumber) {
  switch (errorNumber) {
    case ENOENT: return "Datei nicht gefunden";
    case ENAMETOOLONG: return "Ung\xFCltiger Dateiname";
    case EMFILE:
    case ENFILE:
      return "Zu viele ge\xF6"
             "ffnete Dateien";
    case EACCES:
    case EPERM: return "Dateizugriff verweigert";
  }
  return nullptr;
}

std::string BatchErrorText(int error) {
  char text[256];
  return ErrorText(strerror_r(error, text, sizeof text), text);
}
