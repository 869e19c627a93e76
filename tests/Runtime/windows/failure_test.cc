// Failed console reads and writes on Windows: the program ends with exit status 1 and,
// where standard output still works, the pending output followed by the two-line error
// report. The standard handles are set up by hand: missing, open the wrong way, closed.
#include <gtest/gtest.h>

#include <windows.h>
#include <string>

#include "support/report.h"
#include "support/run.h"

namespace {

// A file of its own in the temporary folder, opened with the given access; removed when
// closed.
HANDLE TemporaryFile(DWORD access, const char *contents = "") {
  char folder[MAX_PATH], path[MAX_PATH];
  if (!GetTempPathA(MAX_PATH, folder) || !GetTempFileNameA(folder, "er", 0, path))
    std::abort();
  HANDLE file =
      CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE || !testrun::WriteAll(file, contents))
    std::abort();
  CloseHandle(file);
  file = CreateFileA(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                     OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    std::abort();
  return file;
}

// Runs program with input as its standard input (any handle value) and standard output
// into a pipe; the child's copy of input is made inheritable when it is a real handle.
testrun::Run RunWithInput(const std::string &program, HANDLE input) {
  testrun::Pipe out = testrun::MakePipe();
  HANDLE childOut = testrun::Inheritable(out.write);
  CloseHandle(out.write);
  HANDLE process = testrun::StartProcess(program, "", input, childOut);
  CloseHandle(childOut);
  std::string output = testrun::ReadAll(out.read);
  CloseHandle(out.read);
  return {output, testrun::WaitForExit(process), 0};
}

// Standard input missing, or open only for writing: 104.
TEST(ReadFailure, StandardInputNotReadableIs104) {
  testrun::Pipe pipe = testrun::MakePipe();
  HANDLE writeOnlyFile = TemporaryFile(GENERIC_WRITE, "\n\n\n\n\n\nn\n");
  struct Case {
    const char *name;
    HANDLE input;
  } cases[] = {
      {"none", nullptr},
      {"invalid", INVALID_HANDLE_VALUE},
      {"a pipe's writing end", testrun::Inheritable(pipe.write)},
      {"a file open for writing", testrun::Inheritable(writeOnlyFile)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ExpectReport(RunWithInput(EARTHRADIUS_EXE, c.input), "E/A-Fehler 104\\.");
  }
  for (const Case &c : cases)
    if (c.input && c.input != INVALID_HANDLE_VALUE)
      CloseHandle(c.input);
  CloseHandle(pipe.read);
  CloseHandle(pipe.write);
  CloseHandle(writeOnlyFile);
}

// The report names the file the program runs from, without its folder; redirected, the
// name is in the ANSI code page.
TEST(ReadFailure, ReportNamesTheExecutableFile) {
  wchar_t folder[MAX_PATH], path[MAX_PATH], program[MAX_PATH];
  ASSERT_GT(GetTempPathW(MAX_PATH, folder), 0u);
  ASSERT_NE(GetTempFileNameW(folder, L"er", 0, path), 0u);
  DeleteFileW(path);
  ASSERT_TRUE(CreateDirectoryW(path, nullptr));
  ASSERT_GT(MultiByteToWideChar(CP_UTF8, 0, EARTHRADIUS_EXE, -1, program, MAX_PATH), 0);
  std::wstring copy = std::wstring(path) + L"\\erd\u00E4.exe";
  ASSERT_TRUE(CopyFileW(program, copy.c_str(), TRUE));
  char name[MAX_PATH];
  int n = WideCharToMultiByte(CP_ACP, 0, copy.c_str(), -1, name, MAX_PATH, nullptr, nullptr);
  ASSERT_GT(n, 0);
  testrun::Run run = RunWithInput(name, nullptr);
  DeleteFileW(copy.c_str());
  RemoveDirectoryW(path);
  ExpectReport(run, "E/A-Fehler 104\\.", GetACP() == 1252 ? "erd\xE4\\.exe" : "erd.\\.exe");
}

// Where standard output fails, the report goes to it and is lost; the status still tells.
TEST(WriteFailure, EndsWithStatusOne) {
  testrun::Pipe gone = testrun::MakePipe();
  CloseHandle(gone.read);
  testrun::Pipe readingEnd = testrun::MakePipe();
  HANDLE readOnlyFile = TemporaryFile(GENERIC_READ);
  // A handle value nothing in the child has open: far beyond the few it inherits.
  HANDLE closed = reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(0x3FFC));
  struct Case {
    const char *name;
    HANDLE output;
    bool inputClosed;
  } cases[] = {
      {"none", nullptr, false},
      {"invalid", INVALID_HANDLE_VALUE, false},
      {"closed", closed, false},
      {"a pipe whose reader has gone", testrun::Inheritable(gone.write), false},
      {"the same with no standard input", testrun::Inheritable(gone.write), true},
      {"a pipe's reading end", testrun::Inheritable(readingEnd.read), false},
      {"a file open for reading", testrun::Inheritable(readOnlyFile), false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    testrun::Pipe in = testrun::MakePipe();
    HANDLE childIn = c.inputClosed ? nullptr : testrun::Inheritable(in.read);
    testrun::WriteAll(in.write, "\n\n\n\n\n\nn\n");
    CloseHandle(in.write);
    CloseHandle(in.read);
    HANDLE process = testrun::StartProcess(EARTHRADIUS_EXE, "", childIn, c.output);
    if (childIn)
      CloseHandle(childIn);
    EXPECT_EQ(testrun::WaitForExit(process), 1);
  }
  LARGE_INTEGER size = {};
  EXPECT_TRUE(GetFileSizeEx(readOnlyFile, &size));
  EXPECT_EQ(size.QuadPart, 0);
  for (const Case &c : cases)
    if (c.output && c.output != INVALID_HANDLE_VALUE && c.output != closed)
      CloseHandle(c.output);
  CloseHandle(gone.write);
  CloseHandle(readingEnd.read);
  CloseHandle(readingEnd.write);
  CloseHandle(readOnlyFile);
}

}  // namespace
