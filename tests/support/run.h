// Test helpers: a conversation with the console layer in a child process, and runs of the
// built program with chosen standard streams. Both platforms give the tests they share
// FileBytes, RunProgram (the program with arguments, or on POSIX redirections, and its
// standard input), StartPiped, Drive and Finish; run_windows.h is Windows's side,
// run_node.h WebAssembly's under node.
// The runs' results are in streams.h; each side's Handle, Close, WriteAll, ReadAll and
// ReadMore carry ReadUntil and Drive, which come after them here, for both.
#pragma once

#include "support/streams.h"

#if defined(_WIN32)
#include "support/run_windows.h"
#elif defined(__EMSCRIPTEN__)
#include "support/run_node.h"
#else

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Runtime/console.h"

namespace testrun {

using Handle = int;  // a file descriptor

// The executable file's name after the program's own.
inline constexpr char kExecutableSuffix[] = "";

// The command that runs an executable of a cross build here (its emulator), with a blank
// after it; empty for a native build.
#if defined(EARTHRADIUS_EMULATOR)
inline constexpr char kEmulatorCommand[] = EARTHRADIUS_EMULATOR " ";
#else
inline constexpr char kEmulatorCommand[] = "";
#endif

// Under an emulator the process a test looks at from outside is the emulator: the system
// call it waits in is the build machine's, its address space holds the emulator's own
// reservations, and it starts only from a file's name.
#if defined(EARTHRADIUS_EMULATOR)
#define SKIP_UNDER_EMULATOR(why) GTEST_SKIP() << "under the emulator " why
#else
#define SKIP_UNDER_EMULATOR(why) static_cast<void>(0)
#endif

// execv(path, argv), the program inside its emulator where there is one.
inline void ExecProgram(const char *path, char *const argv[]) {
  std::vector<std::string> words;
  for (const char *p = kEmulatorCommand; *p;) {
    const char *end = p;
    while (*end && *end != ' ')
      ++end;
    if (end > p)
      words.emplace_back(p, end);
    p = *end ? end + 1 : end;
  }
  if (words.empty()) {
    execv(path, argv);
    return;
  }
  // The emulator sees the program's path; argv[0], a name of the caller's choice, is lost.
  std::vector<char *> all;
  for (std::string &word : words)
    all.push_back(word.data());
  all.push_back(const_cast<char *>(path));
  for (int i = 1; argv[i]; ++i)
    all.push_back(argv[i]);
  all.push_back(nullptr);
  execv(all[0], all.data());
}

inline void Close(int fd) { close(fd); }

inline bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// An anonymous file: regular-file semantics, so neither side ever blocks on it.
inline int MemoryFile(std::string_view bytes) {
  int fd = memfd_create("earthradius-test", 0);
  if (fd < 0)
    std::abort();
  if (!WriteAll(fd, bytes))
    std::abort();
  lseek(fd, 0, SEEK_SET);
  return fd;
}

inline std::string ReadAll(int fd) {
  std::string bytes;
  char block[1 << 16];
  for (;;) {
    ssize_t n = read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return bytes;
    bytes.append(block, static_cast<std::size_t>(n));
  }
}

inline std::string FileContents(int fd) {
  lseek(fd, 0, SEEK_SET);
  std::string bytes = ReadAll(fd);
  close(fd);
  return bytes;
}

inline std::string FileBytes(const std::string &path) {
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0)
    return {};
  std::string bytes = ReadAll(fd);
  close(fd);
  return bytes;
}

inline int ExitStatus(int waitStatus) {
  return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
}

