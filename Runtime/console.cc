// The console streams on every platform: a 64 KiB output buffer over the system's write
// loop, block reads, what standard output is and how it shows the program's letters.
// The system calls are the platform's (console_system.h). A console that takes UTF-16
// (Windows, at a code page other than 437 and 850) gets a buffer of UTF-16 instead: the
// program's own letters from code page 1252, every other byte as the console's input code
// page reads it, so a typed answer shown again looks as it did when typed.
#include "Runtime/console.h"

#include <cstring>
#include <initializer_list>
#include <string_view>

#include "Runtime/console_system.h"

namespace {

constexpr std::size_t kOutputCapacity = 1 << 16;

char outputBuffer[kOutputCapacity];
std::size_t outputCount;

// The UTF-16 buffer of a console that takes it, in units.
constexpr std::size_t kWideCapacity = 1 << 14;
char16_t wideBuffer[kWideCapacity];
std::size_t wideCount;

bool started;
bool terminal;
bool editing;             // the line editor takes the answers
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

bool AnyCharset(const char *name, std::initializer_list<const char *> plain) {
  for (const char *p : plain)
    if (SameCharset(name, p))
      return true;
  return false;
}

// The OEM code pages show the program's letters as DosChar converts them. A console that
// takes UTF-16 gets every other character set so; elsewhere UTF-8 and the Latin-1 family
// are shown as they are, and any other character set gets the OEM bytes.
ConsoleLetters LettersOfCharset(const char *name, bool takesUtf16) {
  if (AnyCharset(name, {"CP437", "CP850", "IBM437", "IBM850"}))
    return ConsoleLetters::Oem;
  if (takesUtf16)
    return ConsoleLetters::Wide;
  if (SameCharset(name, "UTF8"))
    return ConsoleLetters::Utf8;
  if (AnyCharset(name,
                 {"ISO88591", "ISO885915", "LATIN1", "LATIN9", "CP1252", "WINDOWS1252", "IBM1252"}))
    return ConsoleLetters::Ansi;
  return ConsoleLetters::Oem;
}

// Bells move no cursor; a line end, or the Enter that ended an answer, starts a line.
void NoteLineStart(const char *bytes, std::size_t count) {
  while (count > 0 && bytes[count - 1] == '\a')
    --count;
  if (count > 0)
    atLineStart = bytes[count - 1] == '\n';
}

// Writes all bytes or records the failure.
void WriteAll(const char *bytes, std::size_t count) {
  NoteLineStart(bytes, count);
  if (int error = SystemWrite(SystemStandardHandle(StandardStream::Output), bytes, count))
    RecordError(SystemConsoleError(StandardStream::Output, error));
}

void WriteAllWide(const char16_t *text, std::size_t count) {
  if (int error = SystemWriteWide(text, count))
    RecordError(SystemConsoleError(StandardStream::Output, error));
}

// The first write's check, apart from the writes that follow it.
[[gnu::noinline]] bool CheckOutput() {
  ConsoleStart();
  outputState = SystemStreamOpen(StandardStream::Output) ? StreamState::Open : StreamState::Failed;
  if (outputState == StreamState::Failed)
    RecordError(105);
  return outputState == StreamState::Open;
}

inline bool OutputUsable() {
  if (outputState == StreamState::Unchecked) [[unlikely]]
    return CheckOutput();
  return outputState == StreamState::Open;
}

// A read of standard input; 0 bytes after a failure, which is recorded.
std::size_t ReadInput(char *block, std::size_t capacity) {
  std::size_t got = 0;
  if (int error = SystemRead(SystemStandardHandle(StandardStream::Input), block, capacity, got))
    RecordError(SystemConsoleError(StandardStream::Input, error));
  return got;
}

// For the editor: the buffer up to its last line end goes out, and the current line, the
// question and its default, stays for the editor to show as its prompt.
void WriteOutWholeLines() {
  std::size_t whole = outputCount;
  while (whole > 0 && outputBuffer[whole - 1] != '\n')
    --whole;
  if (whole == 0)
    return;
  outputCount -= whole;
  WriteAll(outputBuffer, whole);
  std::memmove(outputBuffer, outputBuffer + whole, outputCount);
}

// An answer from the editor, which shows the current line itself; bells before it ring
// first. A line the editor cannot show as it stands, or one begun in an earlier write, is
// shown as it is and read from the terminal as it delivers it.
std::size_t EditedRead(char *block, std::size_t capacity) {
  WriteOutWholeLines();
  std::size_t bells = 0;
  while (bells < outputCount && outputBuffer[bells] == '\a')
    ++bells;
  std::string_view prompt(outputBuffer + bells, outputCount - bells);
  std::size_t got = 0;
  if (atLineStart && SystemEditorShows(prompt)) {
    WriteAll(outputBuffer, bells);
    outputCount = 0;
    if (int error = SystemEditedRead(prompt, block, capacity, got))
      RecordError(error);
  } else {
    ConsoleWriteOut();
    got = ReadInput(block, capacity);
  }
  atLineStart = true;
  return got;
}

void AppendWide(const char16_t *text, std::size_t count) {
  if (count > kWideCapacity - wideCount)
    ConsoleWriteOut();
  if (count >= kWideCapacity) {
    WriteAllWide(text, count);
    return;
  }
  std::memcpy(wideBuffer + wideCount, text, count * sizeof *text);
  wideCount += count;
}

void AppendTypedWide(const char *bytes, std::size_t count) {
  char16_t shown[4096];
  while (count > 0) {
    std::size_t taken;
    std::size_t n = SystemWidenTyped(bytes, count, shown, 4096, taken);
    AppendWide(shown, n);
    bytes += taken;
    count -= taken;
  }
}

}  // namespace

