// Standard error on Windows: the standard error handle, written with WriteFile so the
// bytes go out as they are (no text-mode translation of the C runtime).
#include "Runtime/errors.h"

#include <windows.h>

const char kPlatformHelpSwitch[] = "/?";

void ErrorWrite(const char *bytes, std::size_t count) {
  HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  if (error == nullptr || error == INVALID_HANDLE_VALUE)
    return;
  while (count > 0) {
    DWORD chunk = count > 0x10000000 ? 0x10000000 : static_cast<DWORD>(count);
    DWORD written = 0;
    if (!WriteFile(error, bytes, chunk, &written, nullptr) || written == 0)
      return;
    bytes += written;
    count -= written;
  }
}
