// The console streams on Windows: the standard handles through ReadFile and WriteFile, a
// 64 KiB output buffer, block reads. On a console whose output code page is neither 437
// nor 850 the buffer holds UTF-16 instead and goes out through WriteConsoleW: the program's
// own letters from code page 1252, every other byte as the console's input code page
// reads it, so a typed answer shown again looks as it did when typed. No C runtime I/O.
#include "Runtime/console.h"
#include "Runtime/windows/wide.h"

#include <cstring>
#include <windows.h>

namespace {

constexpr std::size_t kOutputCapacity = 1 << 16;

char outputBuffer[kOutputCapacity];
std::size_t outputCount;

// The UTF-16 buffer of a wide console, in characters.
constexpr std::size_t kWideCapacity = 1 << 14;
wchar_t wideBuffer[kWideCapacity];
std::size_t wideCount;

bool started;
bool terminal;
ConsoleLetters letters = ConsoleLetters::Oem;
UINT typedCodePage;

enum class StreamState { Unchecked, Open, Failed };
StreamState inputState = StreamState::Unchecked;
StreamState outputState = StreamState::Unchecked;

int firstError;

void RecordError(DWORD error) {
  if (firstError == 0)
    firstError = static_cast<int>(error);
}

bool Present(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

// A handle without the right to read (or write) fails with ERROR_ACCESS_DENIED: it is open
// the wrong way, and counts like a missing one.
DWORD ErrorOf(DWORD error, DWORD wrongWay) {
  return error == ERROR_ACCESS_DENIED ? wrongWay : error;
}

// Writes all bytes or records the failure.
bool WriteAll(const char *bytes, std::size_t count) {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  while (count > 0) {
    DWORD piece = count < (1u << 30) ? static_cast<DWORD>(count) : (1u << 30);
    DWORD written = 0;
    if (!WriteFile(out, bytes, piece, &written, nullptr)) {
      RecordError(ErrorOf(GetLastError(), 105));
      return false;
    }
    bytes += written;
    count -= written;
  }
  return true;
}

// The console takes wide text in moderate pieces.
bool WriteAllWide(const wchar_t *text, std::size_t count) {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  while (count > 0) {
    DWORD piece = count < 8192 ? static_cast<DWORD>(count) : 8192;
    DWORD written = 0;
    if (!WriteConsoleW(out, text, piece, &written, nullptr) || written == 0) {
      RecordError(ErrorOf(GetLastError(), 105));
      return false;
    }
    text += written;
    count -= written;
  }
  return true;
}

bool OutputUsable() {
  if (outputState == StreamState::Unchecked) {
    ConsoleStart();
    outputState = Present(GetStdHandle(STD_OUTPUT_HANDLE)) ? StreamState::Open : StreamState::Failed;
    if (outputState == StreamState::Failed)
      RecordError(105);
  }
  return outputState == StreamState::Open;
}

// A read now would wait: a pipe with nothing in it, or a console; a file never waits.
bool InputWouldBlock(HANDLE in) {
  DWORD type = GetFileType(in);
  if (type == FILE_TYPE_DISK)
    return false;
  DWORD available = 0;
  if (type == FILE_TYPE_PIPE && PeekNamedPipe(in, nullptr, 0, nullptr, &available, nullptr))
    return available == 0;
  return true;
}

void AppendWide(const wchar_t *text, std::size_t count) {
  if (count > kWideCapacity - wideCount)
    ConsoleWriteOut();
  if (count >= kWideCapacity) {
    WriteAllWide(text, count);
    return;
  }
  std::memcpy(wideBuffer + wideCount, text, count * sizeof *text);
  wideCount += count;
}

// Bytes as the console's input code page reads them, in pieces that end on a character.
void AppendTypedWide(const char *bytes, std::size_t count) {
  wchar_t shown[4096];
  while (count > 0) {
    std::size_t piece = count < 4096 ? count : 4096;
    if (piece < count && typedCodePage == CP_UTF8)
      while (piece > 1 && (static_cast<unsigned char>(bytes[piece]) & 0xC0) == 0x80)
        --piece;
    int n = MultiByteToWideChar(typedCodePage, 0, bytes, static_cast<int>(piece), shown, 4096);
    AppendWide(shown, n > 0 ? static_cast<std::size_t>(n) : 0);
    bytes += piece;
    count -= piece;
  }
}

}  // namespace

void ConsoleStart() {
  if (started)
    return;
  started = true;
  DWORD mode;
  terminal = GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
  if (terminal) {
    UINT shown = GetConsoleOutputCP();
    letters = shown == 437 || shown == 850 ? ConsoleLetters::Oem : ConsoleLetters::Wide;
    typedCodePage = GetConsoleCP();
    if (typedCodePage == 0)
      typedCodePage = shown;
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
  if (letters == ConsoleLetters::Wide) {
    AppendTypedWide(bytes, count);
    return;
  }
  if (count <= kOutputCapacity - outputCount) {
    std::memcpy(outputBuffer + outputCount, bytes, count);
    outputCount += count;
    return;
  }
  ConsoleWriteOut();
  if (count >= kOutputCapacity) {
    WriteAll(bytes, count);
    return;
  }
  std::memcpy(outputBuffer, bytes, count);
  outputCount = count;
}

void ConsoleWriteAnsi(const char *text, std::size_t count) {
  if (letters != ConsoleLetters::Wide) {
    ConsoleWrite(text, count);
    return;
  }
  if (count == 0 || !OutputUsable())
    return;
  // Code page 1252 and Latin-1 agree on the program's letters: U+00A0 to U+00FF.
  wchar_t shown[256];
  while (count > 0) {
    std::size_t piece = count < 256 ? count : 256;
    for (std::size_t i = 0; i < piece; ++i)
      shown[i] = static_cast<unsigned char>(text[i]);
    AppendWide(shown, piece);
    text += piece;
    count -= piece;
  }
}

void ConsoleFlush() {
  if (terminal)
    ConsoleWriteOut();
}

std::size_t ConsoleRead(char *block, std::size_t capacity) {
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  if (inputState == StreamState::Unchecked) {
    ConsoleStart();
    inputState = Present(in) ? StreamState::Open : StreamState::Failed;
    if (inputState == StreamState::Failed)
      RecordError(104);
  }
  if (inputState != StreamState::Open)
    return 0;
  // Whoever drives the dialogue through a pipe must see the question before it answers.
  if ((outputCount > 0 || wideCount > 0) && InputWouldBlock(in))
    ConsoleWriteOut();
  DWORD piece = capacity < (1u << 30) ? static_cast<DWORD>(capacity) : (1u << 30);
  DWORD n = 0;
  if (ReadFile(in, block, piece, &n, nullptr))
    return n;
  DWORD error = GetLastError();
  // A pipe whose writer has closed it is the end of the data.
  if (error != ERROR_BROKEN_PIPE && error != ERROR_HANDLE_EOF)
    RecordError(ErrorOf(error, 104));
  return 0;
}

int ConsoleError() { return firstError; }

void ConsoleWriteOut() {
  std::size_t count = outputCount;
  outputCount = 0;
  if (count > 0)
    WriteAll(outputBuffer, count);
  std::size_t wide = wideCount;
  wideCount = 0;
  if (wide > 0)
    WriteAllWide(wideBuffer, wide);
}

void ConsoleWriteOutNow() {
  std::size_t count = outputCount;
  outputCount = 0;
  ConsoleWriteDirect(outputBuffer, count);
  std::size_t wide = wideCount;
  wideCount = 0;
  ConsoleWriteDirectWide(wideBuffer, wide);
}

void ConsoleWriteDirect(const char *bytes, std::size_t count) {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  while (count > 0) {
    DWORD written = 0;
    if (!WriteFile(out, bytes, static_cast<DWORD>(count), &written, nullptr) || written == 0)
      return;
    bytes += written;
    count -= written;
  }
}

void ConsoleWriteDirectWide(const wchar_t *text, std::size_t count) {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  while (count > 0) {
    DWORD piece = count < 8192 ? static_cast<DWORD>(count) : 8192;
    DWORD written = 0;
    if (!WriteConsoleW(out, text, piece, &written, nullptr) || written == 0)
      return;
    text += written;
    count -= written;
  }
}
