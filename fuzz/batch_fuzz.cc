// Fuzz target for the batch mode: the input's first line is the command line after
// --batch (arguments split at blanks), the rest the table on standard input.
//
// A command line that is a usage error (or help) is left to options_fuzz. Otherwise the
// table runs through RunBatch twice from a fresh state, as the program runs it: on the
// workers --jobs names (at most kMostWorkers, 1 without it) with the input in small
// pieces, and on one worker with the input at once. Both must give the same standard
// output, radii (bit for bit) and rows' names, and without --plot the same status and
// standard error; the status is 0 with nothing on standard error or 1 with a message
// there. With --plot the table's picture is drawn after the last row of the run on one
// worker, as the program draws it, and read back as XML: it is the radii's and names'
// alone. --samples is bounded
// (kMostSamples) so an input with --uncertainty stays fast. The x87 traps are armed as in
// the program, on every worker.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Arith/extended.h"
#include "Batch/batch.h"
#include "Plot/batchplot.h"
#include "Plot/pictures.h"
#include "fuzz/harness.h"
#include "fuzz/memory_console.h"

namespace {

struct Outcome {
  int status;
  std::string output, errors;
  std::vector<double> radii;
  std::vector<std::string> names;
  std::map<std::string, std::string> files;
};

Outcome RunOnce(const Options &options, std::string_view table, unsigned workers, bool pieces,
                bool picture) {
  MemoryConsoleStart(table.data(), table.size(), pieces);
  UncertaintyOptions uncertainty = options.Uncertainty;
  uncertainty.Samples = std::min(uncertainty.Samples, kMostSamples);
  std::vector<double> radii;
  std::vector<std::string> names;
  ExtendedArmFaults();
  int status = RunBatch({options.BatchFile, workers, options.HasUncertainty, uncertainty,
                         options.HasPlot ? &radii : nullptr, options.HasPlot ? &names : nullptr,
                         kStripNames});
  const std::vector<double> inOrder = radii;
  if (options.HasPlot && picture) {
    const std::string name = PictureFileName(options.PlotFile, 1);
    if (int error = WritePicture(name, BatchSvg(radii, names))) {
      ReportPictureError(name, error);
      status = 1;
    }
  }
  ExtendedMaskFaults();
  MemoryWritten written = MemoryConsoleTake();
  return {status, std::move(written.Output), std::move(written.Errors), inOrder,
          names,  std::move(written.Files)};
}

[[noreturn]] void Fail(const char *what, const Outcome &run) {
  std::fprintf(stderr, "%s: status %d, %zu output bytes, %zu radii\nstandard error:\n%s\n", what,
               run.status, run.output.size(), run.radii.size(), run.errors.c_str());
  std::fwrite(run.output.data(), 1, std::min<std::size_t>(run.output.size(), 2000), stderr);
  std::fputc('\n', stderr);
  std::abort();
}

bool SameRadii(const std::vector<double> &a, const std::vector<double> &b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::string_view table = Bytes(data, size);
  Options options;
  if (!CommandLine(table, {"--batch"}, options))
    return 0;
  const unsigned workers = WorkersOf(options);

  const Outcome one = RunOnce(options, table, 1, false, true);
  if ((one.status != 0 && one.status != 1) || (one.status == 1) != !one.errors.empty())
    Fail("status neither 0 with standard error empty nor 1 with a message", one);
  for (const auto &[name, svg] : one.files)
    CheckSvg(name, svg);

  const Outcome many = RunOnce(options, table, workers, true, false);
  if (many.output != one.output || !SameRadii(many.radii, one.radii) || many.names != one.names ||
      (!options.HasPlot && (many.status != one.status || many.errors != one.errors)))
    Fail("more workers and the input in pieces give another run than one worker", many);
  return 0;
}
