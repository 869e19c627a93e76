// Fuzz target for the command line: the input split at NUL bytes into the arguments.
//
// ParseOptions must end in one of its three ways, each writing only what it may: -1 (go
// on) writes nothing; 0 (--help, --version) writes standard output, whole lines, and no
// standard error; 2 (a usage error) writes no standard output and on standard error
// exactly one line after "earthradius: " and the line "Try 'earthradius --help'.", so no
// byte of a value given may break the line. Options that go on hold what the program
// relies on: a stick above 0, a compass only without a stick, samples from 1 to 10^7,
// at most 1024 jobs, with --batch none of the dialogue's own options, a picture name
// whose every % is %n or %%.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Plot/pictures.h"
#include "fuzz/harness.h"
#include "fuzz/memory_console.h"

namespace {

[[noreturn]] void Fail(const char *what, int status) {
  std::fprintf(stderr, "%s: status %d\nstandard output:\n%s\nstandard error:\n%s\n", what, status,
               MemoryConsoleOutput().c_str(), MemoryErrorOutput().c_str());
  std::abort();
}

bool OneUsageError(const std::string &text) {
  const std::string head = "earthradius: ", tail = "\r\nTry 'earthradius --help'.\r\n";
  if (text.size() <= head.size() + tail.size() || text.compare(0, head.size(), head) != 0 ||
      text.compare(text.size() - tail.size(), tail.size(), tail) != 0)
    return false;
  const std::string message = text.substr(head.size(), text.size() - head.size() - tail.size());
  return message.find_first_of("\r\n") == std::string::npos;
}

void CheckGoingOn(const Options &o) {
  const bool stick = o.How.Altitude == AltitudeBy::Shadow;
  if (stick && !(o.StickHeight > 0.0 && std::isfinite(o.StickHeight)))
    Fail("a stick not above 0 accepted", -1);
  if (stick != (o.How.Azimuth == AzimuthBy::ShadowBearing))
    Fail("a stick's shadow without its bearing, or --compass with --stick, accepted", -1);
  if (o.Uncertainty.Samples < 1 || o.Uncertainty.Samples > 10000000)
    Fail("samples out of range accepted", -1);
  if (o.Jobs > 1024)
    Fail("more than 1024 jobs accepted", -1);
  const bool measured = o.How.Azimuth != AzimuthBy::Azimuth ||
                        o.How.Altitude != AltitudeBy::Altitude || o.How.Sun != SunBy::Declination;
  if (o.Batch && (measured || o.Latitudes.Has1 || o.Latitudes.Has2))
    Fail("--batch accepted with an option of the dialogue", -1);
  if (o.HasPlot && !PictureNameValid(o.PlotFile))
    Fail("a picture name with a bad % accepted", -1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  Options options;
  const int status = ParseArguments(Arguments(Bytes(data, size), '\0'), options);
  const std::string &output = MemoryConsoleOutput(), &errors = MemoryErrorOutput();
  switch (status) {
    case -1:
      if (!output.empty() || !errors.empty())
        Fail("going on after writing", status);
      CheckGoingOn(options);
      break;
    case 0:
      if (output.size() < 2 || output.compare(output.size() - 2, 2, "\r\n") != 0 || !errors.empty())
        Fail("help or version not whole lines on standard output alone", status);
      break;
    case 2:
      if (!output.empty() || !OneUsageError(errors))
        Fail("a usage error not one line on standard error alone", status);
      break;
    default: Fail("a status other than -1, 0 and 2", status);
  }
  return 0;
}
