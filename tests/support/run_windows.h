// Test helpers on Windows: runs of the built program through pipes, started with
// CreateProcess. The same names as the POSIX helpers where the tests share them; run.h
// builds what both platforms share on these.
#pragma once

#include <io.h>
#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "KernDos/kerndos.h"
#include "Runtime/console.h"
#include "support/streams.h"

namespace testrun {

using Handle = HANDLE;

// The executable file's name after the program's own.
inline constexpr char kExecutableSuffix[] = ".exe";

inline void Close(HANDLE handle) { CloseHandle(handle); }

inline std::string FileBytes(const std::string &path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline bool WriteAll(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD piece = bytes.size() < (1u << 20) ? static_cast<DWORD>(bytes.size()) : (1u << 20);
    DWORD written = 0;
    if (!WriteFile(handle, bytes.data(), piece, &written, nullptr) || written == 0)
      return false;
    bytes.remove_prefix(written);
  }
  return true;
}

// Reads until the writer has closed the pipe.
inline std::string ReadAll(HANDLE handle) {
  std::string bytes;
  char block[1 << 16];
  DWORD n = 0;
  while (ReadFile(handle, block, sizeof block, &n, nullptr) && n > 0)
    bytes.append(block, n);
  return bytes;
}

// A file of its own in the temporary folder holding bytes, open for reading and writing
// at its start; removed when closed.
inline HANDLE MemoryFile(std::string_view bytes) {
  char folder[MAX_PATH], path[MAX_PATH];
  if (!GetTempPathA(MAX_PATH, folder) || !GetTempFileNameA(folder, "er", 0, path))
    std::abort();
  HANDLE file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE || !WriteAll(file, bytes))
    std::abort();
  SetFilePointer(file, 0, nullptr, FILE_BEGIN);
  return file;
}

inline std::string FileContents(HANDLE file) {
  SetFilePointer(file, 0, nullptr, FILE_BEGIN);
  std::string bytes = ReadAll(file);
  CloseHandle(file);
  return bytes;
}

// Runs body with standard input holding input and standard output captured: in this
// process, as Windows has no fork, with the standard handles swapped and the line input
// started afresh. The console layer takes its handles at every call, so it follows. A
// failure it records stays for the rest of the process, and a body that ends the run ends
// this process: bodies here must do neither.
inline Conversation Converse(std::string_view input, const std::function<std::string()> &body) {
  HANDLE in = MemoryFile(input), out = MemoryFile("");
  HANDLE savedIn = GetStdHandle(STD_INPUT_HANDLE), savedOut = GetStdHandle(STD_OUTPUT_HANDLE);
  HANDLE null = CreateFileA("NUL", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  SetStdHandle(STD_OUTPUT_HANDLE, null);
  ConsoleWriteOutNow();  // whatever an earlier conversation left goes nowhere
  SetStdHandle(STD_INPUT_HANDLE, in);
  SetStdHandle(STD_OUTPUT_HANDLE, out);
  KernDosStart();
  std::string result = body();
  ConsoleWriteOut();
  int status = ConsoleError() ? 98 : 0;
  SetStdHandle(STD_INPUT_HANDLE, savedIn);
  SetStdHandle(STD_OUTPUT_HANDLE, savedOut);
  CloseHandle(null);
  CloseHandle(in);
  return {FileContents(out), result, status};
}

// A pipe whose ends this process does not pass on, except the one given to a child.
struct Pipe {
  HANDLE read = nullptr, write = nullptr;
};

inline Pipe MakePipe() {
  Pipe pipe;
  if (!CreatePipe(&pipe.read, &pipe.write, nullptr, 1 << 16))
    std::abort();
  return pipe;
}

// A duplicate of handle that a child inherits.
inline HANDLE Inheritable(HANDLE handle) {
  HANDLE copy = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, TRUE,
                       DUPLICATE_SAME_ACCESS))
    std::abort();
  return copy;
}

// Starts program (with the arguments appended to its command line) on the given standard
// handles, which it inherits as they are (they need not be valid); standard error is this
// process's. The caller closes its copies.
inline HANDLE StartProcess(const std::string &program, const std::string &arguments, HANDLE input,
                           HANDLE output) {
  std::string command = "\"" + program + "\"" + (arguments.empty() ? "" : " " + arguments);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = output;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                      &startup, &process))
    std::abort();
  CloseHandle(process.hThread);
  return process.hProcess;
}