// Runs body in a child whose standard input holds input and whose standard output is
// captured. The child starts by dropping console output it inherited from this process.
inline Conversation Converse(std::string_view input, const std::function<std::string()> &body) {
  int in = MemoryFile(input), out = MemoryFile(""), result = MemoryFile("");
  pid_t child = fork();
  if (child == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    ConsoleWriteOutNow();
    dup2(out, 1);
    dup2(in, 0);
    std::string r = body();
    ConsoleWriteOut();
    if (write(result, r.data(), r.size()) < 0)
      _exit(99);
    _exit(ConsoleError() ? 98 : 0);
  }
  int waitStatus = 0;
  waitpid(child, &waitStatus, 0);
  close(in);
  return {FileContents(out), FileContents(result), ExitStatus(waitStatus)};
}

// Runs the program under /bin/sh -c "exec PROGRAM REDIRECTIONS", standard input from
// input unless the redirections say otherwise, standard output captured unless they
// say otherwise.
inline Run RunProgram(const std::string &redirections, std::string_view input = {}) {
  int in = MemoryFile(input), out = MemoryFile("");
  std::string command =
      std::string("exec ") + kEmulatorCommand + "'" + EARTHRADIUS_EXE + "' " + redirections;
  pid_t child = fork();
  if (child == 0) {
    signal(SIGPIPE, SIG_DFL);
    dup2(in, 0);
    dup2(out, 1);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char *>(nullptr));
    _exit(127);
  }
  int waitStatus = 0;
  waitpid(child, &waitStatus, 0);
  close(in);
  return {FileContents(out), ExitStatus(waitStatus),
          WIFSIGNALED(waitStatus) ? WTERMSIG(waitStatus) : 0};
}

// execv's arguments: the program, then arguments; they point into arguments.
inline std::vector<char *> ProgramArgv(const std::vector<std::string> &arguments) {
  std::vector<char *> argv{const_cast<char *>(EARTHRADIUS_EXE)};
  for (const std::string &argument : arguments)
    argv.push_back(const_cast<char *>(argument.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// Runs the program with arguments, standard input from input, both output streams captured.
inline Streams RunArguments(const std::vector<std::string> &arguments, std::string_view input) {
  int in = MemoryFile(input), out = MemoryFile(""), err = MemoryFile("");
  std::vector<char *> argv = ProgramArgv(arguments);
  pid_t child = fork();
  if (child == 0) {
    signal(SIGPIPE, SIG_DFL);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    ExecProgram(EARTHRADIUS_EXE, argv.data());
    _exit(127);
  }
  int waitStatus = 0;
  waitpid(child, &waitStatus, 0);
  close(in);
  return {FileContents(out), FileContents(err), ExitStatus(waitStatus),
          WIFSIGNALED(waitStatus) ? WTERMSIG(waitStatus) : 0};
}

struct Piped {
  pid_t pid = -1;
  int input = -1;   // the program's standard input, to write to
  int output = -1;  // its standard output, to read from
};

// Starts the program with a pipe for each standard stream and the signals at their
// defaults, as a shell leaves them. ownJob gives it a process group of its own, as a shell
// starts a job: a stop from the terminal (SIGTSTP) is then honoured, since the kernel
// drops it for a process group without a parent outside it.
inline Piped StartPiped(bool ownJob = false) {
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0)
    return {};
  Piped program;
  program.pid = fork();
  if (program.pid == 0) {
    if (ownJob)
      setpgid(0, 0);
    signal(SIGPIPE, SIG_DFL);
    signal(SIGTSTP, SIG_DFL);
    dup2(in[0], 0);
    dup2(out[1], 1);
    close(in[0]), close(in[1]), close(out[0]), close(out[1]);
    char *argv[] = {const_cast<char *>(EARTHRADIUS_EXE), nullptr};
    ExecProgram(EARTHRADIUS_EXE, argv);
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  program.input = in[1];
  program.output = out[0];
  // A program that ends before it has read everything makes a write fail, not this process.
  signal(SIGPIPE, SIG_IGN);
  return program;
}

// Closes what is left of the program's pipes and waits for it; its exit status.
inline int Finish(Piped &program) {
  close(program.output);
  int waitStatus = 0;
  waitpid(program.pid, &waitStatus, 0);
  return ExitStatus(waitStatus);
}

// Reads what fd has within timeoutMs into received; false when nothing comes in that time
// or the other side closes first.
inline bool ReadMore(int fd, std::string &received, int timeoutMs = 20000) {
  for (;;) {
    pollfd ready = {fd, POLLIN, 0};
    int n = poll(&ready, 1, timeoutMs);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    char block[4096];
    ssize_t got = read(fd, block, sizeof block);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      return false;
    received.append(block, static_cast<std::size_t>(got));
    return true;
  }
}

// The number of the system call task is blocked in, or -1 while it runs.
inline long BlockedSyscall(pid_t pid, pid_t task) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/task/" + std::to_string(task) + "/syscall");
  long number = -1;
  if (!(file >> number))
    return -1;
  return number;
}

// Waits (at most 10 s) until task sits in system call number; false on time-out.
inline bool WaitInSyscall(pid_t pid, pid_t task, long number) {
  for (int i = 0; i < 10000; ++i) {
    if (BlockedSyscall(pid, task) == number)
      return true;
    usleep(1000);
  }
  return false;
}

// A copy of the built program under the given file name in a fresh folder; its path.
inline std::string CopyOfProgram(const std::string &name) {
  char folder[] = "/tmp/earthradius-test-XXXXXX";
  if (!mkdtemp(folder))
    std::abort();
  std::string path = std::string(folder) + "/" + name;
  int from = open(EARTHRADIUS_EXE, O_RDONLY);
  int to = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0755);
  if (from < 0 || to < 0)
    std::abort();
  if (!WriteAll(to, ReadAll(from)))
    std::abort();
  close(from);
  close(to);
  return path;
}

// Removes a copy and its folder.
inline void RemoveCopy(const std::string &path) {
  unlink(path.c_str());
  rmdir(path.substr(0, path.rfind('/')).c_str());
}

}  // namespace testrun

