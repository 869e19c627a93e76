#include "main/options.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "KernDos/kerndos.h"
#include "Runtime/errors.h"

namespace {

constexpr std::uint64_t kMostSamples = 10'000'000;
constexpr std::uint64_t kMostJobs = 1024;

// The same text in both builds, so that one transcript serves them both.
constexpr std::string_view kHelpText[] = {
    "Usage: earthradius [OPTION]...",
    "The radius of the earth from two sites' simultaneous observations of the sun.",
    "Without options the program is the dialogue alone: the answers come from standard",
    "input, the questions and results go to standard output.",
    "",
    "  -d, --details            after each result (or in its place when there is none),",
    "                           what the computation found: each site's triangle,",
    "                           latitude, hour angle and local apparent solar time, the",
    "                           difference in longitude, the angle at the earth's centre,",
    "                           the radius, the circumference and the radius against the",
    "                           mean earth radius of 6371.0 km",
    "      --date=WHEN          the sun's apparent declination at WHEN becomes the first",
    "                           default of the declination question; WHEN is ISO 8601",
    "                           from 1900 to 2100: 2027-03-20 (12:00 UTC),",
    "                           2027-03-20T11:42 (UTC), 2027-03-20T11:42:30Z,",
    "                           2027-03-20T13:42+02:00",
    "      --uncertainty=DEG[,PERCENT]",
    "                           after each result, the radius's spread when every typed",
    "                           angle has a normal error of DEG degrees (0 to 90) and the",
    "                           distance one of PERCENT percent (0 to 100, default 1):",
    "                           the median, the 68 % and 95 % intervals, the samples",
    "                           without a radius and the input that moves it most",
    "      --samples=N          samples for --uncertainty, 1 to 10000000 (default 100000)",
    "      --seed=N             seed of the samples, 0 to 18446744073709551615 (default 1);",
    "                           the same seed gives the same figures on every machine",
    "      --batch[=FILE]       observations from FILE, or standard input when FILE is",
    "                           absent or -, without the dialogue",
    "      --jobs=N             compute on N threads, 1 to 1024 (default: one a core);",
    "                           the figures are the same on any number",
    "  -h, --help               this help, then exit (also /? on Windows)",
    "      --version            the version, then exit",
    "",
    "Exit status: 0 at the end of the dialogue, 1 after an error report, 2 after a usage",
    "error.",
};

int Help() {
  for (std::string_view line : kHelpText)
    WriteLine(line);
  return 0;
}

int Version() {
  WriteLine("earthradius " EARTHRADIUS_VERSION);
  return 0;
}

bool ParseNumber(std::string_view text, double &value) {
  const char *end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end && std::isfinite(value);
}

bool ParseWhole(std::string_view text, std::uint64_t &value) {
  const char *end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  return !text.empty() && error == std::errc() && stop == end;
}

// DEG[,PERCENT], each a decimal number within its range.
bool ParseUncertainty(std::string_view text, UncertaintyOptions &u) {
  std::size_t comma = text.find(',');
  std::string_view percent = comma == std::string_view::npos ? "" : text.substr(comma + 1);
  if (!ParseNumber(text.substr(0, comma), u.AngleError) || !(u.AngleError >= 0.0) ||
      u.AngleError > 90.0)
    return false;
  if (comma == std::string_view::npos)
    return true;
  return ParseNumber(percent, u.DistancePercent) && u.DistancePercent >= 0.0 &&
         u.DistancePercent <= 100.0;
}

// Appended piece by piece: GCC 12 sees a false overlap in "'" + std::string(text).
std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  quoted += text;
  quoted += '\'';
  return quoted;
}


// The arguments are read here rather than by an option library: CLI11, the header-only
// one both builds could use, brings <iostream> and libstdc++'s locale machinery into the
// executable, and they cost every start about a quarter of a millisecond (a third of the
// start-up), arguments or none.
enum class Takes { Nothing, Value, OptionalValue };

struct OptionName {
  std::string_view name;  // after "--"
  char letter;            // after "-", or 0
  Takes takes;
};

constexpr OptionName kOptions[] = {
    {"details", 'd', Takes::Nothing},   {"help", 'h', Takes::Nothing},
    {"version", 0, Takes::Nothing},     {"date", 0, Takes::Value},
    {"uncertainty", 0, Takes::Value},   {"samples", 0, Takes::Value},
    {"seed", 0, Takes::Value},          {"batch", 0, Takes::OptionalValue},
    {"jobs", 0, Takes::Value},
};
enum { kDetails, kHelp, kVersion, kDate, kUncertainty, kSamples, kSeed, kBatch, kJobs, kOptionCount };

struct Given {
  bool present = false;
  std::string value;  // the last one given
};

// An argument that another option's value may not be: an option itself.
bool LooksLikeOption(std::string_view argument) {
  return argument.size() > 1 && argument[0] == '-' &&
         (argument[1] == '-' || (argument[1] >= 'a' && argument[1] <= 'z') ||
          (argument[1] >= 'A' && argument[1] <= 'Z'));
}

