// Fuzz target for the campaign mode: the input's first line is the command line after
// --campaign (arguments split at blanks), the rest the table of schools on standard input.
//
// A command line that is a usage error (or help) is left to options_fuzz. Otherwise the
// table runs through RunCampaign twice from a fresh state, as the program runs it: on the
// workers --jobs names (at most kMostWorkers, 1 without it) with the input in small
// pieces, and on one worker with the input at once. Both must give the same status,
// standard output, standard error and files byte for byte; the status is 0, or 1 with a
// message on standard error. The picture (--plot) must read back as XML. The x87 traps
// are armed as in the program, on every worker.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Arith/extended.h"
#include "Campaign/campaign.h"
#include "fuzz/harness.h"
#include "fuzz/memory_console.h"

namespace {

struct Outcome {
  int status;
  std::string output, errors;
  std::map<std::string, std::string> files;
};

Outcome RunOnce(const Options &options, std::string_view table, unsigned workers, bool pieces) {
  MemoryConsoleStart(table.data(), table.size(), pieces);
  ExtendedArmFaults();
  const int status = RunCampaign({options.CampaignFile, workers, options.Refraction,
                                  options.RefractionAir, options.MinimumAngle, options.SchoolsFile,
                                  options.PairsFile, options.HasPlot ? options.PlotFile : ""});
  ExtendedMaskFaults();
  MemoryWritten written = MemoryConsoleTake();
  return {status, std::move(written.Output), std::move(written.Errors), std::move(written.Files)};
}

[[noreturn]] void Fail(const char *what, const Outcome &run) {
  std::fprintf(stderr, "%s: status %d, %zu output bytes\nstandard error:\n%s\n", what, run.status,
               run.output.size(), run.errors.c_str());
  std::fwrite(run.output.data(), 1, std::min<std::size_t>(run.output.size(), 2000), stderr);
  std::fputc('\n', stderr);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::string_view table = Bytes(data, size);
  Options options;
  if (!CommandLine(table, {"--campaign"}, options) || !options.Campaign)
    return 0;
  const unsigned workers = WorkersOf(options);

  const Outcome one = RunOnce(options, table, 1, false);
  if ((one.status != 0 && one.status != 1) || (one.status == 1 && one.errors.empty()))
    Fail("status neither 0 nor 1 with a message", one);
  if (options.HasPlot)
    for (const auto &[name, svg] : one.files)
      if (name == options.PlotFile)
        CheckSvg(name, svg);

  const Outcome many = RunOnce(options, table, workers, true);
  if (many.status != one.status || many.output != one.output || many.errors != one.errors ||
      many.files != one.files)
    Fail("more workers and the input in pieces give another run than one worker", many);
  return 0;
}
