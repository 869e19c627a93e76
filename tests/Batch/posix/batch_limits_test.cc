// The batch mode at the limits of its streams on POSIX: a full file cut back to its last
// whole row, a table that changes while it is read, and a live feed whose rows come out
// as they arrive.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/batch_table.h"
#include "support/run.h"

namespace {

std::string TempPath(const char *what) {
  return std::string("/tmp/earthradius-") + what + "-" + std::to_string(getpid());
}

std::vector<std::string> Lines(const std::string &text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t lf = text.find('\n', at);
    lines.push_back(text.substr(at, lf == std::string::npos ? std::string::npos : lf - at));
    at = lf == std::string::npos ? text.size() : lf + 1;
  }
  return lines;
}

struct Ended {
  int status;
  std::string errors;
};

// The program with arguments, standard input from the file in, standard output to the
// file out (appended to where append), files no larger than limit bytes and SIGXFSZ
// ignored, as a shell's `trap '' XFSZ; ulimit -f` leaves them: a write beyond the limit
// fails with EFBIG.
Ended RunIntoLimitedFile(const std::vector<std::string> &arguments, const std::string &in,
                         const std::string &out, bool append, rlim_t limit) {
  int err = testrun::MemoryFile("");
  std::vector<char *> argv = testrun::ProgramArgv(arguments);
  pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit size{limit, limit};
    int input = open(in.c_str(), O_RDONLY);
    int output = open(out.c_str(), O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC), 0644);
    if (input < 0 || output < 0 || setrlimit(RLIMIT_FSIZE, &size) != 0)
      _exit(126);
    dup2(input, 0);
    dup2(output, 1);
    dup2(err, 2);
    testrun::ExecProgram(EARTHRADIUS_EXE, argv.data());
    _exit(127);
  }
  int waitStatus = 0;
  waitpid(child, &waitStatus, 0);
  return {testrun::ExitStatus(waitStatus), testrun::FileContents(err)};
}

void WriteFile(const std::string &path, const std::string &bytes) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(testrun::WriteAll(fd, bytes));
  close(fd);
}

// A write that fails on a regular file (here beyond the file-size limit) leaves the output
// cut back to its last whole row, which the message names by its input line; what the
// file held before an appending run stays. One thread and many.
TEST(BatchLimits, AFullFileEndsWithItsLastWholeRow) {
  const std::string table = batchtable::ManyRows(40000, -1, false);
  const std::string in = TempPath("limit-in"), out = TempPath("limit-out");
  WriteFile(in, table);
  const std::string full = testrun::RunArguments({"--batch"}, table).output;
  const std::vector<std::string> input = Lines(table);
  const std::string before = "results of an earlier run\n";
  const rlim_t limit = 300000;
  ASSERT_GT(full.size(), 2 * limit);
  for (bool append : {false, true}) {
    for (const char *jobs : {"--jobs=1", "--jobs=6"}) {
      SCOPED_TRACE(std::string(jobs) + (append ? " appending" : ""));
      WriteFile(out, append ? before : "");
      Ended run = RunIntoLimitedFile({"--batch", jobs}, in, out, append, limit);
      const std::string written = testrun::FileBytes(out);
      EXPECT_EQ(run.status, 1);
      const std::string prefix = std::string("earthradius: standard output: ") +
                                 std::strerror(EFBIG) +
                                 "; the output ends with its last whole row, the row of input "
                                 "line ";
      ASSERT_EQ(run.errors.compare(0, prefix.size(), prefix), 0) << run.errors;
      const int line = std::atoi(run.errors.c_str() + prefix.size());
      ASSERT_GT(line, 1);
      ASSERT_LE(static_cast<std::size_t>(line), input.size());
      const std::string own = append ? written.substr(before.size()) : written;
      if (append) {
        EXPECT_EQ(written.compare(0, before.size(), before), 0);
      }
      // The run's part: the full output's first rows through the one named, nothing more.
      std::vector<std::string> rows = Lines(own);
      ASSERT_EQ(rows.size(), static_cast<std::size_t>(line));
      EXPECT_EQ(own, full.substr(0, own.size()));
      EXPECT_EQ(rows.back().compare(0, input[line - 1].size() + 1, input[line - 1] + ","), 0)
          << rows.back();
      EXPECT_LE(written.size(), limit);
    }
  }
  unlink(in.c_str());
  unlink(out.c_str());
}

