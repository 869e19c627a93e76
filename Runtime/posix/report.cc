#include "Runtime/report.h"

#include <unistd.h>
#include <cstddef>
#include <cstring>

#include "Runtime/console.h"
#include "Runtime/console_system.h"
#include "Runtime/report_system.h"

// The linker's marks of the loaded image: its first byte and the end of its code.
extern const char __ehdr_start[];
extern const char etext[];

namespace {

// The file name of the running executable, without its folder.
void ProgramName(char name[256]) {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) {
    std::memcpy(name, "earthradius", sizeof "earthradius");
    return;
  }
  // An executable replaced or removed while it runs reads back with this mark.
  constexpr char kDeleted[] = " (deleted)";
  constexpr std::size_t kDeletedLength = sizeof kDeleted - 1;
  if (static_cast<std::size_t>(n) > kDeletedLength &&
      std::memcmp(path + n - kDeletedLength, kDeleted, kDeletedLength) == 0)
    n -= kDeletedLength;
  path[n] = '\0';
  const char *base = path;
  for (const char *p = path; *p; ++p)
    if (*p == '/')
      base = p + 1;
  std::size_t i = 0;
  for (; base[i] && i < 255; ++i)
    name[i] = base[i];
  name[i] = '\0';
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
  // pieces.
  char name[256];
  ProgramName(name);
  char report[kReportBytes];
  std::size_t n = ReportBytes(report, kind, form, name, CodeOffset(address), message);
  SystemWrite(SystemStandardHandle(form == ReportForm::Console ? StandardStream::Output
                                                               : StandardStream::Error),
              report, n);
  _exit(1);
}
