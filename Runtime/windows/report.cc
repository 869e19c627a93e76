#include "Runtime/report.h"

#include <windows.h>
#include <cstddef>
#include <cstring>

#include "Runtime/console.h"
#include "Runtime/console_system.h"
#include "Runtime/report_system.h"

namespace {

std::size_t AppendWide(char16_t *out, std::size_t at, const char *ansi, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    out[at++] = static_cast<unsigned char>(ansi[i]);  // code page 1252 letters are Latin-1
  return at;
}

// The file name of the running executable, without its folder; length in characters.
std::size_t ProgramName(wchar_t name[MAX_PATH]) {
  wchar_t path[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) {
    const wchar_t fallback[] = L"earthradius.exe";
    for (std::size_t i = 0; i < sizeof fallback / sizeof *fallback; ++i)
      name[i] = fallback[i];
    return sizeof fallback / sizeof *fallback - 1;
  }
  DWORD start = 0;
  for (DWORD i = 0; i < n; ++i)
    if (path[i] == L'\\' || path[i] == L'/')
      start = i + 1;
  for (DWORD i = start; i < n; ++i)
    name[i - start] = path[i];
  return n - start;
}

std::uint32_t CodeOffset(const void *address) {
  auto base = reinterpret_cast<const unsigned char *>(GetModuleHandleW(nullptr));
  auto headers = reinterpret_cast<const IMAGE_NT_HEADERS *>(
      base + reinterpret_cast<const IMAGE_DOS_HEADER *>(base)->e_lfanew);
  auto code = reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(base);
  // An address in a DLL of Windows (a call that failed inside it) is none of the program's.
  std::uint32_t first = headers->OptionalHeader.BaseOfCode;
  return code >= first && code < first + headers->OptionalHeader.SizeOfCode
             ? static_cast<std::uint32_t>(code)
             : 0;
}

}  // namespace

// Redirected, and on standard error, the report is bytes: the file name in the ANSI code
// page, the message in code page 1252. On a console it is shown as the letters it holds.
void WriteReport(const char *kind, const char *message, const void *address, ReportForm form) {
  if (form == ReportForm::Console)
    ConsoleWriteOutNow();
  wchar_t name[MAX_PATH];
  std::size_t nameLength = ProgramName(name);
  char head[kReportPiece], tail[kReportPiece];
  std::size_t h = ReportHead(head, kind, form);
  std::size_t messageAt;
  std::size_t t = ReportTail(tail, CodeOffset(address), message, form, messageAt);
  if (form == ReportForm::Console && ConsoleIsTerminal()) {
    char16_t shown[2 * MAX_PATH + 256];
    std::size_t n = AppendWide(shown, 0, head, h);
    for (std::size_t i = 0; i < nameLength; ++i)
      shown[n++] = static_cast<char16_t>(name[i]);
    n = AppendWide(shown, n, tail, t);
    SystemWriteWide(shown, n);
  } else {
    // One write: on standard error no other thread's message comes between the pieces.
    char bytes[kReportPiece + 4 * MAX_PATH + kReportPiece];
    std::memcpy(bytes, head, h);
    int m = WideCharToMultiByte(CP_ACP, 0, name, static_cast<int>(nameLength), bytes + h,
                                4 * MAX_PATH, nullptr, nullptr);
    std::size_t n = h + (m > 0 ? static_cast<std::size_t>(m) : 0);
    std::memcpy(bytes + n, tail, t);
    SystemWrite(SystemStandardHandle(form == ReportForm::Console ? StandardStream::Output
                                                                 : StandardStream::Error),
                bytes, n + t);
  }
  // At once, as after a fault nothing else of the process may run.
  TerminateProcess(GetCurrentProcess(), 1);
  ExitProcess(1);
}
