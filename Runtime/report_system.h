// The report's platform side (posix/report.cc, windows/report.cc, wasm/report.cc), which
// finds the program's name and the code offset, writes the pieces and ends the process;
// the program's words for the system's error numbers (errorwords.cc); and the report's
// text, the same on every platform (report.cc). All of it is async-signal-safe.
//
// The report is Head, the program's name, Tail. On the console (report.h): Head is
// "Exception " KIND " in Modul ", Tail " bei " OFFSET "." LF MESSAGE "." CR LF. As a line
// on standard error: Head is "earthradius: Exception " KIND " in Modul ", Tail " bei "
// OFFSET ": " MESSAGE "." CR LF. MESSAGE starts at messageAt in Tail.
#pragma once

#include <cstddef>
#include <cstdint>

enum class ReportForm { Console, ErrorLine };

inline constexpr std::size_t kReportPiece = 128;  // room for a head or a tail

std::size_t ReportHead(char out[kReportPiece], const char *kind, ReportForm form);
std::size_t ReportTail(char out[kReportPiece], std::uint32_t offset, const char *message,
                       ReportForm form, std::size_t &messageAt);

// The whole report in out: Head, name (255 bytes at most), Tail, the message's letters in
// UTF-8 where they go to standard error or a UTF-8 terminal, else as they are. The name
// is shown as the file system stores it.
inline constexpr std::size_t kReportBytes = kReportPiece + 256 + 2 * kReportPiece;
std::size_t ReportBytes(char out[kReportBytes], const char *kind, ReportForm form, const char *name,
                        std::uint32_t offset, const char *message);

// The worded message of an error number, nullptr when it has none.
const char *IoErrorWords(int errorNumber);
// Writes the report, on the console after its pending output or as the line on standard
// error, and ends the process with exit status 1.
[[noreturn]] void WriteReport(const char *kind, const char *message, const void *address,
                              ReportForm form);
