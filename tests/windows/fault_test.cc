// The floating-point fault net on Windows, each case in a child process (tests/windows/
// child.h): RuntimeStart, some console output left in the buffer, then a fault arriving
// as a structured exception, or memory running out. The parent reads the child's standard
// output through a pipe: the buffered text, then the two-line report, and exit status 1.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <windows.h>

#include "tests/windows/child.h"
#include "tests/windows/run.h"

namespace {

struct ChildRun {
  std::string output;
  int status;
};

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

std::string Escaped(const std::string &bytes) {
  std::string text;
  for (unsigned char c : bytes) {
    char hex[8];
    if (c >= 0x20 && c < 0x7F) {
      text += static_cast<char>(c);
    } else {
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      text += hex;
    }
  }
  return text;
}

// The instruction at a reported offset in this same image, after any REX prefix; null
// outside the image.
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

bool IsFsqrt(const unsigned char *p) { return p[0] == 0xD9 && p[1] == 0xFA; }

// fdiv or fdivr, in any of their forms (ModRM reg field 6 or 7).
bool IsX87Division(const unsigned char *p) {
  return (p[0] == 0xD8 || p[0] == 0xDC || p[0] == 0xDE) && ((p[1] >> 3) & 7) >= 6;
}

// fstp to a 64-bit double in memory.
bool IsStoreDouble(const unsigned char *p) {
  return p[0] == 0xDD && ((p[1] >> 3) & 7) == 3 && (p[1] >> 6) != 3;
}

struct FaultCase {
  const char *child;
  const char *kind;
  const char *message;  // code page 1252, as the report writes it to a pipe
  bool (*isFaultingInstruction)(const unsigned char *);
};

const FaultCase kFaultCases[] = {
    {"fault:invalid", "EInvalidOp", "Ung\xFC" "ltige Gleitkommaoperation.", IsFsqrt},
    {"fault:zerodivide", "EZeroDivide", "Gleitkommadivision durch Null.", IsX87Division},
    {"fault:overflow", "EOverflow", "Gleitkomma\xFC" "berlauf.", IsStoreDouble},
};

TEST(FaultNet, ReportAfterTheBufferedOutputAndExitStatusOne) {
  for (const FaultCase &c : kFaultCases) {
    SCOPED_TRACE(c.child);
    ChildRun run = RunInChild(c.child);
    EXPECT_EQ(run.status, 1);

    std::string head = std::string(kBuffered) + "Exception " + c.kind +
                       " in Modul earthradius_tests.exe bei ";
    std::string tail = std::string(".\n") + c.message + "\r\n";
    ASSERT_EQ(run.output.size(), head.size() + 8 + tail.size()) << Escaped(run.output);
    EXPECT_EQ(run.output.substr(0, head.size()), head) << Escaped(run.output);
    EXPECT_EQ(run.output.substr(head.size() + 8), tail) << Escaped(run.output);
    std::string digits = run.output.substr(head.size(), 8);
    ASSERT_EQ(digits.find_first_not_of("0123456789ABCDEF"), std::string::npos) << digits;

    // The address is the faulting x87 instruction itself, not the later one where the
    // deferred fault was delivered.
    const unsigned char *instruction =
        InstructionAt(static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16)));
    ASSERT_NE(instruction, nullptr) << digits;
    EXPECT_TRUE(c.isFaultingInstruction(instruction)) << digits;
  }
}

// Memory running out ends the run with the same report as a fault, not an abort.
TEST(MemoryFailure, ReportAfterTheBufferedOutput) {
  ChildRun run = RunInChild("memory");
  EXPECT_EQ(run.status, 1);
  std::string head =
      std::string(kBuffered) + "Exception EOutOfMemory in Modul earthradius_tests.exe bei ";
  std::string tail = ".\nZu wenig Arbeitsspeicher.\r\n";
  ASSERT_EQ(run.output.size(), head.size() + 8 + tail.size()) << Escaped(run.output);
  EXPECT_EQ(run.output.substr(0, head.size()), head) << Escaped(run.output);
  EXPECT_EQ(run.output.substr(head.size() + 8), tail) << Escaped(run.output);
  EXPECT_NE(run.output.substr(head.size(), 8), "00000000") << "the caller is the program's code";
}

TEST(FaultNet, RuntimeStartArmsOnlyTheThreeFaults) {
  ChildRun run = RunInChild("armed");
  EXPECT_EQ(run.status, 0) << Escaped(run.output);
  EXPECT_EQ(run.output, "");
}

}  // namespace
