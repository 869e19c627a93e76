// The built program in a child process on POSIX, for the tests of Runtime's streams,
// threads and reports: standard streams given as descriptors, resource limits set before
// the program starts, and the streams' kinds of input it is fed (tables, dialogues).
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/run.h"
#include "support/sanitizer.h"

namespace program {

struct Limit {
  int resource;  // RLIMIT_AS, RLIMIT_STACK ...
  rlim_t soft;   // the hard limit is raised to it where it is lower
};

// Starts the program with arguments, its standard streams the descriptors given, the
// limits set and the signals at their defaults; the child's pid. A limit that cannot be
// set makes the child end with status 126.
inline pid_t Start(const std::vector<std::string> &arguments, int in, int out, int err,
                   const std::vector<Limit> &limits = {}) {
  std::vector<char *> argv = testrun::ProgramArgv(arguments);
  pid_t child = fork();
  if (child == 0) {
    for (const Limit &limit : limits) {
      rlimit now;
      getrlimit(limit.resource, &now);
      now.rlim_cur = limit.soft;
      if (now.rlim_max < limit.soft)
        now.rlim_max = limit.soft;
      if (setrlimit(limit.resource, &now) != 0)
        _exit(126);
    }
    signal(SIGPIPE, SIG_DFL);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    testrun::ExecProgram(EARTHRADIUS_EXE, argv.data());
    _exit(127);
  }
  return child;
}

// Waits for the child; its exit status (-1 after a signal) and the signal.
inline void Wait(pid_t child, int &status, int &signal) {
  int waitStatus = 0;
  waitpid(child, &waitStatus, 0);
  status = testrun::ExitStatus(waitStatus);
  signal = WIFSIGNALED(waitStatus) ? WTERMSIG(waitStatus) : 0;
}

// The program with input from a file, both output streams captured.
inline testrun::Streams Run(const std::vector<std::string> &arguments, const std::string &input,
                            const std::vector<Limit> &limits = {}) {
  int in = testrun::MemoryFile(input), out = testrun::MemoryFile(""), err = testrun::MemoryFile("");
  pid_t child = Start(arguments, in, out, err, limits);
  testrun::Streams run;
  Wait(child, run.status, run.signal);
  close(in);
  run.output = testrun::FileContents(out);
  run.errors = testrun::FileContents(err);
  return run;
}

// A table of rows observation pairs; bad rows have a field that is no number.
inline std::string Table(int rows, bool bad) {
  std::string table = "azimuth1,altitude1,azimuth2,altitude2,distance,declination\n";
  for (int row = 0; row < rows; ++row)
    table += bad       ? "7.2,39.5,39.1,x,2035,1.13\n"
             : row % 2 ? "125,4,110,9,2035,20\n"
                       : "7.2,39.5,39.1,43.0,2035,1.13\n";
  return table;
}

// The answers of passes dialogue passes on the defaults, then "n" at the last question.
inline std::string Passes(int passes) {
  std::string input;
  for (int pass = 1; pass < passes; ++pass)
    input += "\n\n\n\n\n\n\n";
  return input + "\n\n\n\n\n\nn\n";
}

}  // namespace program
