/*
 * Turns the command line into an Options, or into the exit status of a run that ends at once.
 * ReadArguments first sorts argv into given[], one slot for each Option, by the syntax in
 * kOptions, and looks at no value beyond its being there. ParseOptions then checks the values in
 * its own fixed order, whatever the order they were typed in, because later checks read what
 * earlier ones stored: the uncertainty's sizes, for one, depend on --times and --stick. The first
 * error found is reported on standard error and the rest is not looked at.
 */
#include "main/options.h"

#include <iterator>
#include <string_view>

#include "KernDos/kerndos.h"
#include "KernDos/textreal.h"
#include "Plot/pictures.h"
#include "Runtime/errors.h"
#include "Words/measuring.h"
#include "Words/reasons.h"
#include "main/optionvalues.h"

namespace {

// The limit stands again as text in kHelpText and in the message of --samples, as kMostJobs does
// for --jobs: change them together.
constexpr std::uint64_t kMostSamples = 10'000'000;
constexpr std::uint64_t kMostJobs = 1024;
// A stick's bounds: its shadows at the default altitudes (39.5 and 43 degrees) stay normal
// doubles, so that each default shadow gives back its altitude (questions.cc).
constexpr double kShortestStick = 1e-307, kTallestStick = 1e308;

// The same text in both builds, so that one transcript serves them both.
constexpr std::string_view kHelpText[] = {
    "Usage: earthradius [OPTION]...",
    "The radius of the earth from two sites' simultaneous observations of the sun.",
    "Without options the program is the dialogue alone: the answers come from",
    "standard input, the questions and results go to standard output.",
    "",
    "Angles are degrees. The azimuth is counted from the south point, positive",
    "toward the west (the sun in the west 90, in the east -90, in the north 180),",
    "which is also the compass bearing of the shadow; the altitude is measured above",
    "the horizon; the declination and the latitudes are positive to the north. A",
    "compass bearing is counted from the north point, positive toward the east (east",
    "90, south 180, west 270): the sun's azimuth is the sun's bearing - 180.",
    "",
    "  -d, --details        after each result (or in its place when there is none),",
    "                       what the computation found: each site's triangle,",
    "                       latitude, hour angle and local apparent solar time, the",
    "                       difference in longitude, the angle at the earth's",
    "                       centre, the radius, the circumference and the radius",
    "                       against the mean earth radius of 6371.0 km; where a site",
    "                       has two triangles, the radius of every choice of them;",
    "                       with --times each site's declination and longitude,",
    "                       with --stick the altitude each shadow gave",
    "      --latitudes=LAT1,LAT2",
    "                       the sites' approximate latitudes in degrees, signed or",
    "                       with N or S (48.1N,-33.9 or 48.1,33.9S; - for none): a",
    "                       site with two triangles takes the one nearer to it",
    "      --date=WHEN      the sun's apparent declination at WHEN becomes the first",
    "                       default of the declination question; WHEN is a date from",
    "                       1900 to 2100, 2027-03-20 (12:00 UTC), or a date and",
    "                       time, 2027-03-20T11:42 or 2027-03-20 11:42 (UTC), with",
    "                       seconds (11:42:30, 11:42:30.25) and Z or an offset such",
    "                       as +02:00",
    "      --times          each site observed at an instant of its own: a question",
    "                       after each altitude asks for it (WHEN as for --date),",
    "                       each site's declination comes from its instant, and",
    "                       there is no declination question",
    "      --time1=WHEN, --time2=WHEN",
    "                       the first defaults of the two instants (either implies",
    "                       --times); without them --date's WHEN, if given",
    "      --stick=H        a vertical stick of height H (any unit, 1e-307 to",
    "                       1e308): each altitude question asks for the length of",
    "                       its shadow (in the same unit), each azimuth question for",
    "                       the shadow's compass bearing",
    "      --compass        each azimuth question asks for the sun's compass bearing",
    "      --uncertainty=DEG[,PERCENT]",
    "                       after each result, the radius's spread when every typed",
    "                       angle has a normal error of DEG degrees (0 to 90) and",
    "                       the distance one of PERCENT percent (0 to 100, by",
    "                       default 1): the median, the 68 % and 95 % intervals, the",
    "                       samples without a radius and the input that moves it",
    "                       most. Two whole numbers such as 0,2 are refused: write",
    "                       0.2 (degrees) or 0.0,2 (0 degrees and 2 percent)",
    "      --uncertainty=NAME:SIZE[,NAME:SIZE]...",
    "                       the same with a size for each kind of input, each a",
    "                       number with a decimal point: azimuth:DEG, altitude:DEG",
    "                       or altitude:PERCENT% (of a shadow's length),",
    "                       declination:DEG (a typed one), time:SECONDS (each",
    "                       instant), distance:PERCENT%; an input not named has",
    "                       none. Adds the result as RE +- km (68 %) and each",
    "                       input's share of the spread",
    "      --samples=N      samples for --uncertainty, 1 to 10000000 (by default",
    "                       100000)",
    "      --seed=N         seed of the samples, 0 to 18446744073709551615 (by",
    "                       default 1); the same seed gives the same figures on",
    "                       every machine",
    "      --batch[=FILE]   observations from FILE, or standard input when FILE is",
    "                       absent or -, without the dialogue",
    "      --campaign[=FILE]",
    "                       a campaign: a table of schools, one row each (school,",
    "                       latitude, longitude, time, the sun's azimuth, bearing",
    "                       or shadow_bearing or none at local noon, altitude or",
    "                       stick and shadow), from FILE or standard input: the",
    "                       network's radius, its margin, each school's residual",
    "                       and the schools left out",
    "      --refraction[=HPA,CELSIUS]",
    "                       take the air's refraction (at HPA and CELSIUS, by",
    "                       default 1010,10) and the sun's parallax out of every",
    "                       measured altitude, typed or from a shadow; on by",
    "                       default with --campaign (--refraction=none: off)",
    "      --min-angle=DEG  with --campaign, pairs whose map positions lie less",
    "                       than DEG degrees apart are not used (default 2)",
    "      --schools=FILE, --pairs=FILE",
    "                       with --campaign, the schools' and the pairs' figures",
    "                       as CSV tables in FILE",
    "      --jobs=N         compute on N threads, 1 to 1024 (default: one per core);",
    "                       the figures are the same on any number",
    "      --plot=FILE      after each result, its picture as SVG in FILE: the globe",
    "                       with the two sites, the section through them and the",
    "                       centre, with --uncertainty the spread; with --batch the",
    "                       rows' radii; %n in FILE is the pass number (a file a",
    "                       pass), %% a percent sign",
    "  -h, --help           this help, then exit (also /? on Windows)",
    "      --version        the version, then exit",
    "",
    "Exit status: 0 at the end of the dialogue, 1 after an error report or a picture",
    "that could not be written, 2 after a usage error.",
    "The manual: man earthradius, and on Windows earthradius.txt beside the program.",
    "The guide to the experiment, with worked examples: guide.md(.gz) in",
    "/usr/share/doc/earthradius, and on Windows guide.txt beside the program.",
};

// The 0 is handed on by ParseOptions as the exit status, so that the caller ends the run instead
// of starting a dialogue.
int Help() {
  for (std::string_view line : kHelpText)
    WriteLine(line);
  return 0;
}

int Version() {
  // EARTHRADIUS_VERSION must be a string literal, since it is joined to the text before it by the
  // compiler.
  WriteLine("earthradius " EARTHRADIUS_VERSION);
  return 0;
}

// A usage error (after "earthradius: ") on standard error; returns 2.
int UsageError(std::string_view message) {
  // Both lines, with their CR LF spelt out, are put together first and go out in one call of
  // ErrorWrite.
  std::string text = "earthradius: ";
  text += message;
  text += "\r\nTry 'earthradius --help'.\r\n";
  ErrorWrite(text.data(), text.size());
  return 2;
}

// The arguments are read here rather than by an option library: CLI11, the header-only
// one both builds could use, brings <iostream> and libstdc++'s locale machinery into the
// executable, and they cost every start about a quarter of a millisecond (a third of the
// start-up), arguments or none.
enum class Takes { Nothing, Value, OptionalValue };

// The values are the indexes of given[], so they must run from 0 without a gap, with kOptionCount
// last as the array's size. A new option goes before kOptionCount and needs a row in kOptions, or
// the static_assert below stops the build.
enum Option {
  kDetails,
  kHelp,
  kVersion,
  kDate,
  kUncertainty,
  kSamples,
  kSeed,
  kBatch,
  kJobs,
  kTimes,
  kTime1,
  kTime2,
  kStick,
  kCompass,
  kLatitudes,
  kPlot,
  kCampaign,
  kRefraction,
  kMinAngle,
  kSchools,
  kPairs,
  kOptionCount
};

// Each row names its option: the rows may come in any order (as ninja's getopt rows name
// the value they return).
struct OptionName {
  Option id;
  std::string_view name;  // after "--"
  char letter;            // after "-", or 0
  // Nothing refuses a value after =, Value must have one, and OptionalValue may stand alone, its
  // value then staying empty for ParseOptions to interpret.
  Takes takes;
};

// The syntax only: kHelpText is not made from these rows, so a new or renamed option has to be
// entered there by hand as well.
constexpr OptionName kOptions[] = {
    {kDetails, "details", 'd', Takes::Nothing},
    {kHelp, "help", 'h', Takes::Nothing},
    {kVersion, "version", 0, Takes::Nothing},
    {kDate, "date", 0, Takes::Value},
    {kUncertainty, "uncertainty", 0, Takes::Value},
    {kSamples, "samples", 0, Takes::Value},
    {kSeed, "seed", 0, Takes::Value},
    {kBatch, "batch", 0, Takes::OptionalValue},
    {kJobs, "jobs", 0, Takes::Value},
    {kTimes, "times", 0, Takes::Nothing},
    {kTime1, "time1", 0, Takes::Value},
    {kTime2, "time2", 0, Takes::Value},
    {kStick, "stick", 0, Takes::Value},
    {kCompass, "compass", 0, Takes::Nothing},
    {kLatitudes, "latitudes", 0, Takes::Value},
    {kPlot, "plot", 0, Takes::Value},
    {kCampaign, "campaign", 0, Takes::OptionalValue},
    {kRefraction, "refraction", 0, Takes::OptionalValue},
    {kMinAngle, "min-angle", 0, Takes::Value},
    {kSchools, "schools", 0, Takes::Value},
    {kPairs, "pairs", 0, Takes::Value},
};

// Every option has its row, and one only.
constexpr bool EachOptionOnce() {
  for (int id = 0; id < kOptionCount; ++id) {
    // Counts the rows with this id: 0 means a forgotten option, 2 a row copied without changing
    // its id. Either would mislead RowOf or the lookups by name.
    int rows = 0;
    for (const OptionName &option : kOptions)
      rows += option.id == id ? 1 : 0;
    if (rows != 1)
      return false;
  }
  // With one row for each of the 21 ids, a 22nd row could only hold an id outside the range, such
  // as kOptionCount itself, which would index past the end of given[]. Comparing the sizes rules
  // that out.
  return std::size(kOptions) == kOptionCount;
}
static_assert(EachOptionOnce(), "each option has one row in kOptions");

// The row of the option called name (after "--"), or of letter; nullptr where none is.
const OptionName *Named(std::string_view name) {
  // The whole name has to match: a shortened one such as --det finds no row and is reported as
  // unknown.
  for (const OptionName &option : kOptions)
    if (option.name == name)
      return &option;
  return nullptr;
}

// Rows without a short form hold 0 as their letter; the test for 0 keeps them from ever counting
// as a match.
const OptionName *Lettered(char letter) {
  for (const OptionName &option : kOptions)
    if (option.letter != 0 && option.letter == letter)
      return &option;
  return nullptr;
}

// The search has no end test: it relies on the static_assert above, by which each id below
// kOptionCount has its row. Calling it with kOptionCount would run off the table.
const OptionName &RowOf(Option id) {
  const OptionName *row = kOptions;
  while (row->id != id)
    ++row;
  return *row;
}

// The two fields are separate because an option may be present with an empty value, as a bare
// --batch is.
struct Given {
  bool present = false;
  std::string value;  // the last one given
};

// An argument that another option's value may not be: an option itself.
bool LooksLikeOption(std::string_view argument) {
  // A dash followed by a digit does not count, so that a negative number can be a value of its
  // own: -33.9,48.1 is a value, while -d and --date are options. A single - is no option either,
  // as it stands for standard input.
  return argument.size() > 1 && argument[0] == '-' &&
         (argument[1] == '-' || (argument[1] >= 'a' && argument[1] <= 'z') ||
          (argument[1] >= 'A' && argument[1] <= 'Z'));
}

// Sorts the arguments into given[]; the usage error's message, or "" when they fit.
std::string ReadArguments(int argc, char **argv, Given given[]) {
  // Starts at 1, past the program's name. The loop also moves i itself where an option takes the
  // next argument as its value.
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i];
    // An empty kPlatformHelpSwitch means that the platform has none. Without the first test an
    // empty argument would equal it and bring up the help.
    if (kPlatformHelpSwitch[0] != '\0' && argument == kPlatformHelpSwitch) {
      given[kHelp].present = true;
    } else if (argument == "--") {
      // The end of the options: what follows is an operand, and the program takes none.
      if (i + 1 < argc)
        return "unexpected operand " + Quoted(argv[i + 1]);
    } else if (argument.substr(0, 2) == "--") {
      // In --seed=5 the = is at 6, so the name is the 6 - 2 = 4 characters after the dashes.
      // Without an = the length is npos, which takes all the rest. The = can't be found before 2,
      // since both dashes come first, so the subtraction doesn't wrap.
      std::size_t equals = argument.find('=');
      std::string_view name =
          argument.substr(2, equals == std::string_view::npos ? equals : equals - 2);
      const OptionName *option = Named(name);
      if (!option)
        return "unknown option " + Quoted(argument.substr(0, equals));
      const std::string shown = "option " + Quoted("--" + std::string(name));
      Given &g = given[option->id];
      g.present = true;
      // A repeated option starts afresh, so that the last one counts in full: --batch=a.csv
      // followed by a bare --batch leaves no file name behind.
      g.value.clear();
      // Tells an empty value from none at all: --batch alone may pass, but --batch= is refused,
      // although g.value is empty in both.
      bool valued = false;
      if (equals != std::string_view::npos) {
        if (option->takes == Takes::Nothing)
          return shown + " takes no value";
        // After an = anything is taken as it stands, even text with a leading dash, so this form
        // can give values that the form with a space would read as options.
        g.value = argument.substr(equals + 1);
        valued = true;
      } else if (option->takes != Takes::Nothing && i + 1 < argc && !LooksLikeOption(argv[i + 1]) &&
                 (option->takes == Takes::Value || argv[i + 1][0] != '-' ||
                  std::string_view(argv[i + 1]) == "-")) {
        // An option that must have a value takes a next argument such as -33.9,48.1. One that may
        // go without takes it only when it has no leading dash or is a single -, so after --batch
        // the text -5 is left to be read as an argument of its own. The ++i keeps a value that was
        // taken from being read again as an operand.
        g.value = argv[++i];
        valued = true;
      }
      // A value given is never empty, whether the option needs one or may go without.
      if ((valued || option->takes == Takes::Value) && g.value.empty())
        return shown + " needs a value";
    } else if (argument.size() > 1 && argument[0] == '-') {
      // Letters may be joined: -dh is -d and -h.
      for (char letter : argument.substr(1)) {
        const OptionName *option = Lettered(letter);
        if (!option)
          return "unknown option " + Quoted(std::string{'-', letter});
        // No value is read here, which suits the two rows that have a letter, as both take
        // nothing. A letter for an option with a value would need more than its row in kOptions.
        given[option->id].present = true;
      }
    } else {
      // A single - that no option took as its value ends here too, as does an empty argument.
      return "unexpected operand " + Quoted(argument);
    }
  }
  return "";
}

}  // namespace

