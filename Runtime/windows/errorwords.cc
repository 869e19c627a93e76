// The words of the system's error numbers on Windows (GetLastError): the program's own for
// the few a user can mend (report_system.h), the system's for any (batchio.h).
#include <windows.h>

#include <string>

#include "Runtime/batchio.h"
#include "Runtime/report_system.h"

const char *IoErrorWords(int errorNumber) {
  switch (errorNumber) {
    case ERROR_FILE_NOT_FOUND: return "Datei nicht gefunden";
    case ERROR_PATH_NOT_FOUND: return "Ung\xFCltiger Dateiname";
    case ERROR_TOO_MANY_OPEN_FILES:
      return "Zu viele ge\xF6"
             "ffnete Dateien";
    case ERROR_ACCESS_DENIED: return "Dateizugriff verweigert";
  }
  return nullptr;
}

std::string BatchErrorText(int error) {
  char text[512];
  DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                           static_cast<DWORD>(error), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                           text, sizeof text, nullptr);
  // The system's sentence ends in ".\r\n"; the message it goes into has its own end.
  while (n &&
         (text[n - 1] == '\r' || text[n - 1] == '\n' || text[n - 1] == ' ' || text[n - 1] == '.'))
    --n;
  if (n == 0)
    return "system error " + std::to_string(error);
  return std::string(text, n);
}
