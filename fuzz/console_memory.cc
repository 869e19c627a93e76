/*
 * Keeps the program's console, batch input and output, error messages and written files in memory,
 * so that a run touches no real stream or file. MemoryConsoleStart sets the input and empties what
 * the last run left; reads then advance one shared cursor, and writes collect in strings until
 * MemoryConsoleTake hands them over. Console and batch calls share the same input and output, so
 * bytes appear in the order of the calls. The state is plain globals without a lock, so calls must
 * not overlap between threads.
 */
#include "Runtime/console.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "Runtime/batchio.h"
#include "Runtime/errors.h"
#include "Runtime/file.h"
#include "fuzz/memory_console.h"

namespace {

// Borrowed from the caller, not copied: the input bytes must outlive every read of the run.
const char *inputAt;
std::size_t inputLeft;
bool inputInPieces;
std::size_t pieceIndex;
std::string output;
std::string errors;
std::map<std::string, std::string> files;

// Block sizes of the pieces, taken in turn.
constexpr std::size_t kPieceSizes[] = {1, 2, 3, 5, 8, 13, 1, 1, 4, 7};

constexpr int kNoSuchFile = 2;  // ENOENT
constexpr int kDiskFull = 28;   // ENOSPC

std::size_t ReadInput(char *block, std::size_t capacity) {
  std::size_t n = inputLeft < capacity ? inputLeft : capacity;
  if (inputInPieces) {
    // The index restarts with each run, so the same reads give the same cuts. With 20 bytes left
    // and a capacity of 4, a piece of 3 gives 3 bytes and a piece of 5 gives 4. No piece is 0, so
    // with room in the block a count of 0 means the end of the input.
    std::size_t piece = kPieceSizes[pieceIndex++ % (sizeof kPieceSizes / sizeof *kPieceSizes)];
    n = n < piece ? n : piece;
  }
  std::memcpy(block, inputAt, n);
  inputAt += n;
  inputLeft -= n;
  return n;
}

}  // namespace

void MemoryConsoleStart(const char *input, std::size_t size, bool pieces) {
  inputAt = input;
  inputLeft = size;
  inputInPieces = pieces;
  pieceIndex = 0;
  output.clear();
  errors.clear();
  files.clear();
}

const std::string &MemoryConsoleOutput() { return output; }
const std::string &MemoryErrorOutput() { return errors; }
MemoryWritten MemoryConsoleTake() {
  MemoryWritten written{std::move(output), std::move(errors), std::move(files)};
  // A moved-from string or map has an unspecified value; clearing makes it surely empty.
  output.clear();
  errors.clear();
  files.clear();
  return written;
}

void ConsoleStart() {}
bool ConsoleIsTerminal() { return false; }
ConsoleLetters ConsoleLettersShown() { return ConsoleLetters::Oem; }

void ConsoleWrite(const char *bytes, std::size_t count) { output.append(bytes, count); }
void ConsoleWriteAnsi(const char *text, std::size_t count) { ConsoleWrite(text, count); }
void ConsoleFlush() {}
std::size_t ConsoleRead(char *block, std::size_t capacity) { return ReadInput(block, capacity); }
int ConsoleError() { return 0; }
void ConsoleWriteOut() {}
void ConsoleWriteOutNow() {}
void ConsoleWriteDirect(const char *bytes, std::size_t count) { output.append(bytes, count); }

int BatchOpen(const std::string &name, BatchSource &source) {
  source = {0, false};
  return name == "-" ? 0 : kNoSuchFile;
}

int BatchRead(BatchSource &, char *block, std::size_t capacity, std::size_t &got) {
  got = ReadInput(block, capacity);
  return 0;
}

void BatchClose(BatchSource &) {}

int BatchWrite(const char *bytes, std::size_t count) {
  output.append(bytes, count);
  return 0;
}

int BatchWriteGather(const BatchPiece *pieces, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    output.append(pieces[i].Bytes, pieces[i].Count);
  return 0;
}

std::string BatchErrorText(int error) { return "error " + std::to_string(error); }

// Memory is no file, never waits and is never cut.
int BatchSourceState(const BatchSource &, BatchFileState &state) {
  state = {false, 0, 0};
  return 0;
}

bool BatchReadWouldWait(const BatchSource &) { return false; }

int BatchOutputStart(BatchOutputPlace &place) {
  place = {false, 0};
  return 0;
}

int BatchOutputCut(std::uint64_t) { return 0; }

int WriteWholeFile(const std::string &name, const char *bytes, std::size_t count) {
  // A prefix test: "/dev/full.svg" fails too, and leaves no entry in files.
  if (name.rfind("/dev/full", 0) == 0)
    return kDiskFull;
  // Writing a name again replaces its earlier contents.
  files[name].assign(bytes, count);
  return 0;
}

const char kPlatformHelpSwitch[] = "";

void ErrorWrite(const char *bytes, std::size_t count) { errors.append(bytes, count); }
