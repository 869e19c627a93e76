// The floating-point fault net, each case in a child process: RuntimeStart, some console
// output left in the buffer, then a fault. The parent reads the child's standard output
// through a pipe: the buffered text, then the two-line report, and exit status 1.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <xmmintrin.h>

#include "Mathe/mathe.h"
#include "Runtime/console.h"
#include "Runtime/fault.h"
#include "Runtime/x87.h"

extern const char __ehdr_start[];
extern const char etext[];

namespace {

constexpr char kBuffered[] = "Site 1:\r\n azimuth (deg) ( 7.2) ? ";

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

void SignalFromOutside() { raise(SIGFPE); }

struct ChildRun {
  std::string output;
  int status;
};

// Runs body in a child whose standard output is a pipe.
ChildRun RunInChild(void (*body)()) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0)
    return {"pipe failed", -1};
  pid_t child = fork();
  if (child == 0) {
    // Whatever this process's console buffer already held goes nowhere.
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    ConsoleWriteOut();
    dup2(pipeEnds[1], 1);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    RuntimeStart();
    ConsoleWrite(kBuffered, sizeof kBuffered - 1);
    body();
    _exit(99);  // the fault did not end the run
  }
  close(pipeEnds[1]);
  ChildRun run = {"", -1};
  char block[512];
  for (;;) {
    ssize_t n = read(pipeEnds[0], block, sizeof block);
    if (n > 0)
      run.output.append(block, static_cast<std::size_t>(n));
    else if (n == 0 || errno != EINTR)
      break;
  }
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
  return run;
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

// The instruction at a reported offset, after any REX prefix.
const unsigned char *InstructionAt(std::uint32_t offset) {
  const auto *p = reinterpret_cast<const unsigned char *>(__ehdr_start + offset);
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
  const char *name;
  void (*trigger)();
  const char *kind;
  const char *message;  // code page 1252, as the report writes it to a pipe
  bool (*isFaultingInstruction)(const unsigned char *);
};

const FaultCase kFaultCases[] = {
    {"ArcSinus(1.5)", InvalidSquareRoot, "EInvalidOp", "Ung\xFC" "ltige Gleitkommaoperation.",
     IsFsqrt},
    {"1 / 0", ZeroDivide, "EZeroDivide", "Gleitkommadivision durch Null.", IsX87Division},
    {"2^1024 stored", Overflow, "EOverflow", "Gleitkomma\xFC" "berlauf.", IsStoreDouble},
    {"raise(SIGFPE)", SignalFromOutside, "EExternalException", "Externe Exception.", nullptr},
};

TEST(FaultNet, ReportAfterTheBufferedOutputAndExitStatusOne) {
  for (const FaultCase &c : kFaultCases) {
    SCOPED_TRACE(c.name);
    ChildRun run = RunInChild(c.trigger);
    EXPECT_EQ(run.status, 1);

    std::string head = std::string(kBuffered) + "Exception " + c.kind +
                       " in Modul earthradius_tests bei ";
    std::string tail = std::string(".\n") + c.message + "\r\n";
    ASSERT_EQ(run.output.size(), head.size() + 8 + tail.size()) << Escaped(run.output);
    EXPECT_EQ(run.output.substr(0, head.size()), head) << Escaped(run.output);
    EXPECT_EQ(run.output.substr(head.size() + 8), tail) << Escaped(run.output);
    std::string digits = run.output.substr(head.size(), 8);
    ASSERT_EQ(digits.find_first_not_of("0123456789ABCDEF"), std::string::npos) << digits;
    if (!c.isFaultingInstruction) {
      // raise is the C library's code, not the program's: no address to name.
      EXPECT_EQ(digits, "00000000");
      continue;
    }

    // The address is the faulting x87 instruction itself, not the later one where the
    // deferred fault was delivered.
    auto offset = static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16));
    ASSERT_GT(offset, 0u);
    ASSERT_LT(__ehdr_start + offset, etext) << digits;
    EXPECT_TRUE(c.isFaultingInstruction(InstructionAt(offset))) << digits;
  }
}

// The square root that faults lies in ArcSinus, or in the out-of-line X87Sqrt of an
// unoptimised build.
TEST(FaultNet, InvalidOperationIsReportedInsideArcSinus) {
  ChildRun run = RunInChild(InvalidSquareRoot);
  std::size_t at = run.output.find(" bei ");
  ASSERT_NE(at, std::string::npos) << Escaped(run.output);
  const char *address = __ehdr_start + std::stoul(run.output.substr(at + 5, 8), nullptr, 16);
  auto within = [address](const void *function, std::size_t bound) {
    const char *start = reinterpret_cast<const char *>(function);
    return address >= start && address < start + bound;
  };
  long double (*sqrtInstruction)(long double) = X87Sqrt;
  // Link-time optimisation may inline ArcSinus into its caller.
  EXPECT_TRUE(within(reinterpret_cast<const void *>(&ArcSinus), 512) ||
              within(reinterpret_cast<const void *>(sqrtInstruction), 64) ||
              within(reinterpret_cast<const void *>(&InvalidSquareRoot), 512))
      << Escaped(run.output);
}

// Only the three faults are armed: inexact, underflow and denormal results pass silently,
// and the SSE unit, which the library's conversions use, stays fully masked.
void ArmedAsTheRunNeeds() {
  if (X87GetControlWord() != 0x1372)
    _exit(2);
  if ((_mm_getcsr() & 0x1F80) != 0x1F80)
    _exit(3);
  struct sigaction action;
  if (sigaction(SIGFPE, nullptr, &action) != 0 || !(action.sa_flags & SA_SIGINFO))
    _exit(4);
  volatile long double tiny = 0x1p-16000L, third = 1.0L / 3;
  volatile double stored = X87StoreDouble(tiny * tiny + third);  // underflow, inexact
  volatile double sse = 1e308;
  volatile double sseResult = sse * 10 + 1e-320 / sse;  // SSE overflow and underflow
  (void)stored;
  (void)sseResult;
  _exit(0);
}

TEST(FaultNet, RuntimeStartArmsOnlyTheThreeFaults) {
  ChildRun run = RunInChild(ArmedAsTheRunNeeds);
  EXPECT_EQ(run.status, 0) << Escaped(run.output);
  EXPECT_EQ(run.output, "");
}

}  // namespace
