// The floating-point fault net on Windows, each case in a child process (tests/Runtime/windows/
// child.h): RuntimeStart, some console output left in the buffer, then a fault arriving
// as a structured exception, or memory running out. The parent reads the child's standard
// output through a pipe: the buffered text, then the two-line report, and exit status 1.
#include <gtest/gtest.h>

#include <windows.h>
#include <cstdint>
#include <string>

#include "child.h"
#include "support/fault_cases.h"
#include "support/run.h"

// Outside the image, null.
const unsigned char *InstructionAt(std::uint32_t offset) {
  const auto *base = reinterpret_cast<const unsigned char *>(GetModuleHandleW(nullptr));
  const auto *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(base);
  const auto *headers = reinterpret_cast<const IMAGE_NT_HEADERS *>(base + dos->e_lfanew);
  if (offset == 0 || offset + 16 >= headers->OptionalHeader.SizeOfImage)
    return nullptr;
  const unsigned char *p = base + offset;
  while ((*p & 0xF0) == 0x40)
    ++p;
  return p;
}

namespace {

ChildRun RunInChild(const std::string &name) {
  testrun::Pipe out = testrun::MakePipe();
  HANDLE childOut = testrun::Inheritable(out.write);
  CloseHandle(out.write);
  HANDLE process = StartChild(name, nullptr, childOut);
  CloseHandle(childOut);
  std::string output = testrun::ReadAll(out.read);
  CloseHandle(out.read);
  return {output, testrun::WaitForExit(process)};
}

TEST(FaultNet, ReportAfterTheBufferedOutputAndExitStatusOne) {
  for (const FaultCase &c : kFaultCases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(ExpectFaultCase(c, RunInChild(std::string("fault:") + c.name)));
  }
}

// Memory running out ends the run with the same report as a fault, not an abort.
TEST(MemoryFailure, ReportAfterTheBufferedOutput) {
  std::string digits;
  ASSERT_NO_FATAL_FAILURE(
      ExpectFaultReport(RunInChild("memory"), "EOutOfMemory", "Zu wenig Arbeitsspeicher.", digits));
  EXPECT_NE(digits, "00000000") << "the caller is the program's code";
}

TEST(FaultNet, RuntimeStartArmsOnlyTheThreeFaults) {
  ChildRun run = RunInChild("armed");
  EXPECT_EQ(run.status, 0) << Escaped(run.output);
  EXPECT_EQ(run.output, "");
}

}  // namespace
