// The Windows console's wide-character output, for the error report on a console: UTF-16
// text written straight to standard output through WriteConsoleW; failures are ignored.
// Safe in the fault handler.
#pragma once

#include <cstddef>

void ConsoleWriteDirectWide(const wchar_t *text, std::size_t count);
