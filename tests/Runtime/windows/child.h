// Cases that tests run in a child process: the test executable started again with
// --child=NAME (tests/Runtime/windows/main.cc), the Windows stand-in for fork. The child is the
// same image, so its parent can look at the code a child reports.
//   fault:NAME  RuntimeStart, kBuffered written to the console buffer, then the fault of
//     the case NAME of kFaultCases (tests/fault_cases.h); exit status 99 if the run goes on.
//   memory  the same, then an allocation that cannot be had.
//   armed  RuntimeStart, then ArmedOnlyForTheThreeFaults and its exit status.
//   codepage:N  sets the console's input and output code page to N, then runs the built
//     program on this console and ends with its exit status.
#pragma once

#include <windows.h>
#include <string>

// Runs the case; 2 for an unknown name.
int RunChild(const std::string &name);

// Starts the case on the given standard handles, as testrun::StartProcess does.
HANDLE StartChild(const std::string &name, HANDLE input, HANDLE output);
