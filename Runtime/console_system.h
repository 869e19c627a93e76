// The system's side of the standard streams, one implementation per platform
// (posix/console.cc, windows/console.cc, wasm/console.cc): what console.cc asks of the
// system, and the read and write loops that standard error and on Windows the batch mode's
// files use as well.
//
// A handle is a file descriptor on POSIX, a HANDLE on Windows. SystemRead and SystemWrite
// retry an interrupted call and wait, for as long as it takes, while a handle that
// whoever opened it made non-blocking has nothing to read or no room to write; they
// return 0 or the system's error number (errno, GetLastError). SystemRead sets got to 0
// at the end of the data (a pipe whose writer has closed it ends it too); SystemWrite
// writes every byte or fails. Both are async-signal-safe on POSIX, as SystemWriteWide is
// in Windows's exception handler. The terminal's calls are made only where standard
// output is a terminal (a console on Windows).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

using SystemHandle = std::intptr_t;

enum class StandardStream { Input, Output, Error };  // POSIX: descriptors 0, 1 and 2

SystemHandle SystemStandardHandle(StandardStream stream);
int SystemRead(SystemHandle handle, char *block, std::size_t capacity, std::size_t &got);
int SystemWrite(SystemHandle handle, const char *bytes, std::size_t count);

// Once, before the streams are used. On POSIX SIGPIPE and SIGXFSZ are ignored from then
// on, so a reader that has gone away or a file-size limit (ulimit -f) makes a write fail
// with EPIPE or EFBIG instead of ending the process.
void SystemConsoleStart();
// Once, at the end of a normal run (EndRun), before the pending output is written out: a
// POSIX terminal's line editor gives the terminal back as it found it.
void SystemConsoleEnd();
bool SystemIsTerminal(StandardStream stream);
// Open, and for the stream's direction (on Windows: a handle is there at all).
bool SystemStreamOpen(StandardStream stream);
// The number the console records for a failed read (Input) or write (Output): on Windows
// a handle open the other way fails with ERROR_ACCESS_DENIED and counts as not open (104,
// 105); elsewhere the error as it came.
int SystemConsoleError(StandardStream stream, int error);
// Nothing is pending on standard input: a read now would wait. A file never waits.
bool SystemInputWaits();

// Once, at a terminal: the name of the character set it shows, as the C library names it
// ("UTF-8", "ISO-8859-1", ...; POSIX takes LC_CTYPE from the environment for it), or a
// Windows console's output code page as "CP437", "CP65001" ...
const char *SystemCharset();
// The terminal takes UTF-16 text (a Windows console, through WriteConsoleW); a POSIX
// terminal never does, and the two calls after this one are not made there.
bool SystemTakesUtf16();
// Bytes typed at that terminal, as its input code page reads them: a piece of bytes of at
// most room bytes, ending on a character, into at most room UTF-16 units at out; taken is
// the piece's length, the result the number of units.
std::size_t SystemWidenTyped(const char *bytes, std::size_t count, char16_t *out, std::size_t room,
                             std::size_t &taken);
// Writes all of text to that terminal: 0 or the error number.
int SystemWriteWide(const char16_t *text, std::size_t count);

// The line editor (posix/lineedit.h) takes the answers: standard input and output are both
// terminals. A Windows console edits its lines itself, so the program has none there and
// the two calls after this one are not made. SystemEditorShows: the editor can show
// prompt as its bytes would show. SystemEditedRead: shows prompt, reads an answer as
// LineEditRead does; got is 0 at the end of the input; 0 or the error number.
bool SystemEditsLines();
bool SystemEditorShows(std::string_view prompt);
int SystemEditedRead(std::string_view prompt, char *block, std::size_t capacity, std::size_t &got);
