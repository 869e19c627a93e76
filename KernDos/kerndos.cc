#include "KernDos/kerndos.h"

#include <cstring>

#include "KernDos/realform.h"
#include "Runtime/console.h"
#include "Runtime/report.h"

namespace {

constexpr std::size_t kInputCapacity = 1 << 16;

char inputBlock[kInputCapacity];
// The unread bytes are those from inputAt up to inputCount; when the two are equal, ReadLine
// fetches a new block.
std::size_t inputAt;
std::size_t inputCount;
// Set by an empty read or a byte 26, and cleared only by KernDosStart.
bool inputEnded;

// Appends bytes to line with every CR left out: a CR before an LF ends the line with the
// LF, and a lone CR is dropped, so no CR ever belongs to a line.
void AppendWithoutCr(std::string &line, const char *from, const char *to) {
  while (from < to) {
    auto cr =
        static_cast<const char *>(std::memchr(from, '\r', static_cast<std::size_t>(to - from)));
    const char *end = cr ? cr : to;
    line.append(from, static_cast<std::size_t>(end - from));
    from = cr ? cr + 1 : to;
  }
}

// One pass without early exit, so the compiler can vectorise it.
bool HasHighBytes(std::string_view text) {
  unsigned char seen = 0;
  for (char c : text)
    seen |= static_cast<unsigned char>(c);
  return seen & 0x80;
}

}  // namespace

void KernDosStart() {
  inputAt = 0;
  inputCount = 0;
  inputEnded = false;
}

unsigned char DosChar(unsigned char c) {
  switch (c) {
    case 0xC4: return 0x8E;  // Ä
    case 0xD6: return 0x99;  // Ö
    case 0xDC: return 0x9A;  // Ü
    case 0xDF: return 0xE1;  // ß
    case 0xE4: return 0x84;  // ä
    case 0xF6: return 0x94;  // ö
    case 0xFC: return 0x81;  // ü
    default: return c;
  }
}

void WriteText(std::string_view text) { ConsoleWrite(text.data(), text.size()); }

void WriteDosText(std::string_view text) {
  ConsoleLetters letters = ConsoleLettersShown();
  // Bytes below 0x80 come out of DosChar unchanged and are the same in UTF-8, so plain ASCII skips
  // the conversion.
  if (letters == ConsoleLetters::Ansi || !HasHighBytes(text)) {
    WriteText(text);
    return;
  }
  if (letters == ConsoleLetters::Wide) {
    ConsoleWriteAnsi(text.data(), text.size());
    return;
  }
  // Converted in pieces through a small buffer: the program's own texts are short.
  char shown[512];
  while (!text.empty()) {
    std::size_t piece = text.size() < 256 ? text.size() : 256;
    std::size_t n;
    if (letters == ConsoleLetters::Utf8) {
      n = Utf8FromAnsi(text.data(), piece, shown);
    } else {
      for (std::size_t i = 0; i < piece; ++i)
        shown[i] = static_cast<char>(DosChar(static_cast<unsigned char>(text[i])));
      n = piece;
    }
    ConsoleWrite(shown, n);
    text.remove_prefix(piece);
  }
}

void WriteChar(char c) { ConsoleWrite(&c, 1); }

void WriteLineEnd() {
  ConsoleWrite("\r\n", 2);
  Flush();
}

void Flush() { ConsoleFlush(); }

void WriteRealFixed(Extended value, int width, int decimals) {
  WriteText(FixedRealText(value, width, decimals));
}

void WriteRealDefault(Extended value) { WriteText(DefaultRealText(value)); }

void WriteLine(std::string_view text) {
  WriteText(text);
  WriteLineEnd();
  IoCheck();
}

// A line may span blocks, so its parts gather in line: "ab" and CR ending one block, then LF
// opening the next, still give "ab". Text cut off by the end of input is returned as a last line;
// an empty result may be a blank line or the end, which InputEnded tells apart.
std::string ReadLine() {
  std::string line;
  while (!inputEnded) {
    if (inputAt == inputCount) {
      inputAt = inputCount = 0;
      std::size_t n = ConsoleRead(inputBlock, kInputCapacity);
      if (n == 0) {
        inputEnded = true;
        break;
      }
      inputCount = n;
    }
    const char *from = inputBlock + inputAt;
    std::size_t available = inputCount - inputAt;
    auto lf = static_cast<const char *>(std::memchr(from, '\n', available));
    const char *to = lf ? lf : from + available;
    // A byte 26 before the line end ends the input for good.
    if (auto eof =
            static_cast<const char *>(std::memchr(from, 26, static_cast<std::size_t>(to - from)))) {
      // The search stopped at the LF, so a byte 26 in a later line waits for that line's call.
      AppendWithoutCr(line, from, eof);
      inputEnded = true;
      break;
    }
    AppendWithoutCr(line, from, to);
    if (lf) {
      inputAt = static_cast<std::size_t>(lf + 1 - inputBlock);
      break;
    }
    inputAt = inputCount;
  }
  return line;
}

bool InputEnded() { return inputEnded; }

void IoCheck() {
  // The address passed on is the one IoCheck returns to, so the report points at its caller.
  if (int error = ConsoleError())
    ReportIoError(error, __builtin_return_address(0));
}

// defaultText is both the offer and the result: an empty line, also one from ended input, leaves
// it as it was.
void AskText(std::string_view prompt, std::string &defaultText) {
  WriteDosText(prompt);
  if (!defaultText.empty()) {
    WriteText(" (");
    WriteText(defaultText);
    WriteText(") ");
  }
  Flush();
  IoCheck();
  std::string line = ReadLine();
  IoCheck();
  if (!line.empty())
    defaultText = std::move(line);
}

void AskChar(std::string_view prompt, char &current) {
  // Starting from current keeps answer non-empty, so back() is valid; typing "yes" yields 's', the
  // last character.
  std::string answer(1, current);
  AskText(prompt, answer);
  current = answer.back();
}
