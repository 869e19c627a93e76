#include "Runtime/report.h"

#include <unistd.h>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "Runtime/console.h"
#include "Runtime/console_system.h"
#include "Runtime/posix/lineedit.h"
#include "Runtime/report_system.h"

// The linker's marks of the loaded image: its first byte and the end of its code.
extern const char __ehdr_start[];
extern const char etext[];

namespace {

std::size_t Append(char *out, std::size_t at, const char *text) {
  while (*text)
    out[at++] = *text++;
  return at;
}

// The file name of the running executable, without its folder.
std::size_t AppendProgramName(char *out, std::size_t at) {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0)
    return Append(out, at, "earthradius");
  // An executable replaced or removed while it runs reads back with this mark.
  constexpr char kDeleted[] = " (deleted)";
  constexpr std::size_t kDeletedLength = sizeof kDeleted - 1;
  if (static_cast<std::size_t>(n) > kDeletedLength &&
      std::memcmp(path + n - kDeletedLength, kDeleted, kDeletedLength) == 0)
    n -= kDeletedLength;
  path[n] = '\0';
  const char *name = path;
  for (const char *p = path; *p; ++p)
    if (*p == '/')
      name = p + 1;
  for (std::size_t i = 0; name[i] && i < 255; ++i)
    out[at++] = name[i];
  return at;
}

// An address in the C library (a signal sent from outside while a call waits) is none
// of the program's.
std::uint32_t CodeOffset(const void *address) {
  auto code = reinterpret_cast<std::uintptr_t>(address);
  auto start = reinterpret_cast<std::uintptr_t>(__ehdr_start);
  auto end = reinterpret_cast<std::uintptr_t>(etext);
  return code >= start && code < end ? static_cast<std::uint32_t>(code - start) : 0u;
}

}  // namespace

void WriteReport(const char *kind, const char *message, const void *address, ReportForm form) {
  if (form == ReportForm::Console)
    ConsoleWriteOutNow();
  // One write, so that on standard error no other thread's message comes between the
  // pieces: the head, the name (255 bytes at most), the tail with its letters in UTF-8.
  char report[kReportPiece + 256 + 2 * kReportPiece];
  std::size_t n = ReportHead(report, kind, form);
  n = AppendProgramName(report, n);
  std::size_t messageAt;
  char tail[kReportPiece];
  std::size_t t = ReportTail(tail, CodeOffset(address), message, form, messageAt);
  // Only the message is the program's own text; the file name is shown as it is stored.
  // Standard error takes UTF-8, as the system's messages and the file names on it.
  for (std::size_t i = 0; i < messageAt; ++i)
    report[n++] = tail[i];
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
  LineEditEnd();
  ConsoleWriteOut();
  if (int error = ConsoleError())
    ReportIoError(error, __builtin_return_address(0));
  std::exit(status);
}
