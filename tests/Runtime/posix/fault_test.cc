// The floating-point fault net, each case in a child process: RuntimeStart, some console
// output left in the buffer, then a fault. The parent reads the child's standard output
// through a pipe: the buffered text, then the two-line report, and exit status 1.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <string>

#include "Arith/extended.h"
#include "Mathe/mathe.h"
#include "Runtime/console.h"
#include "Runtime/start.h"
#include "support/fault_cases.h"

extern const char __ehdr_start[];
extern const char etext[];

// The program's code lies between the ELF header and etext. The software arithmetic's
// report names a return address, which is not an instruction of its own to decode.
const unsigned char *InstructionAt(std::uint32_t offset) {
  if (offset == 0 || __ehdr_start + offset >= etext)
    return nullptr;
  const auto *p = reinterpret_cast<const unsigned char *>(__ehdr_start + offset);
#if !EARTHRADIUS_SOFT_ARITHMETIC
  while ((*p & 0xF0) == 0x40)
    ++p;
#endif
  return p;
}

namespace {

void SignalFromOutside() { raise(SIGFPE); }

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

TEST(FaultNet, ReportAfterTheBufferedOutputAndExitStatusOne) {
  for (const FaultCase &c : kFaultCases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(ExpectFaultCase(c, RunInChild(c.trigger)));
  }
  // raise is the C library's code, not the program's: no address to name.
  SCOPED_TRACE("raise(SIGFPE)");
  std::string digits;
  ASSERT_NO_FATAL_FAILURE(ExpectFaultReport(RunInChild(SignalFromOutside), "EExternalException",
                                            "Externe Exception.", digits));
  EXPECT_EQ(digits, "00000000");
}

// The square root that faults lies in ArcSinus, or in the out-of-line ExtendedSqrt of
// an unoptimised build (in the software arithmetic: the call to the square root).
TEST(FaultNet, InvalidOperationIsReportedInsideArcSinus) {
  ChildRun run = RunInChild(InvalidSquareRoot);
  std::size_t at = run.output.find(" bei ");
  ASSERT_NE(at, std::string::npos) << Escaped(run.output);
  const char *address = __ehdr_start + std::stoul(run.output.substr(at + 5, 8), nullptr, 16);
  auto within = [address](const void *function, std::size_t bound) {
    const char *start = reinterpret_cast<const char *>(function);
    return address >= start && address < start + bound;
  };
  // The software arithmetic's operations inline into ArcSinus and make it longer.
#if EARTHRADIUS_SOFT_ARITHMETIC
  Extended (*sqrtInstruction)(Extended) = ExtendedSqrt;
  const std::size_t sqrtBound = 256, bound = 2048;
#else
  long double (*sqrtInstruction)(long double) = X87Sqrt;
  const std::size_t sqrtBound = 64, bound = 512;
#endif
  // Link-time optimisation may inline ArcSinus into its caller.
  EXPECT_TRUE(within(reinterpret_cast<const void *>(&ArcSinus), bound) ||
              within(reinterpret_cast<const void *>(sqrtInstruction), sqrtBound) ||
              within(reinterpret_cast<const void *>(&InvalidSquareRoot), bound))
      << Escaped(run.output);
}

// The faults arrive as SIGFPE with their details (SA_SIGINFO); exit status 5 if not.
void ArmedAsTheRunNeeds() {
  struct sigaction action;
  if (sigaction(SIGFPE, nullptr, &action) != 0 || !(action.sa_flags & SA_SIGINFO))
    _exit(5);
  _exit(ArmedOnlyForTheThreeFaults());
}

TEST(FaultNet, RuntimeStartArmsOnlyTheThreeFaults) {
  ChildRun run = RunInChild(ArmedAsTheRunNeeds);
  EXPECT_EQ(run.status, 0) << Escaped(run.output);
  EXPECT_EQ(run.output, "");
}

}  // namespace
