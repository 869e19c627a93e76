// The error report of a WebAssembly run. Its code lies outside the memory the program
// sees, so the report's address is the offset in the .wasm file of the code that found
// the failure, as the engine's stack trace gives it (emscripten's __builtin_return_address),
// or 00000000 where it gives none.
#include "Runtime/report.h"

#include <unistd.h>
#include <cstddef>
#include <cstdint>

#include "Runtime/console.h"
#include "Runtime/console_system.h"
#include "Runtime/report_system.h"
#include "Runtime/wasm/host.h"

void WriteReport(const char *kind, const char *message, const void *address, ReportForm form) {
  if (form == ReportForm::Console)
    ConsoleWriteOutNow();
  char name[256];
  earthradius_program(name, sizeof name);
  char report[kReportBytes];
  auto offset = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(address));
  std::size_t n = ReportBytes(report, kind, form, name, offset, message);
  SystemWrite(SystemStandardHandle(form == ReportForm::Console ? StandardStream::Output
                                                               : StandardStream::Error),
              report, n);
  _exit(1);
}
