/*
 * Ends a run by throwing, and aborts with a line on standard error where a failure would be
 * reported.
 */
#include "Runtime/report.h"

#include <cstdio>
#include <cstdlib>

#include "fuzz/memory_console.h"

void EndRun(int status) { throw RunEnded{status}; }

void ReportIoError(int errorNumber, const void *) {
  std::fprintf(stderr, "error report of a console failure %d\n", errorNumber);
  std::abort();
}

void ReportFailure(const char *kind, const char *message, const void *) {
  std::fprintf(stderr, "error report %s: %s\n", kind, message);
  std::abort();
}

void IoErrorMessage(int errorNumber, char text[32]) {
  // The longest number, -2147483648, gives 22 characters, well within the 32 of text.
  std::snprintf(text, 32, "E/A-Fehler %d", errorNumber);
}

// A report aborts wherever it would go.
void ReportToStandardError() {}