// Returns -1 when the run is to go on, 0 after the help or the version, and 2 after a usage error.
// Values are stored as they are checked, so after a 2 the options may be half filled and are not
// to be used.
int ParseOptions(int argc, char **argv, Options &options) {
  Given given[kOptionCount];
  if (std::string error = ReadArguments(argc, argv, given); !error.empty())
    return UsageError(error);

  options.Details = given[kDetails].present;
  // Bound whether or not the options were given; the text of an absent one is empty, so each use
  // below asks for present first.
  const std::string &date = given[kDate].value, &uncertainty = given[kUncertainty].value,
                    &samples = given[kSamples].value, &seed = given[kSeed].value;
  if (given[kDate].present) {
    if (!ParseInstant(date, options.Date))
      return UsageError("--date: " + Quoted(date) + " " + std::string(kNotAnInstant));
    options.HasDate = true;
    // The text is kept as typed beside the instant it gave.
    options.DateText = date;
  }
  for (Option option : {kTime1, kTime2}) {
    const std::string &when = given[option].value;
    // Serves only to check the text: the parsed value is dropped and what was typed is kept, in
    // Time1Text or Time2Text.
    Instant instant;
    if (!given[option].present)
      continue;
    if (!ParseInstant(when, instant))
      return UsageError(std::string(option == kTime1 ? "--time1: " : "--time2: ") + Quoted(when) +
                        " " + std::string(kNotAnInstant));
    (option == kTime1 ? options.Time1Text : options.Time2Text) = when;
  }
  // Has to come before the checks of --uncertainty, which ask How.Sun whether the run has
  // instants.
  if (given[kTimes].present || given[kTime1].present || given[kTime2].present)
    options.How.Sun = SunBy::Instants;
  if (given[kStick].present) {
    const std::string &height = given[kStick].value;
    // The lower bound is written as a negated >= so that a NaN, for which every comparison is
    // false, would be refused as well.
    if (!ReadNumber(height, options.StickHeight, true) ||
        !(options.StickHeight >= kShortestStick) || options.StickHeight > kTallestStick)
      return UsageError("--stick: " + Quoted(height) + " is not a height from 1e-307 to 1e308");
    // A stick changes both measurements, not only the altitude: the azimuth then comes from the
    // bearing of the same shadow.
    options.How.Azimuth = AzimuthBy::ShadowBearing;
    options.How.Altitude = AltitudeBy::Shadow;
    options.StickText = height;
  }
  // Both options set How.Azimuth, so without this test the assignment below would silently replace
  // the shadow's bearing by the sun's.
  if (given[kCompass].present && given[kStick].present)
    return UsageError(
        "options '--compass' and '--stick' exclude each other: with a stick "
        "the azimuth is the shadow's bearing");
  if (given[kCompass].present)
    options.How.Azimuth = AzimuthBy::SunBearing;
  if (given[kUncertainty].present) {
    // A colon occurs only in the form with names, so it decides which of the two parsers gets the
    // text.
    if (uncertainty.find(':') != std::string::npos) {
      // A set of bits, one of them kTimeSize and one kDeclinationSize, filled in by the call
      // below. It has no value before that and is read only once the parser has returned no error.
      unsigned named;
      if (std::string error = ParseNamedUncertainty(uncertainty, options.Uncertainty, named);
          !error.empty())
        return UsageError("--uncertainty: " + error);
      // The dialogue's inputs follow from the options; a table's from its columns.
      const bool instants = options.How.Sun == SunBy::Instants;
      // A size that no input of the run could use is refused rather than ignored. With --batch
      // this check and the next are passed over.
      if ((named & kTimeSize) && !instants && !given[kBatch].present)
        return UsageError(
            "--uncertainty: the size of time is for the sites' instants, and the run has none"
            " (--times, --time1, --time2)");
      if ((named & kDeclinationSize) && instants && !given[kBatch].present)
        return UsageError(
            "--uncertainty: the size of declination is for a typed one, and with --times each"
            " site's declination comes from its instant");
      // The altitude's size in the unit its kind samples it in.
      const bool shadows = Facts(options.How.Altitude).Unit == SampledUnit::Percent;
      if (options.Uncertainty.ShadowPercent > 0.0 && !shadows)
        return UsageError("--uncertainty: a shadow's length (altitude:PERCENT%) needs --stick");
      if (options.Uncertainty.AltitudeError > 0.0 && shadows)
        return UsageError(
            "--uncertainty: with --stick the altitude's size is a percent of "
            "the shadow's length, altitude:PERCENT%");
    } else if (AmbiguousUncertainty(uncertainty)) {
      // This case is sorted out before ParseUncertainty sees the text: 0,2 can mean 0.2 degrees or
      // 0 degrees and 2 percent, and is refused rather than read as either.
      return UsageError("--uncertainty: " + Quoted(uncertainty) +
                        " could be one number with a decimal comma: write the degrees with a "
                        "decimal point (0.2, or 0.0,2 for 0 degrees and 2 percent)");
    } else if (std::string error = ParseUncertainty(uncertainty, options.Uncertainty);
               !error.empty()) {
      return UsageError("--uncertainty: " + error);
    }
    // Set only once the sizes are accepted; --samples and --seed below ask for this flag, so this
    // block has to stay before theirs.
    options.HasUncertainty = true;
  }
  if (given[kSamples].present) {
    // A reference, so the number is already in the options when its range is checked; the error
    // return then ends the run. The number is unsigned, which leaves 0 as the one value below the
    // range.
    std::uint64_t &n = options.Uncertainty.Samples;
    if (!ParseWhole(samples, n) || n < 1 || n > kMostSamples)
      return UsageError("--samples: " + Quoted(samples) +
                        " is not a whole number from 1 to 10000000");
  }
  // No range test is needed after the parser: the largest seed, 18446744073709551615, is 2^64 - 1,
  // the most that 64 bits hold.
  if (given[kSeed].present && !ParseWhole(seed, options.Uncertainty.Seed))
    return UsageError("--seed: " + Quoted(seed) +
                      " is not a whole number from 0 to 18446744073709551615");
  // Comes after the checks of the values, so a malformed number is reported before the missing
  // --uncertainty. When both options are given, the message names --samples.
  if ((given[kSamples].present || given[kSeed].present) && !options.HasUncertainty)
    return UsageError(std::string("option '") + (given[kSamples].present ? "--samples" : "--seed") +
                      "' needs --uncertainty");
  if (given[kJobs].present) {
    std::uint64_t n;
    if (!ParseWhole(given[kJobs].value, n) || n < 1 || n > kMostJobs)
      return UsageError("--jobs: " + Quoted(given[kJobs].value) +
                        " is not a whole number from 1 to 1024");
    // The range check has kept n to 1024 at most, so the narrower type loses nothing. Without
    // --jobs the field keeps its initial value.
    options.Jobs = static_cast<unsigned>(n);
  }
  if (given[kLatitudes].present) {
    const std::string &latitudes = given[kLatitudes].value;
    if (!ParseLatitudes(latitudes, options.Latitudes))
      return UsageError("--latitudes: " + Quoted(latitudes) +
                        " is not LAT1,LAT2 with each a latitude from -90 to 90 degrees"
                        " (48.1, -33.9, 33.9S) or -");
    // Asked only after the text has been parsed, so with --batch a malformed pair is reported as
    // such first.
    if (given[kBatch].present)
      return UsageError(
          "option '--latitudes' is for the dialogue; a table gives the columns"
          " approx_latitude1 and approx_latitude2");
  }
  if (given[kPlot].present) {
    // A wrong % is found here, before any computing, and not when the first picture is to be
    // written.
    if (!PictureNameValid(given[kPlot].value))
      return UsageError("--plot: " + Quoted(given[kPlot].value) +
                        " has a % that is not %n (the pass number) or %%");
    options.HasPlot = true;
    options.PlotFile = given[kPlot].value;
  }
  if (given[kRefraction].present) {
    const std::string &air = given[kRefraction].value;
    // There are three cases: none switches the correction off, a bare --refraction switches it on
    // and leaves RefractionAir as it was, and a pair such as 1010,10 switches it on and replaces
    // the air.
    options.Refraction = air != "none";
    if (options.Refraction && !air.empty() && !ParseAir(air, options.RefractionAir))
      return UsageError("--refraction: " + Quoted(air) +
                        " is not HPA,CELSIUS (a pressure above 0 hPa and a temperature above "
                        "-273 C, with decimal points) or none");
  }
  // Both ends are allowed, 0 and 180. The negated >= would refuse a NaN too, as for --stick.
  if (given[kMinAngle].present && (!ReadNumber(given[kMinAngle].value, options.MinimumAngle) ||
                                   !(options.MinimumAngle >= 0.0) || options.MinimumAngle > 180.0))
    return UsageError("--min-angle: " + Quoted(given[kMinAngle].value) +
                      " is not a number of degrees from 0 to 180");
  // ReadArguments lets no empty value through for these two, so an empty name here means that the
  // option was not given.
  options.SchoolsFile = given[kSchools].value;
  options.PairsFile = given[kPairs].value;
  if (given[kCampaign].present) {
    options.Campaign = true;
    // A bare --campaign leaves its value empty, which becomes -, the name for standard input;
    // --batch does the same below.
    options.CampaignFile = given[kCampaign].value.empty() ? "-" : given[kCampaign].value;
    // Makes the correction the default of a campaign: without --refraction the result is true,
    // with --refraction=none it stays false, and with 1010,10 it stays true. The block of
    // --refraction has to run first, since its answer is read here.
    options.Refraction = !given[kRefraction].present || options.Refraction;
    // A campaign's table says how each school measured.
    for (Option option : {kBatch, kTimes, kTime1, kTime2, kStick, kCompass, kLatitudes,
                          kUncertainty, kDate, kDetails})
      if (given[option].present)
        return UsageError("option " + Quoted("--" + std::string(RowOf(option).name)) +
                          " is not for --campaign: its table names its columns (see --help)");
  } else {
    // These three act on a campaign alone, so elsewhere they are refused instead of being passed
    // over in silence.
    for (Option option : {kMinAngle, kSchools, kPairs})
      if (given[option].present)
        return UsageError("option " + Quoted("--" + std::string(RowOf(option).name)) +
                          " needs --campaign");
  }
  // Never reached together with --campaign, which has refused --batch above, so at most one of
  // Campaign and Batch is set when the caller chooses its mode.
  if (given[kBatch].present) {
    options.Batch = true;
    options.BatchFile = given[kBatch].value.empty() ? "-" : given[kBatch].value;
    // A table says in its columns how its sites measured.
    for (Option option : {kTimes, kTime1, kTime2, kStick, kCompass})
      if (given[option].present)
        return UsageError("option " + Quoted("--" + std::string(RowOf(option).name)) +
                          " is for the dialogue: a table names its columns (see --help)");
  }

  // Answered last, so a usage error anywhere on the line comes before the help: --help with an
  // unknown option gives the error and 2. With both options given, the help wins over the version.
  if (given[kHelp].present)
    return Help();
  if (given[kVersion].present)
    return Version();
  // Below every exit status, so the caller can tell it from the 0 of the help and the version.
  return -1;
}
