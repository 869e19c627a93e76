#include "Runtime/report.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "Runtime/console.h"
#include "Runtime/posix/lineedit.h"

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

std::size_t AppendAddress(char *out, std::size_t at, const void *address) {
  auto code = reinterpret_cast<std::uintptr_t>(address);
  auto start = reinterpret_cast<std::uintptr_t>(__ehdr_start);
  auto end = reinterpret_cast<std::uintptr_t>(etext);
  // An address in the C library (a signal sent from outside while a call waits) is none
  // of the program's.
  auto offset = code >= start && code < end ? static_cast<std::uint32_t>(code - start) : 0u;
  for (int shift = 28; shift >= 0; shift -= 4)
    out[at++] = "0123456789ABCDEF"[(offset >> shift) & 0xF];
  return at;
}

[[noreturn]] void WriteReport(const char *kind, const char *message, const void *address) {
  ConsoleWriteOutNow();
  char report[1024];
  std::size_t n = Append(report, 0, "Exception ");
  n = Append(report, n, kind);
  n = Append(report, n, " in Modul ");
  n = AppendProgramName(report, n);
  n = Append(report, n, " bei ");
  n = AppendAddress(report, n, address);
  n = Append(report, n, ".\n");
  std::size_t start = n;
  n = Append(report, n, message);
  if (n > start && report[n - 1] != '.')
    report[n++] = '.';
  n = Append(report, n, "\r\n");
  // Only the message is the program's own text; the file name is shown as it is stored.
  if (ConsoleLettersShown() == ConsoleLetters::Utf8) {
    char shown[2 * sizeof report];
    std::size_t m = Utf8FromAnsi(report + start, n - start, shown);
    ConsoleWriteDirect(report, start);
    ConsoleWriteDirect(shown, m);
  } else {
    ConsoleWriteDirect(report, n);
  }
  _exit(1);
}

}  // namespace

void IoErrorMessage(int errorNumber, char text[32]) {
  const char *worded = nullptr;
  switch (errorNumber) {
  case ENOENT: worded = "Datei nicht gefunden"; break;
  case ENAMETOOLONG: worded = "Ung\xFCltiger Dateiname"; break;
  case EMFILE:
  case ENFILE: worded = "Zu viele ge\xF6" "ffnete Dateien"; break;
  case EACCES:
  case EPERM: worded = "Dateizugriff verweigert"; break;
  }
  std::size_t n = 0;
  if (worded) {
    n = Append(text, 0, worded);
  } else {
    n = Append(text, 0, "E/A-Fehler ");
    char digits[12];
    int count = 0;
    unsigned value = errorNumber < 0 ? 0u - static_cast<unsigned>(errorNumber)
                                     : static_cast<unsigned>(errorNumber);
    do {
      digits[count++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value);
    if (errorNumber < 0)
      text[n++] = '-';
    while (count)
      text[n++] = digits[--count];
  }
  text[n] = '\0';
}

void EndRun(int status) {
  LineEditEnd();
  ConsoleWriteOut();
  if (int error = ConsoleError())
    ReportIoError(error, __builtin_return_address(0));
  std::exit(status);
}

void ReportIoError(int errorNumber, const void *address) {
  char message[32];
  IoErrorMessage(errorNumber, message);
  WriteReport("EInOutError", message, address);
}

void ReportFailure(const char *kind, const char *message, const void *address) {
  WriteReport(kind, message, address);
}
