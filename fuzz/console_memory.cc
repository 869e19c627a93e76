/*
 * Backs the console calls with memory: reads consume the byte range given to MemoryConsoleStart,
 * and writes gather in one string. This state is shared by the whole process, so each run starts
 * with MemoryConsoleStart and runs cannot overlap. Calls the dialogue is not expected to make
 * abort, which the fuzzer sees as a crash.
 */
#include "Runtime/console.h"

#include <cstdlib>
#include <cstring>

#include "Runtime/batchio.h"
#include "Runtime/errors.h"
#include "Runtime/file.h"
#include "fuzz/memory_console.h"

namespace {

// Borrowed, not copied: the caller's bytes must outlive the run's last read.
const char *inputAt;
std::size_t inputLeft;
bool inputInPieces;
std::size_t pieceIndex;
std::string output;

// Block sizes of the pieces, taken in turn.
constexpr std::size_t kPieceSizes[] = {1, 2, 3, 5, 8, 13, 1, 1, 4, 7};

}  // namespace

void MemoryConsoleStart(const char *input, std::size_t size, bool pieces) {
  inputAt = input;
  inputLeft = size;
  inputInPieces = pieces;
  // Restarting the cycle splits equal input equally, so a failure can be repeated.
  pieceIndex = 0;
  output.clear();
}

// Refers to the live buffer, which the next start clears; copy it to keep it.
const std::string &MemoryConsoleOutput() { return output; }

void ConsoleStart() {}
bool ConsoleIsTerminal() { return false; }
ConsoleLetters ConsoleLettersShown() { return ConsoleLetters::Oem; }

void ConsoleWrite(const char *bytes, std::size_t count) { output.append(bytes, count); }
void ConsoleWriteAnsi(const char *text, std::size_t count) { ConsoleWrite(text, count); }
void ConsoleFlush() {}

// With 10 bytes in pieces and ample capacity, successive calls return 1, 2, 3, 4 (5 cut to what is
// left), then 0.
std::size_t ConsoleRead(char *block, std::size_t capacity) {
  std::size_t n = inputLeft < capacity ? inputLeft : capacity;
  if (inputInPieces) {
    std::size_t piece = kPieceSizes[pieceIndex++ % (sizeof kPieceSizes / sizeof *kPieceSizes)];
    n = n < piece ? n : piece;
  }
  std::memcpy(block, inputAt, n);
  inputAt += n;
  inputLeft -= n;
  return n;
}

int ConsoleError() { return 0; }
void ConsoleWriteOut() {}
void ConsoleWriteOutNow() {}
void ConsoleWriteDirect(const char *bytes, std::size_t count) { output.append(bytes, count); }

// The OEM letters are shown here, so KernDos never asks for UTF-8.
std::size_t Utf8FromAnsi(const char *, std::size_t, char *) { std::abort(); }

// The dialogue is fuzzed without --plot: it writes no picture and reports none.
int WriteWholeFile(const std::string &, const char *, std::size_t) { std::abort(); }
std::string BatchErrorText(int) { std::abort(); }
void ErrorWrite(const char *, std::size_t) { std::abort(); }
