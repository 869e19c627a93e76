// The program on a terminal. Where only standard output is the terminal, a
// pseudo-terminal set to raw mode (no echo, no LF to CR LF translation) gives back exactly
// the bytes the program wrote. Where standard input is the terminal too, the answers are
// typed into the line editor as keys, on a terminal left as a shell leaves it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Arith/extended.h"
#include "Runtime/console.h"
#include "support/armed.h"
#include "support/run.h"

namespace {

struct Case {
  const char *name;
  const char *locale;
  const char *authorLetter;  // the ä of the author line as the terminal must receive it
};

// Starts program, named name, on a fresh 24 x 80 pseudo-terminal of type xterm under
// locale, in raw mode unless cooked; standard input is the terminal, or the descriptor
// input (made close-on-exec by the caller). The terminal's master end goes to master.
pid_t StartOnTerminal(int &master, const char *program, const char *name, const char *locale,
                      int input = -1, bool cooked = false) {
  winsize size = {24, 80, 0, 0};
  pid_t child = forkpty(&master, nullptr, nullptr, &size);
  if (child == 0) {
    if (!cooked) {
      termios mode;
      tcgetattr(1, &mode);
      cfmakeraw(&mode);
      tcsetattr(1, TCSANOW, &mode);
    }
    if (input >= 0)
      dup2(input, 0);
    signal(SIGPIPE, SIG_DFL);
    setenv("LC_ALL", locale, 1);
    setenv("TERM", "xterm", 1);
    char *argv[] = {const_cast<char *>(name), nullptr};
    testrun::ExecProgram(program, argv);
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
  int answers[2];
  ASSERT_EQ(pipe2(answers, O_CLOEXEC), 0);
  int master;
  pid_t child =
      StartOnTerminal(master, EARTHRADIUS_EXE, EARTHRADIUS_EXE, GetParam().locale, answers[0]);
  ASSERT_GE(child, 0);
  close(answers[0]);
  std::string received;
  bool inTime = testrun::Drive(answers[1], master, input, expected, received);
  close(master);
  int waitStatus = 0;
  waitpid(child, &waitStatus, 0);
  EXPECT_TRUE(inTime) << "a question was not shown before its answer was needed";
  EXPECT_EQ(received, expected);
  EXPECT_EQ(testrun::ExitStatus(waitStatus), 0);
}

INSTANTIATE_TEST_SUITE_P(Locales, Terminal,
                         ::testing::Values(Case{"Utf8", "C.UTF-8", "\xC3\xA4"},
                                           Case{"Ascii", "C", "\x84"}),
                         [](const auto &info) { return std::string(info.param.name); });

// On a UTF-8 terminal the report's message is the program's own text and shows its letters
// in UTF-8, but the program's file name is shown as the file system holds it.
TEST(TerminalReport, ProgramNameKeepsItsBytes) {
  const std::string name = "erd\xC3\xA4";
  std::string path = testrun::CopyOfProgram(name);
  int folder = open("/", O_RDONLY | O_CLOEXEC);
  int master;
  pid_t child = StartOnTerminal(master, path.c_str(), name.c_str(), "C.UTF-8", folder);
  ASSERT_GE(child, 0);
  close(folder);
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

// Keys as an xterm sends them.
const std::string kLeft = "\x1b[D", kRight = "\x1b[C", kUp = "\x1b[A", kDown = "\x1b[B";
const std::string kHome = "\x1b[H", kEnd = "\x1b[F", kDelete = "\x1b[3~";
const std::string kBackspace = "\x7f", kEnter = "\r", kEndOfInput = "\x04";

const std::string kAzimuth1 = "   azimuth in deg =  ( 7.2) ";
const std::string kOnceMore = " once more (y/n) ? ";

// A question to wait for and the keys typed once it is shown.
struct Step {
  std::string question;
  std::string keys;
};

// A dialogue at a terminal that edits its answers: the program on a cooked terminal,
// standard input and output both the terminal.
struct Typed {
  std::string received;
  int status = -1;
  bool inTime = true;
};

// Reads from fd until received holds text at or after from; false when 20 s pass
// without it or the other side closes first. from moves past the text.
bool ReadUntilShown(int fd, std::string &received, std::size_t &from, const std::string &text) {
  for (;;) {
    std::size_t at = received.find(text, from);
    if (at != std::string::npos) {
      from = at + text.size();
      return true;
    }
    if (!testrun::ReadMore(fd, received))
      return false;
  }
}

// libedit may show the prompt before it takes the terminal into its own mode; keys typed
// before that would be echoed and edited by the terminal. True once canonical input is off.
bool WaitForEditor(int master, pid_t program) {
  for (int i = 0; i < 20000; ++i) {
    termios mode;
    if (tcgetattr(master, &mode) == 0 && !(mode.c_lflag & ICANON)) {
#if !defined(EARTHRADIUS_EMULATOR)
      // The editor sets the terminal up in more than one step, and a key typed before the
      // last may be flushed: it takes keys once it waits in read.
      return testrun::WaitInSyscall(program, program, SYS_read);
#else
      static_cast<void>(program);
      return true;
#endif
    }
    usleep(1000);
  }
  return false;
}

// Types each step's keys once its question has been shown. resizeAt, when not negative,
// names the step after which the window changes size, while a line is being edited.
Typed TypeAnswers(const std::vector<Step> &steps, int resizeAt = -1) {
  Typed run;
  int master;
  pid_t child = StartOnTerminal(master, EARTHRADIUS_EXE, EARTHRADIUS_EXE, "C.UTF-8", -1, true);
  if (child < 0)
    return run;
  std::size_t from = 0;
  for (std::size_t i = 0; run.inTime && i < steps.size(); ++i) {
    run.inTime = ReadUntilShown(master, run.received, from, steps[i].question) &&
                 WaitForEditor(master, child) && testrun::WriteAll(master, steps[i].keys);
    if (static_cast<int>(i) == resizeAt) {
      winsize size = {30, 100, 0, 0};
      ioctl(master, TIOCSWINSZ, &size);
    }
  }
  if (!run.inTime)
    kill(child, SIGKILL);
  run.received += testrun::ReadAll(master);
  close(master);
  int waitStatus = 0;
  waitpid(child, &waitStatus, 0);
  run.status = testrun::ExitStatus(waitStatus);
  return run;
}

// The result lines of a transcript, in order.
std::vector<std::string> ResultLines(const std::string &output) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; (at = output.find(" Result: RE =", at)) != std::string::npos;) {
    std::size_t end = output.find('\r', at);
    lines.push_back(output.substr(at, end - at));
    at = end;
  }
  return lines;
}

// Cursor movements, deletions and a recalled answer make the lines "7,250" and "39,250":
// the dialogue must take them as typed (the same results as those lines through a pipe),
// offer them as typed as the next pass's defaults, and run with the x87 traps armed
// through all of the editor's work, a change of the window's size among it.
TEST(LineEditing, EditedAndRecalledAnswersAreTakenAsTyped) {
  const std::vector<Step> steps = {
      {kAzimuth1, "x7,3"},
      {"x7,3", kHome + kDelete + kEnd + kBackspace + "5" + kLeft + "2" + kRight + "0" + kEnter},
      {"  altitude in deg =  (39.5) ", kUp + kDown + kUp + kHome + kDelete + "39" + kEnter},
      {"   azimuth in deg =  (39.1) ", kEnter},
      {"  altitude in deg =  (43.0) ", kEnter},
      {" distance between the sites in km =  (2035) ", kEnter},
      {" declination of the sun in deg =  (1.13) ", kEnter},
      {kOnceMore + " (y) ", "y" + kEnter},
      {"   azimuth in deg =  (7,250) ", kEnter},
      {"  altitude in deg =  (39,250) ", kEnter},
      {"   azimuth in deg =  (39.1) ", kEnter},
      {"  altitude in deg =  (43.0) ", kEnter},
      {" distance between the sites in km =  (2035) ", kEnter},
      {" declination of the sun in deg =  (1.13) ", kEnter},
      {kOnceMore + " (y) ", "n" + kEnter},
  };
  Typed typed = TypeAnswers(steps, 0);
  EXPECT_TRUE(typed.inTime) << "a question or default did not come as expected:\n"
                            << typed.received;
  EXPECT_EQ(typed.status, 0) << typed.received;
  EXPECT_EQ(typed.received.find("Exception"), std::string::npos) << typed.received;
  EXPECT_NE(typed.received.find("Universit\xC3\xA4t"), std::string::npos);

  testrun::Run piped = testrun::RunProgram("", "7,250\n39,250\n\n\n\n\ny\n\n\n\n\n\n\nn\n");
  std::vector<std::string> results = ResultLines(piped.output);
  ASSERT_EQ(results.size(), 2u) << piped.output;
  EXPECT_NE(results[0], " Result: RE = 6385.4 km");
  EXPECT_EQ(ResultLines(typed.received), results);
}

// The editor's own work, in this process with the x87 faults armed as in the program: a
// trap would end the child with SIGFPE, and a library call that reset the control word
// would leave the program's later faults unreported.
TEST(LineEditing, ArmedTrapsSurviveTheEditor) {
  int result = testrun::MemoryFile("");
  int master;
  winsize size = {24, 80, 0, 0};
  pid_t child = forkpty(&master, nullptr, nullptr, &size);
  if (child == 0) {
    setenv("TERM", "xterm", 1);
    ExtendedArmFaults();
    if (!ConsoleIsTerminal())
      _exit(3);
    ConsoleWrite(kAzimuth1.data(), kAzimuth1.size());
    ConsoleFlush();
    char block[64];
    std::size_t n = ConsoleRead(block, sizeof block);
    std::uint16_t word = ArmedAsTheProgramArms() ? 1 : 0;
    if (write(result, &word, sizeof word) != sizeof word ||
        write(result, block, n) != static_cast<ssize_t>(n))
      _exit(4);
    _exit(ConsoleError() ? 5 : 0);
  }
  ASSERT_GE(child, 0);
  std::string received;
  std::size_t from = 0;
  bool inTime = ReadUntilShown(master, received, from, kAzimuth1) && WaitForEditor(master, child) &&
                testrun::WriteAll(master, "1,5" + kLeft + "2" + kEnter);
  if (!inTime)
    kill(child, SIGKILL);
  int waitStatus = 0;
  waitpid(child, &waitStatus, 0);
  close(master);
  EXPECT_TRUE(inTime) << received;
  ASSERT_EQ(testrun::ExitStatus(waitStatus), 0) << "3: the console was started before the fork";
  std::string bytes = testrun::FileContents(result);
  ASSERT_GE(bytes.size(), 2u);
  std::uint16_t word;
  std::memcpy(&word, bytes.data(), sizeof word);
  EXPECT_EQ(word, 1) << "the faults are no longer armed";
  EXPECT_EQ(bytes.substr(2), "1,25\n");
}

struct EndCase {
  const char *name;
  std::vector<Step> steps;
  int status;
  std::string ending;  // the last bytes received; the terminal shows an LF as CR LF
};

class EndOfInput : public ::testing::TestWithParam<EndCase> {};

// Ctrl+D at a question ends the input as the end of a file does: the pass goes on with the
// defaults; and the run ends with one line end, so that the shell's prompt starts on its
// own line.
TEST_P(EndOfInput, EndsTheRunOnALineEnd) {
  Typed typed = TypeAnswers(GetParam().steps);
  EXPECT_TRUE(typed.inTime) << typed.received;
  EXPECT_EQ(typed.status, GetParam().status) << typed.received;
  const std::string &ending = GetParam().ending;
  ASSERT_GE(typed.received.size(), ending.size()) << typed.received;
  EXPECT_EQ(typed.received.substr(typed.received.size() - ending.size()), ending) << typed.received;
}

INSTANTIATE_TEST_SUITE_P(AtAQuestion, EndOfInput,
                         ::testing::Values(EndCase{"Defaults",
                                                   {{kAzimuth1, kEndOfInput}},
                                                   0,
                                                   "\r\r\n=======================\r\r\n\r\r\n" +
                                                       kOnceMore + " (y) \r\r\n"},
                                           EndCase{"RejectedNumber",
                                                   {{kAzimuth1, "x" + kEnter},
                                                    {"\a   azimuth in deg =  (x) ", kEndOfInput}},
                                                   1,
                                                   "(x) \a\r\r\n"}),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
