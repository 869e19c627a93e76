// Signals at a prompt: a stop and a continue leave the dialogue where it was, and a
// handled signal that interrupts a blocked read or write makes the call be retried.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <csignal>
#include <cstring>
#include <string>
#include <thread>

#include "Runtime/console.h"
#include "support/run.h"

namespace {

const std::string kAzimuthPrompt = "   azimuth in deg =  ( 7.2) ";
const std::string kAltitudePrompt = "  altitude in deg =  (39.5) ";

struct Child {
  pid_t pid = -1;
  int input = -1;   // the program's standard input
  int output = -1;  // its standard output
  std::string seen;
};

Child Start() {
  testrun::Piped program = testrun::StartPiped(true);
  Child child;
  child.pid = program.pid;
  child.input = program.input;
  child.output = program.output;
  return child;
}

// Reads output until it ends with tail (true), or until the end or 10 s of silence.
bool ReadUntil(Child &child, const std::string &tail) {
  while (child.seen.size() < tail.size() ||
         child.seen.compare(child.seen.size() - tail.size(), tail.size(), tail) != 0)
    if (!testrun::ReadMore(child.output, child.seen, 10000))
      return false;
  return true;
}

bool Send(Child &child, const std::string &text) {
  return write(child.input, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

// waitpid with options, given up after 10 s; the status, or -1.
int WaitFor(pid_t pid, int options) {
  for (int i = 0; i < 10000; ++i) {
    int status = 0;
    pid_t got = waitpid(pid, &status, options | WNOHANG);
    if (got == pid)
      return status;
    if (got < 0)
      return -1;
    usleep(1000);
  }
  return -1;
}

int Finish(Child &child) {
  close(child.input);
  ReadUntil(child, "\x01never");  // drains to the end of the output
  close(child.output);
  int status = WaitFor(child.pid, 0);
  if (status == -1) {
    kill(child.pid, SIGKILL);
    waitpid(child.pid, nullptr, 0);
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Signals, StopAndContinueAtAPromptResumesTheDialogue) {
  SKIP_UNDER_EMULATOR("the system call seen waiting is the emulator's");
  for (int stop : {SIGTSTP, SIGSTOP}) {
    SCOPED_TRACE(strsignal(stop));
    Child child = Start();
    ASSERT_GT(child.pid, 0);
    ASSERT_TRUE(ReadUntil(child, kAzimuthPrompt)) << child.seen;
    // Stopped while it waits in read for the answer.
    EXPECT_TRUE(testrun::WaitInSyscall(child.pid, child.pid, SYS_read));
    ASSERT_EQ(kill(child.pid, stop), 0);
    int status = WaitFor(child.pid, WUNTRACED);
    EXPECT_TRUE(status != -1 && WIFSTOPPED(status));
    ASSERT_EQ(kill(child.pid, SIGCONT), 0);
    status = WaitFor(child.pid, WCONTINUED);
    EXPECT_TRUE(status != -1 && WIFCONTINUED(status));

    const std::size_t before = child.seen.size();
    ASSERT_TRUE(Send(child, "7,5\n"));
    ASSERT_TRUE(ReadUntil(child, kAltitudePrompt)) << child.seen;
    // The next question follows the answer at once: nothing asked again, no bell.
    EXPECT_EQ(child.seen.substr(before), kAltitudePrompt);

    ASSERT_TRUE(Send(child, "\n\n\n\n\nn\n"));
    EXPECT_EQ(Finish(child), 0);
    EXPECT_NE(child.seen.find(" Result: RE ="), std::string::npos);
    EXPECT_EQ(child.seen.find('\a'), std::string::npos);
  }
}

// A SIGFPE sent from outside while the program waits for an answer (in the C library's
// read) ends the run with the report, and the address of no code of the program's.
TEST(Signals, FaultSignalFromOutsideAtAPromptIsReportedWithoutAddress) {
  SKIP_UNDER_EMULATOR("the system call seen waiting is the emulator's");
  Child child = Start();
  ASSERT_GT(child.pid, 0);
  ASSERT_TRUE(ReadUntil(child, kAzimuthPrompt)) << child.seen;
  EXPECT_TRUE(testrun::WaitInSyscall(child.pid, child.pid, SYS_read));
  const std::size_t before = child.seen.size();
  ASSERT_EQ(kill(child.pid, SIGFPE), 0);
  EXPECT_EQ(Finish(child), 1);
  EXPECT_EQ(child.seen.substr(before),
            "Exception EExternalException in Modul earthradius bei 00000000.\n"
            "Externe Exception.\r\n");
}

std::atomic<int> handled;

void CountSignal(int) { handled.fetch_add(1); }

// Runs body in a child process (standard input and output are its own to redirect) and
// returns its exit status; the child is killed after 20 s.
int InChild(int (*body)()) {
  pid_t pid = fork();
  if (pid == 0) {
    alarm(20);
    _exit(body());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A handler without SA_RESTART: a blocked read or write returns EINTR.
void InstallInterruptingHandler() {
  struct sigaction action = {};
  action.sa_handler = CountSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  sigaction(SIGUSR1, &action, nullptr);
}

// Signals the main thread once it is blocked in syscall, then waits until the handler has
// run and the thread is blocked in the same call again: it was retried.
bool InterruptAndSeeRetry(long syscall) {
  const pid_t pid = getpid();
  if (!testrun::WaitInSyscall(pid, pid, syscall))
    return false;
  kill(pid, SIGUSR1);  // only the main thread leaves SIGUSR1 unblocked
  for (int i = 0; i < 10000 && handled.load() == 0; ++i)
    usleep(1000);
  return handled.load() == 1 && testrun::WaitInSyscall(pid, pid, syscall);
}

void BlockSignalInThisThread() {
  sigset_t usr1;
  sigemptyset(&usr1);
  sigaddset(&usr1, SIGUSR1);
  pthread_sigmask(SIG_BLOCK, &usr1, nullptr);
}

int ReadInterrupted() {
  int in[2];
  if (pipe(in) != 0 || dup2(in[0], 0) < 0)
    return 10;
  InstallInterruptingHandler();
  std::atomic<bool> retried{false};
  std::thread helper([&] {
    BlockSignalInThisThread();
    retried = InterruptAndSeeRetry(SYS_read);
    (void)!write(in[1], "7,5\n", 4);
  });
  char block[64];
  std::size_t n = ConsoleRead(block, sizeof block);
  helper.join();
  if (!retried)
    return 11;
  if (n != 4 || std::memcmp(block, "7,5\n", 4) != 0)
    return 12;
  return ConsoleError() == 0 ? 0 : 13;
}

int WriteInterrupted() {
  int out[2];
  if (pipe(out) != 0 || dup2(out[1], 1) < 0)
    return 20;
  // A second, non-blocking way into the pipe fills it; standard output stays blocking.
  int filler = open(("/proc/self/fd/" + std::to_string(out[1])).c_str(), O_WRONLY | O_NONBLOCK);
  if (filler < 0)
    return 21;
  std::size_t filled = 0;
  char zeros[4096] = {};
  // Whole blocks while they fit, then single bytes: not one byte of room is left.
  for (std::size_t piece : {sizeof zeros, std::size_t{1}})
    for (ssize_t n; (n = write(filler, zeros, piece)) > 0;)
      filled += static_cast<std::size_t>(n);
  InstallInterruptingHandler();
  const std::string text(100, 'x');
  std::string drained;
  std::atomic<bool> retried{false};
  std::thread helper([&] {
    BlockSignalInThisThread();
    retried = InterruptAndSeeRetry(SYS_write);
    char block[4096];
    while (drained.size() < filled + text.size()) {
      ssize_t n = read(out[0], block, sizeof block);
      if (n <= 0)
        break;
      drained.append(block, static_cast<std::size_t>(n));
    }
  });
  ConsoleWrite(text.data(), text.size());
  ConsoleWriteOut();
  helper.join();
  if (!retried)
    return 22;
  if (drained.size() != filled + text.size() || drained.substr(filled) != text)
    return 23;
  return ConsoleError() == 0 ? 0 : 24;
}

TEST(Signals, InterruptedReadIsRetried) {
  SKIP_UNDER_EMULATOR("the system call seen waiting is the emulator's");
  EXPECT_EQ(InChild(ReadInterrupted), 0);
}

TEST(Signals, InterruptedWriteIsRetried) {
  SKIP_UNDER_EMULATOR("the system call seen waiting is the emulator's");
  EXPECT_EQ(InChild(WriteInterrupted), 0);
}

}  // namespace
