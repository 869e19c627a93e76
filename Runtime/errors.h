// Standard error, for the command line's usage errors.
//
// ErrorWrite writes bytes straight to standard error, unbuffered and apart from the
// console's standard output, waiting for room where whoever opened it made it
// non-blocking; a failure is ignored, as there is nowhere left to report it.
// kPlatformHelpSwitch is the platform's own request for help besides -h and --help
// ("/?" on Windows), empty where there is none.
#pragma once

#include <cstddef>

void ErrorWrite(const char *bytes, std::size_t count);

extern const char kPlatformHelpSwitch[];
