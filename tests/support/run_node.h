// Test helpers of the WebAssembly build, whose tests run under node: runs of the built
// program (earthradius.js) as node's child processes, and conversations with the console
// layer in this process through a host of the test's own (Runtime/wasm/host.js). The
// same names as the POSIX helpers where the tests share them; run.h builds what all
// platforms share on these. The JavaScript half is run_node.js.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "KernDos/kerndos.h"
#include "Runtime/console.h"

extern "C" {
std::size_t testrun_length(int which);
void testrun_take(int which, char *out);
void testrun_host_discard();
void testrun_host_serve(const char *bytes, std::size_t count);
void testrun_host_end();
int testrun_run(const char *program, const char *arguments, std::size_t argumentCount,
                const char *input, std::size_t count);
void testrun_close(int fd);
int testrun_write(int fd, const char *bytes, std::size_t count);
int testrun_read(int fd, int timeoutMs);
void testrun_start_piped(const char *program, int *input, int *output);
int testrun_finish(const char *folder);
}

namespace testrun {

using Handle = int;  // a descriptor of node's

// The executable file's name after the program's own, as the report names it: without
// the ".js" of the file node runs.
inline constexpr char kExecutableSuffix[] = "";

// The bytes the last call left, which: 0 or 1.
inline std::string Taken(int which) {
  std::string bytes(testrun_length(which), '\0');
  testrun_take(which, bytes.data());
  return bytes;
}

inline std::string FileBytes(const std::string &path) {
  std::FILE *file = std::fopen(path.c_str(), "rb");
  if (!file)
    return {};
  std::string bytes;
  char block[1 << 16];
  for (std::size_t n; (n = std::fread(block, 1, sizeof block, file)) > 0;)
    bytes.append(block, n);
  std::fclose(file);
  return bytes;
}

inline void Close(int fd) { testrun_close(fd); }

inline bool WriteAll(int fd, std::string_view bytes) {
  return testrun_write(fd, bytes.data(), bytes.size()) == 1;
}

// Reads what fd has within timeoutMs into received; false when nothing comes in that time
// or the other side closes first.
inline bool ReadMore(int fd, std::string &received, int timeoutMs = 20000) {
  if (testrun_read(fd, timeoutMs) <= 0)
    return false;
  received += Taken(0);
  return true;
}

inline std::string ReadAll(int fd) {
  std::string bytes;
  while (ReadMore(fd, bytes)) {
  }
  return bytes;
}

// Runs body with standard input holding input and standard output captured: in this
// process, as a WebAssembly run has no fork, through a host that serves the input and
// keeps the output, the line input started afresh. A failure the console layer records
// stays for the rest of the process, and a body that ends the run ends it: bodies here
// must do neither.
inline Conversation Converse(std::string_view input, const std::function<std::string()> &body) {
  testrun_host_discard();
  ConsoleWriteOutNow();  // whatever an earlier conversation left goes nowhere
  testrun_host_serve(input.data(), input.size());
  KernDosStart();
  std::string result = body();
  ConsoleWriteOut();
  int status = ConsoleError() ? 98 : 0;
  testrun_host_end();
  return {Taken(0), result, status};
}

// Runs the program under node with arguments, standard input holding input.
inline Streams RunArguments(const std::vector<std::string> &arguments, std::string_view input) {
  std::string packed;
  for (const std::string &argument : arguments)
    packed.append(argument).push_back('\0');
  int status =
      testrun_run(EARTHRADIUS_EXE, packed.data(), arguments.size(), input.data(), input.size());
  std::string output = Taken(0);
  return {output, Taken(1), status, 0};
}

// The built program with the arguments (blank-separated), standard input holding input.
inline Run RunProgram(const std::string &arguments, std::string_view input = {}) {
  std::vector<std::string> split;
  for (std::size_t at = 0; at < arguments.size();) {
    std::size_t end = arguments.find(' ', at);
    if (end == std::string::npos)
      end = arguments.size();
    if (end > at)
      split.push_back(arguments.substr(at, end - at));
    at = end + 1;
  }
  Streams run = RunArguments(split, input);
  return {run.output, run.status, run.signal};
}

struct Piped {
  int input = -1;      // the program's standard input, to write to
  int output = -1;     // its standard output, to read from
  std::string folder;  // its pipes' folder, where its exit status arrives
};

inline Piped StartPiped() {
  Piped program;
  testrun_start_piped(EARTHRADIUS_EXE, &program.input, &program.output);
  program.folder = Taken(0);
  return program;
}

// Closes what is left of the program's pipes and waits for it; its exit status.
inline int Finish(Piped &program) {
  Close(program.output);
  return testrun_finish(program.folder.c_str());
}

}  // namespace testrun
