// The report's platform side (posix/report.cc, windows/report.cc), which finds the
// program's name and the code offset, writes the pieces and ends the process; and the
// report's text, the same on every platform (report.cc).
//
// The report is Head, the program's name, Tail: Head is "Exception " KIND " in Modul ",
// Tail " bei " OFFSET "." LF MESSAGE "." CR LF, MESSAGE from its messageAt on. All of
// it is async-signal-safe.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kReportPiece = 128;  // room for a head or a tail

std::size_t ReportHead(char out[kReportPiece], const char *kind);
std::size_t ReportTail(char out[kReportPiece], std::uint32_t offset, const char *message,
                       std::size_t &messageAt);

// The platform's side: the worded message of an error number (nullptr when it has none)
// and the writer of the report, which does not return.
const char *IoErrorWords(int errorNumber);
[[noreturn]] void WriteReport(const char *kind, const char *message, const void *address);