inline int WaitForExit(HANDLE process) {
  WaitForSingleObject(process, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(process, &status);
  CloseHandle(process);
  return static_cast<int>(status);
}

// Runs a program with input written into a pipe as its standard input, standard output
// read from a pipe.
inline Run RunExecutable(const std::string &program, const std::string &arguments,
                         std::string_view input) {
  Pipe in = MakePipe(), out = MakePipe();
  HANDLE childIn = Inheritable(in.read), childOut = Inheritable(out.write);
  CloseHandle(in.read);
  CloseHandle(out.write);
  HANDLE process = StartProcess(program, arguments, childIn, childOut);
  CloseHandle(childIn);
  CloseHandle(childOut);
  // The program may stop reading early: the writer then fails, which is no concern here.
  std::thread writer([&] {
    WriteAll(in.write, input);
    CloseHandle(in.write);
  });
  std::string output = ReadAll(out.read);
  CloseHandle(out.read);
  writer.join();
  return {output, WaitForExit(process), 0};
}

// The built program with arguments; standard input holds input, standard output is captured.
inline Run RunProgram(const std::string &arguments, std::string_view input = {}) {
  return RunExecutable(EARTHRADIUS_EXE, arguments, input);
}

// One argument as the C runtime's command-line parser reads it back: in quotes when it
// holds a blank or a quote, each quote and the backslashes before it escaped.
inline std::string QuotedArgument(const std::string &argument) {
  if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos)
    return argument;
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(2 * backslashes, '\\');
  return quoted + "\"";
}

// Runs the program with arguments, standard input from input, both output streams
// captured through pipes.
inline Streams RunArguments(const std::vector<std::string> &arguments, std::string_view input) {
  std::string command = "\"" EARTHRADIUS_EXE "\"";
  for (const std::string &argument : arguments)
    command += " " + QuotedArgument(argument);
  Pipe in = MakePipe(), out = MakePipe(), err = MakePipe();
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = Inheritable(in.read);
  startup.hStdOutput = Inheritable(out.write);
  startup.hStdError = Inheritable(err.write);
  CloseHandle(in.read);
  CloseHandle(out.write);
  CloseHandle(err.write);
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                      &startup, &process))
    std::abort();
  CloseHandle(process.hThread);
  CloseHandle(startup.hStdInput);
  CloseHandle(startup.hStdOutput);
  CloseHandle(startup.hStdError);
  std::thread writer([&] {
    WriteAll(in.write, input);
    CloseHandle(in.write);
  });
  std::string errors;
  std::thread errorReader([&] { errors = ReadAll(err.read); });
  std::string output = ReadAll(out.read);
  errorReader.join();
  writer.join();
  CloseHandle(out.read);
  CloseHandle(err.read);
  return {output, errors, WaitForExit(process.hProcess), 0};
}

struct Piped {
  HANDLE process = nullptr;
  HANDLE input = nullptr;   // the program's standard input, to write to
  HANDLE output = nullptr;  // its standard output, to read from
};

inline Piped StartPiped() {
  Pipe in = MakePipe(), out = MakePipe();
  HANDLE childIn = Inheritable(in.read), childOut = Inheritable(out.write);
  CloseHandle(in.read);
  CloseHandle(out.write);
  Piped program;
  program.process = StartProcess(EARTHRADIUS_EXE, "", childIn, childOut);
  CloseHandle(childIn);
  CloseHandle(childOut);
  program.input = in.write;
  program.output = out.read;
  return program;
}

// Reads what the pipe has within timeoutMs into received; false when nothing comes in
// that time or the other side closes first. Anonymous pipes have no timed read: they are
// looked into until bytes are there.
inline bool ReadMore(HANDLE handle, std::string &received, int timeoutMs = 20000) {
  for (int waited = 0;; waited += 2) {
    DWORD available = 0;
    if (!PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr))
      return false;
    if (available > 0) {
      char block[4096];
      DWORD n = 0;
      if (!ReadFile(handle, block, available < sizeof block ? available : sizeof block, &n,
                    nullptr))
        return false;
      received.append(block, n);
      return true;
    }
    if (waited >= timeoutMs)
      return false;
    Sleep(2);
  }
}

// Closes what is left of the program's pipes and waits for it; its exit status.
inline int Finish(Piped &program) {
  CloseHandle(program.output);
  return WaitForExit(program.process);
}

}  // namespace testrun
