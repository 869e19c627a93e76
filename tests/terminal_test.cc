// The program on a terminal: a pseudo-terminal set to raw mode (no echo, no LF to CR LF
// translation), so the bytes read back are exactly the bytes the program wrote.
#include <gtest/gtest.h>

#include <fcntl.h>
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

// Starts program, named name, on a fresh pseudo-terminal in raw mode under locale;
// standard input is the terminal, or the file input. The terminal's master end goes to
// master.
pid_t StartOnTerminal(int &master, const char *program, const char *name, const char *locale,
                      const char *input = nullptr) {
  pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
  if (child == 0) {
    termios mode;
    tcgetattr(1, &mode);
    cfmakeraw(&mode);
    tcsetattr(1, TCSANOW, &mode);
    if (input)
      dup2(open(input, O_RDONLY), 0);
    signal(SIGPIPE, SIG_DFL);
    setenv("LC_ALL", locale, 1);
    execl(program, name, static_cast<char *>(nullptr));
    _exit(127);
  }
  return child;
}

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
  pid_t child = StartOnTerminal(master, EARTHRADIUS_EXE, EARTHRADIUS_EXE, GetParam().locale);
  ASSERT_GE(child, 0);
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

// On a UTF-8 terminal the report's message is the program's own text and shows its letters
// in UTF-8, but the program's file name is shown as the file system holds it.
TEST(TerminalReport, ProgramNameKeepsItsBytes) {
  const std::string name = "erd\xC3\xA4";
  std::string path = testrun::CopyOfProgram(name);
  int master;
  pid_t child = StartOnTerminal(master, path.c_str(), name.c_str(), "C.UTF-8", "/");
  ASSERT_GE(child, 0);
  std::string received = testrun::ReadAll(master);
  int waitStatus = 0;
  waitpid(child, &waitStatus, 0);
  close(master);
  testrun::RemoveCopy(path);
  EXPECT_NE(received.find("Universit\xC3\xA4t"), std::string::npos) << received;
  EXPECT_NE(received.find("Exception EInOutError in Modul " + name + " bei "), std::string::npos)
      << received;
  const std::string message = ".\nE/A-Fehler 21.\r\n";
  ASSERT_GE(received.size(), message.size());
  EXPECT_EQ(received.substr(received.size() - message.size()), message);
  EXPECT_EQ(testrun::ExitStatus(waitStatus), 1);
}

}  // namespace
