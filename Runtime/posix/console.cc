// The console streams on POSIX: file descriptors 0 and 1, a 64 KiB output buffer, block
// reads. Plain system calls only: no stdio, no iostreams; at a terminal on both streams
// the answers come through the line editor (lineedit.h).
#include "Runtime/console.h"

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <string_view>
#include <unistd.h>

#include "Runtime/posix/lineedit.h"

namespace {

constexpr std::size_t kOutputCapacity = 1 << 16;

char outputBuffer[kOutputCapacity];
std::size_t outputCount;

bool started;
bool terminal;
bool editing;            // standard input is a terminal too: answers are edited
bool atLineStart = true;  // what has been written out ends at the start of a line
ConsoleLetters letters = ConsoleLetters::Oem;

enum class StreamState { Unchecked, Open, Failed };
StreamState inputState = StreamState::Unchecked;
StreamState outputState = StreamState::Unchecked;

int firstError;

void RecordError(int error) {
  if (firstError == 0)
    firstError = error;
}

// "UTF-8", "utf8", "ISO_8859-1" ...: compared without case, "-" and "_".
bool SameCharset(const char *name, const char *plain) {
  for (;; ++name) {
    if (*name == '-' || *name == '_')
      continue;
    char c = *name;
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
    if (c != *plain)
      return false;
    if (c == '\0')
      return true;
    ++plain;
  }
}

ConsoleLetters LettersOfCharset(const char *name) {
  if (SameCharset(name, "UTF8"))
    return ConsoleLetters::Utf8;
  static const char *const ansi[] = {"ISO88591", "ISO885915", "LATIN1", "LATIN9",
                                     "CP1252",   "WINDOWS1252", "IBM1252"};
  for (const char *plain : ansi)
    if (SameCharset(name, plain))
      return ConsoleLetters::Ansi;
  return ConsoleLetters::Oem;
}

// A stream is usable when its descriptor is open for the direction we need.
bool StreamOpen(int fd, int wrongMode) {
  int flags;
  do
    flags = fcntl(fd, F_GETFL);
  while (flags < 0 && errno == EINTR);
  return flags >= 0 && (flags & O_ACCMODE) != wrongMode;
}

// Waits until fd is ready; for a descriptor set to non-blocking by whoever opened it.
void WaitReady(int fd, short events) {
  pollfd ready = {fd, events, 0};
  while (poll(&ready, 1, -1) < 0 && errno == EINTR) {
  }
}

// Bells move no cursor; a line end, or the Enter that ended an answer, starts a line.
void NoteLineStart(const char *bytes, std::size_t count) {
  while (count > 0 && bytes[count - 1] == '\a')
    --count;
  if (count > 0)
    atLineStart = bytes[count - 1] == '\n';
}

// Writes all bytes or records the failure; no retry after a real error.
bool WriteAll(const char *bytes, std::size_t count) {
  NoteLineStart(bytes, count);
  while (count > 0) {
    ssize_t n = write(1, bytes, count);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        WaitReady(1, POLLOUT);
        continue;
      }
      RecordError(errno);
      return false;
    }
    bytes += n;
    count -= static_cast<std::size_t>(n);
  }
  return true;
}

bool OutputUsable() {
  if (outputState == StreamState::Unchecked) {
    ConsoleStart();
    outputState = StreamOpen(1, O_RDONLY) ? StreamState::Open : StreamState::Failed;
    if (outputState == StreamState::Failed)
      RecordError(105);
  }
  return outputState == StreamState::Open;
}

// Nothing is pending on standard input: a read now would block.
bool InputWouldBlock() {
  pollfd ready = {0, POLLIN, 0};
  int n;
  do
    n = poll(&ready, 1, 0);
  while (n < 0 && errno == EINTR);
  return n == 0;
}

// For the editor: the buffer up to its last line end goes out, and the current line, the
// question and its default, stays for the editor to show as its prompt.
void WriteOutWholeLines() {
  auto lf = static_cast<const char *>(memrchr(outputBuffer, '\n', outputCount));
  if (!lf)
    return;
  std::size_t whole = static_cast<std::size_t>(lf + 1 - outputBuffer);
  outputCount -= whole;
  WriteAll(outputBuffer, whole);
  std::memmove(outputBuffer, outputBuffer + whole, outputCount);
}

