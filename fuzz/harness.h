// What the fuzz targets share: a command line taken from the input, and the pictures
// read back as XML.
//
// Arguments splits a text into the arguments between separator bytes (empty ones
// included, so "--date" "" can be given; an empty text has none); at most
// kMostArguments are taken, the rest of the text dropped. ParseArguments runs the program's ParseOptions on "earthradius" and
// them, with the console in memory started afresh on no input: its status as
// ParseOptions returns it, the usage error or help in the memory streams.
// FirstLine splits the input at its first LF: the line before it, the rest after it (an
// input without one is all line).
// CommandLine takes the input's first line as the words after `first` (the options a
// target always gives), parses them as ParseArguments does, and keeps the rest in input:
// true where the run would go on (no usage error, no help). WorkersOf is the workers
// --jobs names, 1 without it, at most kMostWorkers.
// RunDialogOnce runs the dialogue with the options on the input, from a fresh state, as
// the program runs it, with the x87 traps armed as there: what it wrote, its status and
// the last once-more answer. --samples is bounded (kMostSamples) so an input with
// --uncertainty stays fast.
// CheckSvg parses a picture with libxml2, strictly (no network, no entities loaded, no
// recovery), and aborts, naming the file, unless it is well-formed XML whose root is an
// svg element in the SVG namespace.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "main/options.h"

inline constexpr std::size_t kMostArguments = 24;
inline constexpr std::uint64_t kMostSamples = 8;
// The workers a run takes at the most: each costs a thread start.
inline constexpr unsigned kMostWorkers = 4;

struct DialogOutcome {
  int status;
  std::string output, errors;
  std::map<std::string, std::string> files;
  bool inputEnded;
  char answer;
};

std::vector<std::string> Arguments(std::string_view text, char separator);
int ParseArguments(const std::vector<std::string> &arguments, Options &options);
std::string_view FirstLine(std::string_view &input);
bool CommandLine(std::string_view &input, std::vector<std::string> first, Options &options);
unsigned WorkersOf(const Options &options);
DialogOutcome RunDialogOnce(const Options &options, std::string_view input, bool pieces);
void CheckSvg(const std::string &name, const std::string &svg);

inline std::string_view Bytes(const std::uint8_t *data, std::size_t size) {
  return {reinterpret_cast<const char *>(data), size};
}
