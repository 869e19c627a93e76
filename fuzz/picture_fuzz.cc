// Fuzz target for the pictures: each SVG the program writes must read back as XML.
//
// An input that begins with a NUL byte gives a table's radii: the next byte repeats
// them (1 to 32 times, so the strip reaches its groups of rows), the rest is read 8 bytes
// a radius; one that is not finite and above 0 stands for a row without a radius (NaN),
// as the batch mode gives them. BatchSvg draws them.
// Any other input is the dialogue's: its first line the command line (split at blanks)
// after --plot=p%n.svg, so each pass leaves a picture (a --plot of the input's own
// replaces it), the rest standard input. A command line that is a usage error, help or
// --batch gives no picture. The dialogue runs once, as dialog_fuzz runs it.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Arith/extended.h"
#include "Plot/batchplot.h"
#include "Plot/pictures.h"
#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size >= 2 && data[0] == 0) {
    const unsigned repeats = data[1] % 32 + 1;
    std::vector<double> radii;
    for (unsigned r = 0; r < repeats; ++r)
      for (std::size_t at = 2; at + sizeof(double) <= size; at += sizeof(double)) {
        double radius;
        std::memcpy(&radius, data + at, sizeof radius);
        radii.push_back(std::isfinite(radius) && radius > 0.0 ? radius : std::nan(""));
      }
    ExtendedArmFaults();
    const std::string svg = BatchSvg(radii);
    ExtendedMaskFaults();
    CheckSvg("table.svg", svg);
    return 0;
  }
  std::string_view input = Bytes(data, size);
  Options options;
  if (!CommandLine(input, {"--plot=p%n.svg"}, options) || options.Batch)
    return 0;
  options.Jobs = 1;
  for (const auto &[name, svg] : RunDialogOnce(options, input, false).files)
    CheckSvg(name, svg);
  return 0;
}
