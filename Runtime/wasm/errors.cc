// Standard error of a WebAssembly run: the host's.
#include "Runtime/errors.h"

#include "Runtime/console_system.h"

const char kPlatformHelpSwitch[] = "";

void ErrorWrite(const char *bytes, std::size_t count) {
  SystemWrite(SystemStandardHandle(StandardStream::Error), bytes, count);
}