// A regular file cut short while the program reads it: the rows read are written, and the
// run names the change and ends with exit status 1.
TEST(BatchLimits, ATableCutWhileItIsReadIsNamed) {
  const std::string table = batchtable::ManyRows(100000, -1, false);
  const std::string path = TempPath("changing");
  WriteFile(path, table);
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  int err = testrun::MemoryFile("");
  pid_t child = fork();
  if (child == 0) {
    int input = open(path.c_str(), O_RDONLY);
    dup2(input, 0);
    dup2(out[1], 1);
    dup2(err, 2);
    close(out[0]);
    close(out[1]);
    char *argv[] = {const_cast<char *>(EARTHRADIUS_EXE), const_cast<char *>("--batch"),
                    const_cast<char *>("--jobs=2"), nullptr};
    testrun::ExecProgram(EARTHRADIUS_EXE, argv);
    _exit(127);
  }
  close(out[1]);
  // The program reads no more than a few blocks ahead of what the pipe takes: the header
  // and the first rows are out long before it reaches the middle of the table.
  std::string received;
  ASSERT_TRUE(testrun::ReadUntil(out[0], received, 1000));
  ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(table.size() / 2)), 0);
  while (testrun::ReadMore(out[0], received)) {
  }
  close(out[0]);
  int waitStatus = 0;
  waitpid(child, &waitStatus, 0);
  EXPECT_EQ(testrun::ExitStatus(waitStatus), 1);
  // The row the cut went through may be named bad before.
  const std::string changed =
      "earthradius: standard input: the table changed while it was read (its size or "
      "modification time at the end differ from the start); its rows may be cut or mixed\r\n";
  const std::string errors = testrun::FileContents(err);
  ASSERT_GE(errors.size(), changed.size());
  EXPECT_EQ(errors.substr(errors.size() - changed.size()), changed);
  EXPECT_LT(received.size(), testrun::RunArguments({"--batch"}, table).output.size());
  unlink(path.c_str());
}

// From a pipe each row comes out once it is in, before the next is written: a live feed
// (`tail -f log | earthradius --batch`) shows its rows as they arrive, on one thread and
// on many, and the header before the first row.
TEST(BatchLimits, ALiveFeedShowsEachRowAsItArrives) {
  const std::vector<std::string> rows = {"7.2,39.5,39.1,43.0,2035,1.13", "125,4,110,9,2035,20",
                                         "7.2,x,39.1,43.0,2035,1.13"};
  for (const char *jobs : {"--jobs=1", "--jobs=4"}) {
    SCOPED_TRACE(jobs);
    int in[2], out[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(pipe(out), 0);
    pid_t child = fork();
    if (child == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[0]), close(in[1]), close(out[0]), close(out[1]);
      char *argv[] = {const_cast<char *>(EARTHRADIUS_EXE), const_cast<char *>("--batch"),
                      const_cast<char *>(jobs), nullptr};
      testrun::ExecProgram(EARTHRADIUS_EXE, argv);
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    signal(SIGPIPE, SIG_IGN);
    std::string received;
    ASSERT_TRUE(testrun::WriteAll(in[1],
                                  "azimuth1,altitude1,azimuth2,altitude2,distance,"
                                  "declination\n"));
    while (received.find('\n') == std::string::npos)
      ASSERT_TRUE(testrun::ReadMore(out[0], received, 10000)) << "no header";
    for (const std::string &row : rows) {
      ASSERT_TRUE(testrun::WriteAll(in[1], row + "\n"));
      while (received.find("\n" + row + ",") == std::string::npos || received.back() != '\n')
        ASSERT_TRUE(testrun::ReadMore(out[0], received, 10000)) << "no row " << row;
    }
    close(in[1]);
    while (testrun::ReadMore(out[0], received, 10000)) {
    }
    close(out[0]);
    int waitStatus = 0;
    waitpid(child, &waitStatus, 0);
    EXPECT_EQ(testrun::ExitStatus(waitStatus), 1);  // the third row is bad
    EXPECT_EQ(Lines(received).size(), 1 + rows.size());
  }
}

}  // namespace