#endif

namespace testrun {

// The arguments of a NAME.args file: one a line, empty lines left out.
inline std::vector<std::string> ArgumentLines(std::string_view text) {
  std::vector<std::string> arguments;
  while (!text.empty()) {
    std::size_t end = std::min(text.find('\n'), text.size());
    if (end > 0)
      arguments.emplace_back(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return arguments;
}

// Reads until received holds at least size bytes; false when timeoutMs pass without new
// bytes or the other side closes first.
inline bool ReadUntil(Handle from, std::string &received, std::size_t size, int timeoutMs = 20000) {
  while (received.size() < size)
    if (!ReadMore(from, received, timeoutMs))
      return false;
  return true;
}

// Plays the answers of input to a running dialogue as a person would: each line only once
// its question (expected up to the question's default, " (" ... ") ") has been received.
// Closes toProgram at the end and reads what follows. False when a question did not come.
inline bool Drive(Handle toProgram, Handle fromProgram, std::string_view input,
                  std::string_view expected, std::string &received) {
  std::size_t asked = 0, answered = 0;
  bool inTime = true;
  // Every prompt ends in a blank, so "  (" opens a question's default and nothing else.
  while (inTime && (asked = expected.find("  (", asked)) != std::string::npos) {
    asked = expected.find(") ", asked) + 2;
    inTime = ReadUntil(fromProgram, received, asked) &&
             received.compare(0, std::string::npos, expected.substr(0, asked)) == 0;
    std::size_t lineEnd = input.find('\n', answered);
    if (!inTime || lineEnd == std::string::npos)
      break;
    inTime = WriteAll(toProgram, input.substr(answered, lineEnd + 1 - answered));
    answered = lineEnd + 1;
  }
  // The last answer ends the run without waiting for the end of the input.
  if (inTime)
    ReadUntil(fromProgram, received, expected.size());
  Close(toProgram);
  received += ReadAll(fromProgram);
  return inTime;
}

}  // namespace testrun
