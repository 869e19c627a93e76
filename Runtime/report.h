// The end of a run: the normal exit, and the two-line error report of a failure.
//
// The report goes directly to standard output, after the pending console output:
//   "Exception " KIND " in Modul " PROGRAM " bei " ADDRESS "." LF MESSAGE "." CR LF
// PROGRAM is the file name of the running executable, ADDRESS the code address where the
// failure was detected, counted from the start of the loaded image, as 8 upper-case
// hexadecimal digits; 00000000 when it lies outside the executable's code. MESSAGE is code page 1252; on a UTF-8 terminal its letters are
// written in UTF-8 (PROGRAM, a name of the file system, keeps its bytes). The exit status
// is 1. ReportFailure and IoErrorMessage are async-signal-safe (the fault trap calls
// them); EndRun runs the end-of-run steps.
// After ReportToStandardError (the batch mode, whose standard output holds a table), a
// failure is one line on standard error instead, and standard output gets nothing more:
//   "earthradius: Exception " KIND " in Modul " PROGRAM " bei " ADDRESS ": " MESSAGE "." CR LF
// with MESSAGE's letters in UTF-8 on POSIX, and on Windows the bytes of the report
// redirected to a file.
#pragma once

#include <cstdint>

// Ends the run normally: pending output is written out; the status becomes 1 if that fails.
[[noreturn]] void EndRun(int status);

// From here on a failure is reported on standard error. Called once, before any thread starts.
void ReportToStandardError();

// A failed console read or write with its error number; address is the caller's.
[[noreturn]] void ReportIoError(int errorNumber, const void *address);

// A failure of kind (e.g. "EInvalidOp") with its message, detected at address.
[[noreturn]] void ReportFailure(const char *kind, const char *message, const void *address);

// The message of an error number: the worded ones, or "E/A-Fehler N".
// Writes at most 31 bytes and a NUL into text.
void IoErrorMessage(int errorNumber, char text[32]);
