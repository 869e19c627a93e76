/*
 * Runs one named case in a second process: StartChild launches this same executable with the name
 * on its command line, and there RunChild picks the case and returns its exit status.
 */
#include "child.h"

#include "Runtime/console.h"
#include "Runtime/start.h"
#include "support/fault_cases.h"
#include "support/run.h"

namespace {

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
  // The volatile size and pointer keep the compiler from dropping the allocation, so 2^60 bytes
  // really are requested at run time.
  volatile std::size_t size = std::size_t(1) << 60;
  char *volatile block = static_cast<char *>(::operator new(size));
  block[0] = 1;
  return 99;
}

int Armed() {
  RuntimeStart();
  return ArmedOnlyForTheThreeFaults();
}

int OnCodePage(UINT codePage) {
  if (!SetConsoleOutputCP(codePage) || !SetConsoleCP(codePage))
    return 3;
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  std::string command = std::string("\"") + EARTHRADIUS_EXE + "\"";
  // startup names no standard handles, so the program shares this console and its newly set code
  // pages.
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                      &startup, &process))
    return 4;
  CloseHandle(process.hThread);
  return testrun::WaitForExit(process.hProcess);
}

}  // namespace

int RunChild(const std::string &name) {
  for (const FaultCase &c : kFaultCases)
    if (name == std::string("fault:") + c.name)
      return Fault(c.trigger);
  if (name == "memory")
    return OutOfMemory();
  if (name == "armed")
    return Armed();
  // The prefix is 9 characters, so codepage:850 yields 850; stoul throws if no number follows.
  if (name.rfind("codepage:", 0) == 0)
    return OnCodePage(static_cast<UINT>(std::stoul(name.substr(9))));
  return 2;
}

HANDLE StartChild(const std::string &name, HANDLE input, HANDLE output) {
  char self[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, self, MAX_PATH);
  // A length of MAX_PATH means the path was cut off.
  if (n == 0 || n >= MAX_PATH)
    std::abort();
  return testrun::StartProcess(self, "--child=" + name, input, output);
}
