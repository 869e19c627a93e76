// The error report of a WebAssembly run. Its code lies outside the memory the program
// sees, so the report's address is the offset in the .wasm file of the code that found
// the failure, as the engine's stack trace gives it (emscripten's __builtin_return_address),
// or 00000000 where it gives none.
#include "Runtime/report.h"

#include <unistd.h>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Runtime/console.h"
#include "Runtime/console_system.h"
#include "Runtime/report_system.h"
#include "Runtime/wasm/host.h"

void WriteReport(const char *kind, const char *message, const void *address, ReportForm form) {
  if (form == ReportForm::Console)
    ConsoleWriteOutNow();
  char report[kReportPiece + 256 + 2 * kReportPiece];
  std::size_t n = ReportHead(report, kind, form);
  char name[256];
  earthradius_program(name, sizeof name);
  for (const char *p = name; *p; ++p)
    report[n++] = *p;
  std::size_t messageAt;
  char tail[kReportPiece];
  auto offset = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(address));
  std::size_t t = ReportTail(tail, offset, message, form, messageAt);
  for (std::size_t i = 0; i < messageAt; ++i)
    report[n++] = tail[i];
  // As on POSIX: standard error and a UTF-8 terminal take the message's letters in UTF-8.
  if (form == ReportForm::ErrorLine || ConsoleLettersShown() == ConsoleLetters::Utf8) {
    n += Utf8FromAnsi(tail + messageAt, t - messageAt, report + n);
  } else {
    for (std::size_t i = messageAt; i < t; ++i)
      report[n++] = tail[i];
  }
  SystemWrite(SystemStandardHandle(form == ReportForm::Console ? StandardStream::Output
                                                               : StandardStream::Error),
              report, n);
  _exit(1);
}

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

void EndRun(int status) {
  ConsoleWriteOut();
  if (int error = ConsoleError())
    ReportIoError(error, __builtin_return_address(0));
  std::exit(status);
}