void ConsoleStart() {
  if (started)
    return;
  started = true;
  SystemConsoleStart();
  terminal = SystemIsTerminal(StandardStream::Output);
  if (terminal) {
    letters = LettersOfCharset(SystemCharset(), SystemTakesUtf16());
    editing = SystemEditsLines();
  }
}

// After the first, a question of one flag: the letters are asked for at every text.
bool ConsoleIsTerminal() {
  if (!started) [[unlikely]]
    ConsoleStart();
  return terminal;
}

ConsoleLetters ConsoleLettersShown() {
  if (!started) [[unlikely]]
    ConsoleStart();
  return letters;
}

namespace {

// A write the buffer has no room for: what it holds goes out first, and a text larger
// than the buffer goes straight through instead of being copied. Apart from the writes
// that fit, which are nearly all.
[[gnu::noinline]] void WriteBeyondBuffer(const char *bytes, std::size_t count) {
  ConsoleWriteOut();
  if (count >= kOutputCapacity) {
    WriteAll(bytes, count);
    return;
  }
  std::memcpy(outputBuffer, bytes, count);
  outputCount = count;
}

}  // namespace

void ConsoleWrite(const char *bytes, std::size_t count) {
  if (count == 0 || !OutputUsable())
    return;
  if (letters == ConsoleLetters::Wide) [[unlikely]] {
    AppendTypedWide(bytes, count);
    return;
  }
  if (count > kOutputCapacity - outputCount) [[unlikely]] {
    WriteBeyondBuffer(bytes, count);
    return;
  }
  std::memcpy(outputBuffer + outputCount, bytes, count);
  outputCount += count;
}

// Elsewhere than on a console that takes UTF-16, KernDos has converted the letters already.
void ConsoleWriteAnsi(const char *text, std::size_t count) {
  if (letters != ConsoleLetters::Wide) {
    ConsoleWrite(text, count);
    return;
  }
  if (count == 0 || !OutputUsable())
    return;
  // Code page 1252 and Latin-1 agree on the program's letters: U+00A0 to U+00FF.
  char16_t shown[256];
  while (count > 0) {
    std::size_t piece = count < 256 ? count : 256;
    for (std::size_t i = 0; i < piece; ++i)
      shown[i] = static_cast<unsigned char>(text[i]);
    AppendWide(shown, piece);
    text += piece;
    count -= piece;
  }
}

namespace {

// A terminal's group of writes, out now; a file's waits for the buffer to fill.
[[gnu::noinline]] void FlushToTerminal() {
  if (editing)
    WriteOutWholeLines();
  else
    ConsoleWriteOut();
}

}  // namespace

void ConsoleFlush() {
  if (editing || terminal)
    FlushToTerminal();
}

std::size_t ConsoleRead(char *block, std::size_t capacity) {
  if (inputState == StreamState::Unchecked) {
    ConsoleStart();
    inputState = SystemStreamOpen(StandardStream::Input) ? StreamState::Open : StreamState::Failed;
    if (inputState == StreamState::Failed)
      RecordError(104);
  }
  if (inputState != StreamState::Open)
    return 0;
  if (editing)
    return EditedRead(block, capacity);
  // Whoever drives the dialogue through a pipe must see the question before it answers.
  if ((outputCount > 0 || wideCount > 0) && SystemInputWaits())
    ConsoleWriteOut();
  return ReadInput(block, capacity);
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
  if (wide > 0)
    SystemWriteWide(wideBuffer, wide);
}

void ConsoleWriteDirect(const char *bytes, std::size_t count) {
  SystemWrite(SystemStandardHandle(StandardStream::Output), bytes, count);
}
