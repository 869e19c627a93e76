// Standard error on Windows: the standard error handle, written with WriteFile so the
// bytes go out as they are (no text-mode translation of the C runtime).
#include "Runtime/errors.h"

#include "Runtime/console_system.h"

const char kPlatformHelpSwitch[] = "/?";

void ErrorWrite(const char *bytes, std::size_t count) {
  SystemWrite(SystemStandardHandle(StandardStream::Error), bytes, count);
}