// Sorts the arguments into given[]; the usage error's message, or "" when they fit.
std::string ReadArguments(int argc, char **argv, Given given[]) {
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i];
    if (kPlatformHelpSwitch[0] != '\0' && argument == kPlatformHelpSwitch) {
      given[kHelp].present = true;
    } else if (argument == "--") {
      // The end of the options: what follows is an operand, and the program takes none.
      if (i + 1 < argc)
        return "unexpected operand " + Quoted(argv[i + 1]);
    } else if (argument.substr(0, 2) == "--") {
      std::size_t equals = argument.find('=');
      std::string_view name = argument.substr(2, equals == std::string_view::npos ? equals : equals - 2);
      int option = 0;
      while (option < kOptionCount && kOptions[option].name != name)
        ++option;
      if (option == kOptionCount)
        return "unknown option " + Quoted(argument.substr(0, equals));
      const std::string shown = "option " + Quoted("--" + std::string(name));
      Given &g = given[option];
      g.present = true;
      g.value.clear();
      bool valued = false;
      if (equals != std::string_view::npos) {
        if (kOptions[option].takes == Takes::Nothing)
          return shown + " takes no value";
        g.value = argument.substr(equals + 1);
        valued = true;
      } else if (kOptions[option].takes != Takes::Nothing && i + 1 < argc &&
                 !LooksLikeOption(argv[i + 1]) &&
                 (kOptions[option].takes == Takes::Value || argv[i + 1][0] != '-' ||
                  std::string_view(argv[i + 1]) == "-")) {
        g.value = argv[++i];
        valued = true;
      }
      // A value given is never empty, whether the option needs one or may go without.
      if ((valued || kOptions[option].takes == Takes::Value) && g.value.empty())
        return shown + " needs a value";
    } else if (argument.size() > 1 && argument[0] == '-') {
      for (char letter : argument.substr(1)) {
        int option = 0;
        while (option < kOptionCount && kOptions[option].letter != letter)
          ++option;
        if (option == kOptionCount)
          return "unknown option " + Quoted(std::string{'-', letter});
        given[option].present = true;
      }
    } else {
      return "unexpected operand " + Quoted(argument);
    }
  }
  return "";
}

}  // namespace

int UsageError(std::string_view message) {
  std::string text = "earthradius: ";
  text += message;
  text += "\r\nTry 'earthradius --help'.\r\n";
  ErrorWrite(text.data(), text.size());
  return 2;
}

int ParseOptions(int argc, char **argv, Options &options) {
  Given given[kOptionCount];
  if (std::string error = ReadArguments(argc, argv, given); !error.empty())
    return UsageError(error);

  options.Details = given[kDetails].present;
  const std::string &date = given[kDate].value, &uncertainty = given[kUncertainty].value,
                    &samples = given[kSamples].value, &seed = given[kSeed].value;
  if (given[kDate].present) {
    if (!ParseInstant(date, options.Date))
      return UsageError("--date: " + Quoted(date) +
                        " is not a date (and time) in ISO 8601 from 1900 to 2100");
    options.HasDate = true;
  }
  if (given[kUncertainty].present) {
    if (!ParseUncertainty(uncertainty, options.Uncertainty))
      return UsageError("--uncertainty: " + Quoted(uncertainty) +
                        " is not DEG[,PERCENT] with DEG from 0 to 90 and PERCENT from 0 to 100");
    options.HasUncertainty = true;
  }
  if (given[kSamples].present) {
    std::uint64_t &n = options.Uncertainty.Samples;
    if (!ParseWhole(samples, n) || n < 1 || n > kMostSamples)
      return UsageError("--samples: " + Quoted(samples) +
                        " is not a whole number from 1 to 10000000");
  }
  if (given[kSeed].present && !ParseWhole(seed, options.Uncertainty.Seed))
    return UsageError("--seed: " + Quoted(seed) +
                      " is not a whole number from 0 to 18446744073709551615");
  if ((given[kSamples].present || given[kSeed].present) && !options.HasUncertainty)
    return UsageError(std::string("option '") + (given[kSamples].present ? "--samples" : "--seed") +
                      "' needs --uncertainty");
  if (given[kJobs].present) {
    std::uint64_t n;
    if (!ParseWhole(given[kJobs].value, n) || n < 1 || n > kMostJobs)
      return UsageError("--jobs: " + Quoted(given[kJobs].value) +
                        " is not a whole number from 1 to 1024");
    options.Jobs = static_cast<unsigned>(n);
  }
  if (given[kBatch].present) {
    options.Batch = true;
    options.BatchFile = given[kBatch].value.empty() ? "-" : given[kBatch].value;
  }

  if (given[kHelp].present)
    return Help();
  if (given[kVersion].present)
    return Version();
  return -1;
}
