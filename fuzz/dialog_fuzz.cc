// Fuzz target for the whole dialogue: any bytes as standard input.
//
// Each input runs the dialogue twice from a fresh state, once with the input delivered at
// once and once in small pieces; both runs must give the same status and the same output
// byte for byte. A run must end (the fuzzer's time-out catches one that does not) with
// status 0 at the once-more question (after an answer ending in "n", or at the end of the
// input), or with status 1 only when the input has ended at a number prompt whose default
// text is rejected: the bell is then the last byte written. The x87 traps are armed as the
// program arms them, so a floating-point fault shows as a crash (SIGFPE).
// An input that begins with the bytes 0xFF 'o' chooses the dialogue's options by the bits
// of its third byte (--times with the first defaults of --date, a stick of 1,5, a compass,
// --details); the rest is the input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "KernDos/kerndos.h"
#include "Runtime/extended.h"
#include "fuzz/memory_console.h"
#include "main/dialog.h"

namespace {

struct Outcome {
  int status;
  std::string output;
  bool inputEnded;
  char answer;
};

// The options an input asks for, and the input after them.
Options Chosen(const std::uint8_t *&data, std::size_t &size) {
  Options options;
  if (size < 3 || data[0] != 0xFF || data[1] != 'o')
    return options;
  const std::uint8_t bits = data[2];
  data += 3;
  size -= 3;
  if (bits & 1)
    options.How.Sun = SunBy::Instants;
  if (bits & 2) {
    ParseInstant("2026-04-22T12:30+02:00", options.Date);
    options.HasDate = true;
    options.DateText = "2026-04-22T12:30+02:00";
  }
  if (bits & 4) {
    options.How.Azimuth = AzimuthBy::ShadowBearing;
    options.How.Altitude = AltitudeBy::Shadow;
    options.StickHeight = 1.5;
    options.StickText = "1,5";
  } else {
    if (bits & 8)
      options.How.Azimuth = AzimuthBy::SunBearing;
  }
  options.Details = bits & 16;
  return options;
}

Outcome RunOnce(const std::uint8_t *data, std::size_t size, bool pieces) {
  const Options options = Chosen(data, size);
  MemoryConsoleStart(reinterpret_cast<const char *>(data), size, pieces);
  KernDosStart();
  DialogState dialog;
  ExtendedArmFaults();
  int status;
  try {
    status = RunDialog(options, dialog);
  } catch (const RunEnded &end) {
    status = end.status;
  }
  ExtendedMaskFaults();
  return {status, MemoryConsoleOutput(), InputEnded(), dialog.Answer};
}

bool EndsWith(const std::string &text, const std::string &tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

[[noreturn]] void Fail(const char *what, const Outcome &run) {
  std::fprintf(stderr, "%s: status %d, input ended %d, answer %d, %zu output bytes, last: ", what,
               run.status, run.inputEnded, run.answer, run.output.size());
  std::size_t from = run.output.size() > 80 ? run.output.size() - 80 : 0;
  std::fwrite(run.output.data() + from, 1, run.output.size() - from, stderr);
  std::fputc('\n', stderr);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const Outcome whole = RunOnce(data, size, false);
  if (whole.status == 0) {
    if (whole.answer != 'n' && !whole.inputEnded)
      Fail("status 0 before the answer n and before the end of the input", whole);
    // Nothing is written after the last answer: the once-more question is the last text.
    const std::string question = " once more (y/n) ?  (";
    const std::size_t at = whole.output.rfind(question);
    if (at == std::string::npos || !EndsWith(whole.output, ") ") ||
        whole.output.size() - at != question.size() + 3)
      Fail("status 0, but the output does not end with the once-more question", whole);
  } else if (whole.status == 1) {
    if (!whole.inputEnded || whole.output.empty() || whole.output.back() != '\a')
      Fail("status 1 other than after the bell at the end of the input", whole);
  } else {
    Fail("status neither 0 nor 1", whole);
  }

  const Outcome pieces = RunOnce(data, size, true);
  if (pieces.status != whole.status || pieces.output != whole.output)
    Fail("input in pieces gives another run than the same input at once", pieces);
  return 0;
}
