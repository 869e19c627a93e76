// The console streams: standard output through a buffer, standard input in blocks.
//
// Output: ConsoleWrite appends bytes to a buffer. ConsoleFlush marks the end of a group
// of writes: on a terminal it writes the buffer out; redirected to a file or pipe it does
// nothing, and the buffer goes out when it is full, before a read that would block, and
// at the end of the run (ConsoleWriteOut). Where a line editor reads the answers (POSIX,
// standard input a terminal too), the current line, a question and its default, stays
// in the buffer: the read that follows shows it as the editor's prompt.
// Input: ConsoleRead fills a block with what standard input delivers; 0 is the end of
// the data. Before it would have to wait for input that is not at hand, it writes out
// pending output, so a program at the other end of a pipe sees the question first.
// Failures: the first read or write that fails records an error number (errno on POSIX,
// GetLastError() on Windows, or 104 when standard input, 105 when standard output is not
// open); ConsoleError returns it, 0 while none. A read or write waits while a stream that
// whoever opened it made non-blocking has nothing to read or no room. On POSIX an
// interrupted call is retried and SIGPIPE and SIGXFSZ are ignored, so a reader that has
// gone away makes a write fail with EPIPE and a file-size limit one with EFBIG.
#pragma once

#include <cstddef>

// How the console shows the program's own letters (its texts are code page 1252).
enum class ConsoleLetters {
  Oem,   // not a terminal, or a terminal of another character set: OEM code page 437/850
  Ansi,  // a terminal in ISO 8859-1, 8859-15 or code page 1252: the texts as they are
  Utf8,  // a terminal in UTF-8
  Wide,  // a Windows console of another code page: the texts through ConsoleWriteAnsi
};

void ConsoleStart();  // decides once what standard output is; writes nothing
bool ConsoleIsTerminal();
ConsoleLetters ConsoleLettersShown();

void ConsoleWrite(const char *bytes, std::size_t count);
// Code page 1252 text of the program's own, shown as the letters it holds on a Wide console;
// elsewhere the same as ConsoleWrite.
void ConsoleWriteAnsi(const char *text, std::size_t count);
void ConsoleFlush();
std::size_t ConsoleRead(char *block, std::size_t capacity);
int ConsoleError();

// Writes out everything still buffered; a failure is recorded like any other.
void ConsoleWriteOut();

// Async-signal-safe, for the error report: the buffer as it stands, then bytes written
// straight to standard output; failures are ignored.
void ConsoleWriteOutNow();
void ConsoleWriteDirect(const char *bytes, std::size_t count);

// Code page 1252 text (of the program's own, all of it 7-bit or Latin-1 letters) as UTF-8;
// out has room for 2 * count bytes. Returns the length. Async-signal-safe.
std::size_t Utf8FromAnsi(const char *text, std::size_t count, char *out);
