// The program on a terminal: a pseudo-terminal set to raw mode (no echo, no LF to CR LF
// translation), so the bytes read back are exactly the bytes the program wrote.
#include <gtest/gtest.h>

#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>

#include "tests/run.h"

namespace {

struct Case {
  const char *name;
  const char *locale;
  const char *authorLetter;  // the ä of the author line as the terminal must receive it
};

class Terminal : public ::testing::TestWithParam<Case> {};

TEST_P(Terminal, QuestionsFlushedAndLettersInTheTerminalsCharset) {
  std::string base = std::string(TRANSCRIPT_DIR) + "/defaults_n";
  std::string input = testrun::FileBytes(base + ".in");
  std::string expected = testrun::FileBytes(base + ".out");
  std::size_t oem = expected.find("Universit\x84t");
  ASSERT_NE(oem, std::string::npos);
  expected.replace(oem + 9, 1, GetParam().authorLetter);

  signal(SIGPIPE, SIG_IGN);
  int master;
  pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
  ASSERT_GE(child, 0);
  if (child == 0) {
    termios mode;
    tcgetattr(0, &mode);
    cfmakeraw(&mode);
    tcsetattr(0, TCSANOW, &mode);
    signal(SIGPIPE, SIG_DFL);
    setenv("LC_ALL", GetParam().locale, 1);
    execl(EARTHRADIUS_EXE, EARTHRADIUS_EXE, static_cast<char *>(nullptr));
    _exit(127);
  }
  std::string received;
  // Drive closes its writing end; here both ends are the master, so keep one for reading.
  int reading = dup(master);
  bool inTime = testrun::Drive(master, reading, input, expected, received);
  close(reading);
  int waitStatus = 0;
  waitpid(child, &waitStatus, 0);
  EXPECT_TRUE(inTime) << "a question was not shown before its answer was needed";
  EXPECT_EQ(received, expected);
  EXPECT_EQ(testrun::ExitStatus(waitStatus), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, Terminal,
    ::testing::Values(Case{"Utf8", "C.UTF-8", "\xC3\xA4"}, Case{"Ascii", "C", "\x84"}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
