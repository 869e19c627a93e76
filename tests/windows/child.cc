#include "tests/windows/child.h"

#include "Mathe/mathe.h"
#include "Runtime/console.h"
#include "Runtime/fault.h"
#include "Runtime/x87.h"
#include "tests/windows/run.h"

#include <xmmintrin.h>

namespace {

// Faults raised by the program's own kind of code; the volatile operands keep the
// compiler from folding them.
void InvalidSquareRoot() {
  volatile double x = 1.5;
  (void)ArcSinus(x);
}

void ZeroDivide() {
  volatile long double one = 1.0L, zero = 0.0L;
  (void)X87StoreDouble(one / zero);
}

void Overflow() {
  volatile long double large = 0x1p1024L;  // the first power of two beyond the double range
  (void)X87StoreDouble(large);
}

int Fault(void (*trigger)()) {
  RuntimeStart();
  ConsoleWrite(kBuffered, sizeof kBuffered - 1);
  trigger();
  return 99;
}

// A block larger than any machine has: the program's operator new ends the run.
int OutOfMemory() {
  RuntimeStart();
  ConsoleWrite(kBuffered, sizeof kBuffered - 1);
  volatile std::size_t size = std::size_t(1) << 60;
  char *volatile block = static_cast<char *>(::operator new(size));
  block[0] = 1;
  return 99;
}

// Only the three faults are armed: inexact, underflow and denormal results pass silently,
// and the SSE unit, which the library's conversions use, stays fully masked.
int Armed() {
  RuntimeStart();
  if (X87GetControlWord() != 0x1372)
    return 3;
  if ((_mm_getcsr() & 0x1F80) != 0x1F80)
    return 4;
  volatile long double tiny = 0x1p-16000L, third = 1.0L / 3;
  volatile double stored = X87StoreDouble(tiny * tiny + third);  // underflow, inexact
  volatile double sse = 1e308;
  volatile double sseResult = sse * 10 + 1e-320 / sse;  // SSE overflow and underflow
  (void)stored;
  (void)sseResult;
  return 0;
}

int OnCodePage(UINT codePage) {
  if (!SetConsoleOutputCP(codePage) || !SetConsoleCP(codePage))
    return 3;
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  std::string command = std::string("\"") + EARTHRADIUS_EXE + "\"";
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                      &startup, &process))
    return 4;
  CloseHandle(process.hThread);
  return testrun::WaitForExit(process.hProcess);
}

}  // namespace

int RunChild(const std::string &name) {
  if (name == "fault:invalid")
    return Fault(InvalidSquareRoot);
  if (name == "fault:zerodivide")
    return Fault(ZeroDivide);
  if (name == "fault:overflow")
    return Fault(Overflow);
  if (name == "memory")
    return OutOfMemory();
  if (name == "armed")
    return Armed();
  if (name.rfind("codepage:", 0) == 0)
    return OnCodePage(static_cast<UINT>(std::stoul(name.substr(9))));
  return 2;
}

HANDLE StartChild(const std::string &name, HANDLE input, HANDLE output) {
  char self[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, self, MAX_PATH);
  if (n == 0 || n >= MAX_PATH)
    std::abort();
  return testrun::StartProcess(self, "--child=" + name, input, output);
}
