// The fuzz build's standard streams, files and end of run, in place of Runtime's console,
// batch streams, standard error, whole files and report with their platform halves.
//
// Standard input is a byte range handed over per run, delivered in blocks: all at once,
// or (pieces) in small blocks of changing size, so a line or a record may be split
// anywhere. The console and the batch mode's "-" read the same input, and the console and
// the batch mode's output go to the same standard output, as they share the descriptors
// in the program. Standard output, standard error and every file written whole are
// collected in memory; the output is never a terminal and shows the OEM letters. A batch
// file other than "-" does not exist (ENOENT), and a file written whole under "/dev/full"
// fails with ENOSPC; the system's reason for an error number n is "error n".
// EndRun throws RunEnded with the status, so the dialogue's stack unwinds and the target
// gets control back. An error report cannot happen here (no console operation fails, the
// fault net is not installed): ReportIoError and ReportFailure abort.
#pragma once

#include <cstddef>
#include <map>
#include <string>

struct RunEnded {
  int status;
};

// What a run wrote: standard output, standard error, and the files written whole, by
// name, each as last written.
struct MemoryWritten {
  std::string Output, Errors;
  std::map<std::string, std::string> Files;
};

// Starts a run: the input, and everything written emptied.
void MemoryConsoleStart(const char *input, std::size_t size, bool pieces);
const std::string &MemoryConsoleOutput();
const std::string &MemoryErrorOutput();
// Ends a run: what it wrote, moved out (the streams are left empty), so that the memory a
// run takes goes with its outcome and the fuzzer sees every run free what it allocates
// (else it runs the input again to look for a leak).
MemoryWritten MemoryConsoleTake();
