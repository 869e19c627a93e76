#include "main/options.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include <CLI/CLI.hpp>

#include "KernDos/kerndos.h"
#include "Runtime/errors.h"

namespace {

constexpr std::uint64_t kMostSamples = 10'000'000;

// The same text in both builds, so that one transcript serves them both.
constexpr std::string_view kHelp[] = {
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
    "  -h, --help               this help, then exit (also /? on Windows)",
    "      --version            the version, then exit",
    "",
    "Exit status: 0 at the end of the dialogue, 1 after an error report, 2 after a usage",
    "error.",
};

int Help() {
  for (std::string_view line : kHelp)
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

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

}  // namespace

int UsageError(std::string_view message) {
  std::string text = "earthradius: " + std::string(message) + "\r\nTry 'earthradius --help'.\r\n";
  ErrorWrite(text.data(), text.size());
  return 2;
}

int ParseOptions(int argc, char **argv, Options &options) {
  bool help = false, version = false;
  std::string date, uncertainty, samples, seed, batch;
  CLI::App app;
  app.set_help_flag();
  app.allow_extras();
  app.add_flag("-h,--help", help);
  app.add_flag("--version", version);
  app.add_flag("-d,--details", options.Details);
  // A value option given without a value leaves its text empty: the checks below name it.
  auto valued = [&](const char *name, std::string &text) {
    return app.add_option(name, text)->expected(0, 1)->multi_option_policy(
        CLI::MultiOptionPolicy::TakeLast);
  };
  CLI::Option *dateOption = valued("--date", date);
  CLI::Option *uncertaintyOption = valued("--uncertainty", uncertainty);
  CLI::Option *samplesOption = valued("--samples", samples);
  CLI::Option *seedOption = valued("--seed", seed);
  CLI::Option *batchOption = valued("--batch", batch);

  // CLI11 takes the arguments last first.
  std::vector<std::string> arguments;
  for (int i = argc - 1; i >= 1; --i) {
    std::string_view argument = argv[i];
    for (std::string_view flag : {"--help", "--version", "--details"})
      if (argument.substr(0, flag.size() + 1) == std::string(flag) + "=")
        return UsageError("option '" + std::string(flag) + "' takes no value");
    if (kPlatformHelpSwitch[0] != '\0' && argument == kPlatformHelpSwitch)
      help = true;
    else
      arguments.emplace_back(argument);
  }
  try {
    app.parse(arguments);
  } catch (const CLI::ParseError &error) {
    return UsageError(error.what());
  }
  // "--" ends the options: what follows it is an operand, and the program takes none.
  bool operands = false;
  for (const std::string &extra : app.remaining()) {
    if (!operands && extra == "--") {
      operands = true;
      continue;
    }
    if (!operands && extra.size() > 1 && extra[0] == '-')
      return UsageError("unknown option " + Quoted(extra));
    return UsageError("unexpected operand " + Quoted(extra));
  }

  const std::pair<CLI::Option *, const std::string *> values[] = {
      {dateOption, &date}, {uncertaintyOption, &uncertainty},
      {samplesOption, &samples}, {seedOption, &seed}};
  for (auto [option, text] : values)
    if (option->count() && text->empty())
      return UsageError("option '" + option->get_name() + "' needs a value");

  if (dateOption->count()) {
    if (!ParseInstant(date, options.Date))
      return UsageError("--date: " + Quoted(date) +
                        " is not a date (and time) in ISO 8601 from 1900 to 2100");
    options.HasDate = true;
  }
  if (uncertaintyOption->count()) {
    if (!ParseUncertainty(uncertainty, options.Uncertainty))
      return UsageError("--uncertainty: " + Quoted(uncertainty) +
                        " is not DEG[,PERCENT] with DEG from 0 to 90 and PERCENT from 0 to 100");
    options.HasUncertainty = true;
  }
  if (samplesOption->count()) {
    std::uint64_t &n = options.Uncertainty.Samples;
    if (!ParseWhole(samples, n) || n < 1 || n > kMostSamples)
      return UsageError("--samples: " + Quoted(samples) +
                        " is not a whole number from 1 to 10000000");
  }
  if (seedOption->count() && !ParseWhole(seed, options.Uncertainty.Seed))
    return UsageError("--seed: " + Quoted(seed) +
                      " is not a whole number from 0 to 18446744073709551615");
  if ((samplesOption->count() || seedOption->count()) && !options.HasUncertainty)
    return UsageError(std::string("option '") + (samplesOption->count() ? "--samples" : "--seed") +
                      "' needs --uncertainty");
  if (batchOption->count()) {
    options.Batch = true;
    options.BatchFile = batch.empty() ? "-" : batch;
  }

  if (help)
    return Help();
  if (version)
    return Version();
  return -1;
}
