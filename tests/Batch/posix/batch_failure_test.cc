// Failed reads and writes in the batch mode on POSIX: a message naming the stream with
// the system's reason (strerror) on standard error, exit status 1, and on standard output
// nothing but what was written before.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>

#include "support/batch_table.h"
#include "support/run.h"

namespace {

struct Result {
  std::string output, errors;
  int status;
};

// The program under the shell with the arguments and redirections given.
Result RunRedirected(const std::string &arguments, std::string_view input) {
  char errors[] = "/tmp/earthradius-batch-XXXXXX";
  int fd = mkstemp(errors);
  if (fd < 0)
    std::abort();
  close(fd);
  testrun::Run run = testrun::RunProgram(arguments + " 2>'" + errors + "'", input);
  Result result{run.output, testrun::FileBytes(errors), run.status};
  unlink(errors);
  return result;
}

TEST(BatchFailure, StreamAndSystemReasonOnStandardError) {
  const std::string missing = "/nonexistent/observations.csv";
  const struct {
    std::string arguments;
    std::string message;
  } cases[] = {
      {"--batch='" + missing + "'", missing + ": " + std::strerror(ENOENT)},
      {"--batch </", std::string("standard input: ") + std::strerror(EISDIR)},
      {"--batch <&-", std::string("standard input: ") + std::strerror(EBADF)},
      {"--batch >/dev/full", std::string("standard output: ") + std::strerror(ENOSPC)},
  };
  std::string table = testrun::FileBytes((std::filesystem::path(BATCH_DIR) / "comma.csv").string());
  for (const auto &c : cases) {
    SCOPED_TRACE(c.arguments);
    Result run = RunRedirected(c.arguments, table);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "earthradius: " + c.message + "\r\n");
    EXPECT_EQ(run.status, 1);
  }
}

// Reads what the program writes until `keep` bytes have come, then closes the pipe.
Result RunIntoClosingPipe(const std::string &input, std::size_t keep) {
  int in = testrun::MemoryFile(input), err = testrun::MemoryFile("");
  int out[2];
  if (pipe(out) != 0)
    std::abort();
  pid_t child = fork();
  if (child == 0) {
    signal(SIGPIPE, SIG_DFL);
    dup2(in, 0);
    dup2(out[1], 1);
    dup2(err, 2);
    close(out[0]);
    close(out[1]);
    char *argv[] = {const_cast<char *>(EARTHRADIUS_EXE), const_cast<char *>("--batch"), nullptr};
    testrun::ExecProgram(EARTHRADIUS_EXE, argv);
    _exit(127);
  }
  close(out[1]);
  std::string received;
  testrun::ReadUntil(out[0], received, keep);
  close(out[0]);
  int waitStatus = 0;
  waitpid(child, &waitStatus, 0);
  close(in);
  return {received, testrun::FileContents(err), testrun::ExitStatus(waitStatus)};
}

// Before the first byte and in the middle of the table: no signal ends the program.
TEST(BatchFailure, ReaderGoneIsABrokenPipe) {
  for (std::size_t keep : {std::size_t{0}, std::size_t{100000}}) {
    SCOPED_TRACE(keep);
    Result run = RunIntoClosingPipe(batchtable::ManyRows(50000, -1, true), keep);
    // A pipe is not cut back: the message says how far the output is whole, where it was.
    // Even with nothing read the pipe may have taken the first bytes before it closed.
    const std::string reason = std::string("earthradius: standard output: ") + std::strerror(EPIPE);
    EXPECT_TRUE(std::regex_match(
        run.errors, std::regex(reason + "(; the last row written whole is (the header|the row "
                                        "of input line [1-9][0-9]*))?\r\n")))
        << run.errors;
    if (keep != 0) {
      EXPECT_NE(run.errors, reason + "\r\n");
    }
    EXPECT_EQ(run.status, 1);
  }
}

}  // namespace
