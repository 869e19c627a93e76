// Standard error: the platform's handle for it, written as the console's streams are
// written (console_system.h), so the bytes go out as they are.
#include "Runtime/errors.h"

#include "Runtime/console_system.h"

#if defined(_WIN32)
const char kPlatformHelpSwitch[] = "/?";
#else
const char kPlatformHelpSwitch[] = "";
#endif

void ErrorWrite(const char *bytes, std::size_t count) {
  SystemWrite(SystemStandardHandle(StandardStream::Error), bytes, count);
}
