// The results of the test runs, the same on both platforms.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace testrun {

struct Conversation {
  std::string output;  // what went to standard output
  std::string result;  // what the body returned
  int status;          // 0, or 98 when the console layer recorded a failure; on POSIX,
                       // where the body runs in a child, -1 after a signal
};

// A run of the program. Windows has no signals: there signal is always 0.
struct Run {
  std::string output;
  int status;  // exit status, or -1 after a signal
  int signal;  // the signal that ended it, or 0
};

struct Streams {
  std::string output;  // standard output
  std::string errors;  // standard error
  int status;          // exit status, or -1 after a signal
  int signal;          // the signal that ended it, or 0
};

}  // namespace testrun
