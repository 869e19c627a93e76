// Fuzz target for the whole dialogue: any bytes as standard input, and any options.
//
// An input that begins with the byte 0xFF gives the command line in the rest of its
// first line (arguments split at blanks); the rest is standard input. A command line
// that is a usage error, help or --batch is left to options_fuzz and batch_fuzz.
// Each input runs the dialogue twice from a fresh state, once with the input delivered at
// once on one worker, and once in small pieces on the workers --jobs names (at most
// kMostWorkers, 1 without it) and without --plot; both runs must write the same output byte for byte,
// and without --plot give the same status and messages (the pictures come from the
// figures the output shows, so drawing them once is enough). A run must end (the fuzzer's time-out catches one that does
// not) with status 0 at the once-more question (after an answer ending in "n", or at the
// end of the input), or with status 1 only when the input has ended at a prompt whose
// default text is rejected (the bell is then the last byte written) or a picture could
// not be written (named on standard error, which is empty otherwise). Every picture must
// read back as XML. The x87 traps are armed as the program arms them, so a floating-point
// fault shows as a crash (SIGFPE).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/harness.h"

namespace {

bool EndsWith(const std::string &text, const std::string &tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

[[noreturn]] void Fail(const char *what, const DialogOutcome &run) {
  std::fprintf(stderr, "%s: status %d, input ended %d, answer %d, %zu output bytes, last: ", what,
               run.status, run.inputEnded, run.answer, run.output.size());
  std::size_t from = run.output.size() > 80 ? run.output.size() - 80 : 0;
  std::fwrite(run.output.data() + from, 1, run.output.size() - from, stderr);
  std::fprintf(stderr, "\nstandard error:\n%s\n", run.errors.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::string_view input = Bytes(data, size);
  Options options;
  if (!input.empty() && input[0] == '\xFF') {
    input.remove_prefix(1);
    if (!CommandLine(input, {}, options) || options.Batch)
      return 0;
  }
  const unsigned workers = WorkersOf(options);
  const bool pictureAsked = options.HasPlot;
  options.Jobs = 1;
  const DialogOutcome whole = RunDialogOnce(options, input, false);
  const bool pictureFailed = !whole.errors.empty();
  if (whole.status == 0) {
    if (whole.answer != 'n' && !whole.inputEnded)
      Fail("status 0 before the answer n and before the end of the input", whole);
    if (pictureFailed)
      Fail("status 0 after a message", whole);
    // Nothing is written after the last answer: the once-more question is the last text.
    const std::string question = " once more (y/n) ?  (";
    const std::size_t at = whole.output.rfind(question);
    if (at == std::string::npos || !EndsWith(whole.output, ") ") ||
        whole.output.size() - at != question.size() + 3)
      Fail("status 0, but the output does not end with the once-more question", whole);
  } else if (whole.status == 1) {
    const bool bell = whole.inputEnded && !whole.output.empty() && whole.output.back() == '\a';
    if (!bell && !pictureFailed)
      Fail("status 1 other than after the bell at the end of the input or a picture failed", whole);
  } else {
    Fail("status neither 0 nor 1", whole);
  }
  for (const auto &[name, svg] : whole.files)
    CheckSvg(name, svg);

  options.Jobs = workers;
  options.HasPlot = false;
  const DialogOutcome pieces = RunDialogOnce(options, input, true);
  if (pieces.output != whole.output ||
      (!pictureAsked && (pieces.status != whole.status || pieces.errors != whole.errors)))
    Fail("input in pieces on more workers gives another run than at once on one", pieces);
  return 0;
}
