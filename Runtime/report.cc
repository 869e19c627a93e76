/*
 * Composes the report of a failed run and ends runs. ReportFailure picks the form from
 * toStandardError and passes it to WriteReport, which calls back into ReportBytes to join head,
 * program name and tail into one block. ReportIoError first turns an error number into words.
 * ReportToStandardError has to run before a failure for that failure to take the one-line form.
 */
#include "Runtime/report.h"

#include "Runtime/report_system.h"

#include <cstdlib>

#include "Runtime/console.h"
#include "Runtime/console_system.h"

namespace {

// Set once at the start of a run that reports on standard error, before any thread starts.
bool toStandardError;

// Leaves out the NUL and returns the index after the last byte, so calls chain; out must have the
// room.
std::size_t Append(char *out, std::size_t at, const char *text) {
  while (*text)
    out[at++] = *text++;
  return at;
}

}  // namespace

std::size_t ReportHead(char out[kReportPiece], const char *kind, ReportForm form) {
  std::size_t n =
      Append(out, 0, form == ReportForm::ErrorLine ? "earthradius: Exception " : "Exception ");
  n = Append(out, n, kind);
  return Append(out, n, " in Modul ");
}

std::size_t ReportTail(char out[kReportPiece], std::uint32_t offset, const char *message,
                       ReportForm form, std::size_t &messageAt) {
  std::size_t n = Append(out, 0, " bei ");
  // Highest four bits first, leading zeros kept: 0x1A2B gives 00001A2B.
  for (int shift = 28; shift >= 0; shift -= 4)
    out[n++] = "0123456789ABCDEF"[(offset >> shift) & 0xF];
  n = Append(out, n, form == ReportForm::ErrorLine ? ": " : ".\n");
  messageAt = n;
  n = Append(out, n, message);
  // An empty message gets no full stop, and one that already ends in a full stop gets no second.
  if (n > messageAt && out[n - 1] != '.')
    out[n++] = '.';
  return Append(out, n, "\r\n");
}

void IoErrorMessage(int errorNumber, char text[32]) {
  std::size_t n;
  if (const char *worded = IoErrorWords(errorNumber)) {
    n = Append(text, 0, worded);
  } else {
    n = Append(text, 0, "E/A-Fehler ");
    char digits[12];
    int count = 0;
    // Negated as unsigned, since -INT_MIN would overflow an int.
    unsigned value = errorNumber < 0 ? 0u - static_cast<unsigned>(errorNumber)
                                     : static_cast<unsigned>(errorNumber);
    do {
      digits[count++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value);
    if (errorNumber < 0)
      text[n++] = '-';
    while (count)
      text[n++] = digits[--count];
  }
  text[n] = '\0';
}

void ReportToStandardError() { toStandardError = true; }

void ReportIoError(int errorNumber, const void *address) {
  char message[32];
  IoErrorMessage(errorNumber, message);
  ReportFailure("EInOutError", message, address);
}

void ReportFailure(const char *kind, const char *message, const void *address) {
  WriteReport(kind, message, address,
              toStandardError ? ReportForm::ErrorLine : ReportForm::Console);
}

std::size_t ReportBytes(char out[kReportBytes], const char *kind, ReportForm form, const char *name,
                        std::uint32_t offset, const char *message) {
  std::size_t n = ReportHead(out, kind, form);
  for (std::size_t i = 0; name[i] && i < 255; ++i)
    out[n++] = name[i];
  std::size_t messageAt;
  char tail[kReportPiece];
  std::size_t t = ReportTail(tail, offset, message, form, messageAt);
  for (std::size_t i = 0; i < messageAt; ++i)
    out[n++] = tail[i];
  // Only the bytes from messageAt on are converted; the program name is copied as it is.
  if (form == ReportForm::ErrorLine || ConsoleLettersShown() == ConsoleLetters::Utf8) {
    n += Utf8FromAnsi(tail + messageAt, t - messageAt, out + n);
  } else {
    for (std::size_t i = messageAt; i < t; ++i)
      out[n++] = tail[i];
  }
  return n;
}

void EndRun(int status) {
  // On POSIX this may still write a line end, so it precedes the flush; the error is asked for
  // last, and a failure then replaces status with the report's own exit.
  SystemConsoleEnd();
  ConsoleWriteOut();
  if (int error = ConsoleError())
    ReportIoError(error, __builtin_return_address(0));
  std::exit(status);
}
