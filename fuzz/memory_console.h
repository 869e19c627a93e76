// The fuzz build's console streams and end of run, in place of Runtime/console.cc and
// Runtime/report.cc with their platform halves.
//
// Standard input is a byte range handed over per run, delivered in blocks: all at once,
// or (pieces) in small blocks of changing size, so a line may be split anywhere. Output
// is collected whole in memory; it is never a terminal and shows the OEM letters.
// EndRun throws RunEnded with the status, so the dialogue's stack unwinds and the target
// gets control back. An error report cannot happen here (no console operation fails, the
// fault net is not installed): ReportIoError and ReportFailure abort.
#pragma once

#include <cstddef>
#include <string>

struct RunEnded {
  int status;
};

void MemoryConsoleStart(const char *input, std::size_t size, bool pieces);
const std::string &MemoryConsoleOutput();