// An answer from the editor, which shows the current line itself; bells before it ring
// first. A line the editor cannot show as it stands, or one begun in an earlier write, is
// shown as it is and read from the terminal as it delivers it.
long EditedRead(char *block, std::size_t capacity) {
  WriteOutWholeLines();
  std::size_t bells = 0;
  while (bells < outputCount && outputBuffer[bells] == '\a')
    ++bells;
  std::string_view prompt(outputBuffer + bells, outputCount - bells);
  long n;
  if (atLineStart && LineEditShows(prompt)) {
    WriteAll(outputBuffer, bells);
    outputCount = 0;
    n = LineEditRead(prompt, block, capacity);
  } else {
    ConsoleWriteOut();
    n = read(0, block, capacity);
  }
  atLineStart = true;
  return n;
}

}  // namespace

void ConsoleStart() {
  if (started)
    return;
  started = true;
  // A reader that has gone away must fail the write (EPIPE), not kill the program.
  signal(SIGPIPE, SIG_IGN);
  terminal = isatty(1) == 1;
  if (terminal) {
    // Only the character set follows the environment; numbers keep the point.
    std::setlocale(LC_CTYPE, "");
    letters = LettersOfCharset(nl_langinfo(CODESET));
    editing = isatty(0) == 1;
  }
}

bool ConsoleIsTerminal() {
  ConsoleStart();
  return terminal;
}

ConsoleLetters ConsoleLettersShown() {
  ConsoleStart();
  return letters;
}

void ConsoleWrite(const char *bytes, std::size_t count) {
  if (count == 0 || !OutputUsable())
    return;
  if (count <= kOutputCapacity - outputCount) {
    std::memcpy(outputBuffer + outputCount, bytes, count);
    outputCount += count;
    return;
  }
  ConsoleWriteOut();
  if (count >= kOutputCapacity) {
    // A text larger than the buffer goes straight through instead of being copied.
    WriteAll(bytes, count);
    return;
  }
  std::memcpy(outputBuffer, bytes, count);
  outputCount = count;
}

// A POSIX terminal is never Wide: KernDos has converted the letters already.
void ConsoleWriteAnsi(const char *text, std::size_t count) { ConsoleWrite(text, count); }

void ConsoleFlush() {
  if (editing)
    WriteOutWholeLines();
  else if (terminal)
    ConsoleWriteOut();
}

std::size_t ConsoleRead(char *block, std::size_t capacity) {
  if (inputState == StreamState::Unchecked) {
    ConsoleStart();
    inputState = StreamOpen(0, O_WRONLY) ? StreamState::Open : StreamState::Failed;
    if (inputState == StreamState::Failed)
      RecordError(104);
  }
  if (inputState != StreamState::Open)
    return 0;
  // Whoever drives the dialogue through a pipe must see the question before it answers.
  if (!editing && outputCount > 0 && InputWouldBlock())
    ConsoleWriteOut();
  for (;;) {
    long n = editing ? EditedRead(block, capacity) : read(0, block, capacity);
    if (n >= 0)
      return static_cast<std::size_t>(n);
    if (errno == EINTR)
      continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      WaitReady(0, POLLIN);
      continue;
    }
    RecordError(errno);
    return 0;
  }
}

int ConsoleError() { return firstError; }

void ConsoleWriteOut() {
  std::size_t count = outputCount;
  outputCount = 0;
  if (count > 0)
    WriteAll(outputBuffer, count);
}

void ConsoleWriteOutNow() {
  std::size_t count = outputCount;
  outputCount = 0;
  ConsoleWriteDirect(outputBuffer, count);
}

void ConsoleWriteDirect(const char *bytes, std::size_t count) {
  while (count > 0) {
    ssize_t n = write(1, bytes, count);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        WaitReady(1, POLLOUT);
        continue;
      }
      return;
    }
    bytes += n;
    count -= static_cast<std::size_t>(n);
  }
}
