// Standard streams that whoever made them set to non-blocking: a pipe with no room, or
// with nothing in it yet, makes the program wait, in the dialogue and in the batch mode,
// on standard output, standard error and standard input alike. Not a byte changes: the
// streams carry what the same run writes to files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/program.h"
#include "support/run.h"

namespace {

struct Case {
  const char *name;
  std::vector<std::string> arguments;
  std::string input;
  int stream;  // where most of its output goes: 1 standard output, 2 standard error
};

// Each writes well over a pipe's 64 KiB on its stream.
std::vector<Case> Cases() {
  return {
      {"batch table", {"--batch"}, program::Table(4000, false), 1},
      {"dialogue", {}, program::Passes(1000), 1},
      {"batch table of bad rows", {"--batch"}, program::Table(4000, true), 2},
  };
}

// A pipe has room for a write on its end fd.
bool HasRoom(int fd) {
  pollfd ready = {fd, POLLOUT, 0};
  return poll(&ready, 1, 0) == 1;
}

int Pending(int fd) {
  int n = 0;
  ioctl(fd, FIONREAD, &n);
  return n;
}

// The child has ended; it is left for Wait.
bool Ended(pid_t child) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == child;
}

// The case's stream into a non-blocking pipe read slowly: only once it is full (or the
// program has ended), then a page at a time with pauses, then the rest.
testrun::Streams IntoNonBlockingPipe(const Case &c) {
  const int stream = c.stream;
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0 || fcntl(ends[1], F_SETFL, O_NONBLOCK) != 0)
    std::abort();
  int in = testrun::MemoryFile(c.input), file = testrun::MemoryFile("");
  pid_t child =
      program::Start(c.arguments, in, stream == 1 ? ends[1] : file, stream == 2 ? ends[1] : file);
  for (int i = 0; i < 10000 && HasRoom(ends[1]) && !Ended(child); ++i)
    usleep(1000);
  close(ends[1]);
  std::string piped;
  for (int page = 0; page < 8; ++page) {
    char block[4096];
    ssize_t n = read(ends[0], block, sizeof block);
    if (n <= 0)
      break;
    piped.append(block, static_cast<std::size_t>(n));
    usleep(2000);
  }
  piped += testrun::ReadAll(ends[0]);
  close(ends[0]);
  testrun::Streams run;
  program::Wait(child, run.status, run.signal);
  close(in);
  (stream == 1 ? run.output : run.errors) = piped;
  (stream == 1 ? run.errors : run.output) = testrun::FileContents(file);
  return run;
}

// Input from a non-blocking pipe that the program has emptied before the rest comes.
testrun::Streams FromNonBlockingPipe(const Case &c) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0 || fcntl(ends[0], F_SETFL, O_NONBLOCK) != 0)
    std::abort();
  int out = testrun::MemoryFile(""), err = testrun::MemoryFile("");
  pid_t child = program::Start(c.arguments, ends[0], out, err);
  close(ends[0]);
  signal(SIGPIPE, SIG_IGN);  // a program that has ended early fails the write, not this process
  std::size_t half = c.input.find('\n', c.input.size() / 2) + 1;
  testrun::WriteAll(ends[1], c.input.substr(0, half));
  for (int i = 0; i < 10000 && Pending(ends[1]) > 0; ++i)
    usleep(1000);
  usleep(50000);  // the program reads again, and finds nothing
  testrun::WriteAll(ends[1], c.input.substr(half));
  close(ends[1]);
  testrun::Streams run;
  program::Wait(child, run.status, run.signal);
  run.output = testrun::FileContents(out);
  run.errors = testrun::FileContents(err);
  return run;
}

void ExpectSameRun(const testrun::Streams &run, const testrun::Streams &files) {
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.status, files.status);
  EXPECT_EQ(run.output.size(), files.output.size());
  EXPECT_TRUE(run.output == files.output);
  EXPECT_EQ(run.errors.size(), files.errors.size());
  EXPECT_TRUE(run.errors == files.errors) << run.errors.substr(0, 200);
}

TEST(NonBlockingStreams, OutputWaitsForRoom) {
  for (const Case &c : Cases()) {
    SCOPED_TRACE(c.name);
    testrun::Streams files = program::Run(c.arguments, c.input);
    ASSERT_GT((c.stream == 1 ? files.output : files.errors).size(), 4u << 16);
    ExpectSameRun(IntoNonBlockingPipe(c), files);
  }
}

TEST(NonBlockingStreams, InputWaitsForData) {
  for (const Case &c : Cases()) {
    SCOPED_TRACE(c.name);
    ExpectSameRun(FromNonBlockingPipe(c), program::Run(c.arguments, c.input));
  }
}

}  // namespace
