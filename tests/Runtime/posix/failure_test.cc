// Failed console reads and writes: the program ends with exit status 1 and, where standard
// output still works, the pending output followed by the two-line error report.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <regex>

#include "support/report.h"
#include "support/run.h"
#include "support/sanitizer.h"

namespace {

TEST(ReadFailure, ClosedStandardInputIs104) {
  ExpectReport(testrun::RunProgram("<&-"), "E/A-Fehler 104\\.");
}

TEST(ReadFailure, DirectoryAsStandardInputIsEisdir) {
  ExpectReport(testrun::RunProgram("</"), "E/A-Fehler 21\\.");
}

TEST(ReadFailure, WriteOnlyStandardInputIs104) {
  ExpectReport(testrun::RunProgram("0>/dev/null"), "E/A-Fehler 104\\.");
}

// The report names the file the program runs from, without its folder, its bytes as they
// are stored, and without the mark the system adds to an executable removed while it runs.
TEST(ReadFailure, ReportNamesTheExecutableFile) {
  struct Case {
    const char *name;
    bool removed;  // started from an open descriptor after the file was removed
  } cases[] = {{"erd\xC3\xA4", false}, {"earthradius", true}};
  for (const Case &c : cases) {
#if defined(EARTHRADIUS_EMULATOR)
    if (c.removed)
      continue;  // the emulator starts a program from its file's name only
#endif
    std::string path = testrun::CopyOfProgram(c.name);
    int out = testrun::MemoryFile("");
    pid_t child = fork();
    if (child == 0) {
      int directory = open("/", O_RDONLY);
      dup2(directory, 0);
      dup2(out, 1);
      char *argv[] = {const_cast<char *>(c.name), nullptr};
      if (c.removed) {
        int program = open(path.c_str(), O_RDONLY);
        unlink(path.c_str());
        fexecve(program, argv, environ);
      } else {
        testrun::ExecProgram(path.c_str(), argv);
      }
      _exit(127);
    }
    int waitStatus = 0;
    waitpid(child, &waitStatus, 0);
    testrun::RemoveCopy(path);
    SCOPED_TRACE(c.name);
    ExpectReport({testrun::FileContents(out), testrun::ExitStatus(waitStatus), 0},
                 "E/A-Fehler 21\\.", c.name);
  }
}

// Standard output a pipe that whoever made it set to non-blocking, and full: the pending
// output and the report wait for room, as buffered output does, and arrive whole once the
// reader drains the pipe.
TEST(ReadFailure, ReportWaitsForRoomInANonBlockingPipe) {
  SKIP_UNDER_EMULATOR("the system call seen waiting is the emulator's");
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  ASSERT_EQ(fcntl(ends[1], F_SETFL, O_NONBLOCK), 0);
  std::string filled;
  char block[4096];
  std::memset(block, '#', sizeof block);
  // Whole blocks while they fit, then single bytes: not one byte of room is left.
  for (std::size_t piece : {sizeof block, std::size_t{1}})
    for (ssize_t n; (n = write(ends[1], block, piece)) > 0;)
      filled.append(block, static_cast<std::size_t>(n));
  int directory = open("/", O_RDONLY);  // the first read fails with EISDIR
  pid_t child = fork();
  if (child == 0) {
    dup2(directory, 0);
    dup2(ends[1], 1);
    close(ends[0]);
    char *argv[] = {const_cast<char *>(EARTHRADIUS_EXE), nullptr};
    testrun::ExecProgram(EARTHRADIUS_EXE, argv);
    _exit(127);
  }
  close(ends[1]);
  close(directory);
  // Drained only once the program waits for room, or has ended without waiting.
  bool waiting = false, ended = false;
  int waitStatus = 0;
  for (int i = 0; i < 10000 && !waiting && !ended; ++i) {
    long call = testrun::BlockedSyscall(child, child);
    waiting = call == SYS_ppoll;
#if defined(SYS_poll)
    waiting = waiting || call == SYS_poll;
#endif
    ended = !waiting && waitpid(child, &waitStatus, WNOHANG) == child;
    usleep(1000);
  }
  EXPECT_TRUE(waiting);
  std::string output = testrun::ReadAll(ends[0]);
  close(ends[0]);
  if (!ended)
    waitpid(child, &waitStatus, 0);
  ASSERT_EQ(output.substr(0, filled.size()), filled);
  ExpectReport({output.substr(filled.size()), testrun::ExitStatus(waitStatus), 0},
               "E/A-Fehler 21\\.");
}

// The report goes to the output that failed and is lost; the status still tells. SIGPIPE
// is ignored, so a reader that has gone makes the write fail (EPIPE) instead of killing.
TEST(WriteFailure, EndsWithStatusOneAndNoSignal) {
  struct Case {
    const char *redirections;  // PIPE stands for a pipe whose reader has gone
    const char *input;
  } cases[] = {
      {">/dev/full", "\n\n\n\n\n\nn\n"},
      {">&-", "\n\n\n\n\n\nn\n"},
      {"1</dev/null", "\n\n\n\n\n\nn\n"},
      {">&PIPE", "\n\n\n\n\n\nn\n"},
      {"<&- >&PIPE", ""},  // the read fails too, with the output already gone
  };
  for (const Case &c : cases) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);
    std::string redirections = c.redirections;
    if (std::size_t at = redirections.find("PIPE"); at != std::string::npos)
      redirections.replace(at, 4, std::to_string(ends[1]));
    testrun::Run run = testrun::RunProgram(redirections, c.input);
    close(ends[1]);
    EXPECT_EQ(run.signal, 0) << c.redirections;
    EXPECT_EQ(run.status, 1) << c.redirections;
  }
}

// An answer longer than the memory the program may have ends the run with a report, not
// an abort: the pending output, then EOutOfMemory, exit status 1.
TEST(MemoryFailure, AnswerBeyondTheMemoryLimit) {
  SKIP_UNDER_EMULATOR("the limit is the emulator's, which reserves more");
#if EARTHRADIUS_SANITIZER_ALLOCATOR
  GTEST_SKIP() << "the sanitizer's allocator needs more address space than the limit leaves";
#else
  std::string line(96 << 20, '7');
  line += '\n';
  int in = testrun::MemoryFile(line), out = testrun::MemoryFile("");
  pid_t child = fork();
  if (child == 0) {
    rlimit limit = {64 << 20, 64 << 20};
    setrlimit(RLIMIT_AS, &limit);
    dup2(in, 0);
    dup2(out, 1);
    char *argv[] = {const_cast<char *>(EARTHRADIUS_EXE), nullptr};
    testrun::ExecProgram(EARTHRADIUS_EXE, argv);
    _exit(127);
  }
  int waitStatus = 0;
  waitpid(child, &waitStatus, 0);
  close(in);
  std::string output = testrun::FileContents(out);
  EXPECT_TRUE(WIFEXITED(waitStatus)) << "ended by signal " << WTERMSIG(waitStatus);
  EXPECT_EQ(testrun::ExitStatus(waitStatus), 1);
  EXPECT_EQ(output.substr(0, UpToFirstQuestion().size()), UpToFirstQuestion());
  EXPECT_TRUE(std::regex_search(
      output, std::regex("Exception EOutOfMemory in Modul earthradius bei [0-9A-F]{8}\\.\n"
                         "Zu wenig Arbeitsspeicher\\.\r\n$")))
      << output.substr(output.size() > 200 ? output.size() - 200 : 0);
#endif
}

}  // namespace
