// The command line: what the options set, and the usage errors of the program itself
// (which parses with the x87 traps armed, so a parse that trapped would show as SIGFPE).
#include "main/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Arith/extended.h"
#include "Runtime/errors.h"
#include "support/armed.h"
#include "support/latitude_cases.h"
#include "support/run.h"

namespace {

// Drives the option parser at two levels. The OptionsArmed tests call ParseOptions in process
// through Parse and read the fields it set, where -1 means the run goes on and 2 is the status of
// a usage error. The UsageErrors and HelpAndVersion tests run the whole program through
// testrun::RunArguments and judge its exit status and its two output streams. No state passes from
// one parse to the next, because each starts from a fresh or newly reset Options. A new option
// needs its fields checked in the first group and its refusals added to the table in the second.
class OptionsArmed : public Armed {};

// Builds the argument vector main would get. The arguments come by value, so their characters are
// writable and last for the call alone; text the caller reads from options afterwards must not
// point into them.
int Parse(std::vector<std::string> arguments, Options &options) {
  // The program's name takes slot 0, as in a real run. The cast drops the literal's const, so the
  // parser must not write to this entry.
  std::vector<char *> argv{const_cast<char *>("earthradius")};
  // By reference, because data() must point into the strings of arguments. A copy made for each
  // turn would be gone before the parse and leave its pointer dangling.
  for (std::string &argument : arguments)
    argv.push_back(argument.data());
  // The closing null is in the vector but not in the count, as C has it for main: {"-d"} gives
  // three entries and a count of 2.
  argv.push_back(nullptr);
  return ParseOptions(static_cast<int>(argv.size() - 1), argv.data(), options);
}

// In the calls below, o = {} resets o and then passes that same object, so a value left by an
// earlier parse cannot satisfy a later check. The return value is asserted rather than expected,
// since the fields tell nothing after a refused command line.
TEST_F(OptionsArmed, WhatTheOptionsSet) {
  Options o;
  ASSERT_EQ(Parse({}, o), -1);
  EXPECT_FALSE(o.Details || o.HasDate || o.HasUncertainty || o.Batch);

  // Both spellings of a value at once: --date takes it from the next argument, --uncertainty after
  // the equals sign. A lone 0.25 sets the angle, and the checks on the percent, samples and seed
  // then pin their defaults.
  ASSERT_EQ(Parse({"-d", "--date", "2027-03-20T11:42Z", "--uncertainty=0.25"}, o = {}), -1);
  EXPECT_TRUE(o.Details);
  EXPECT_TRUE(o.HasDate);
  // 2461484.5 is the Julian day at 0h UTC of that date, and 11:42 is 702 of the day's 1440
  // minutes, or 0.4875, so the value is near 2461484.9875. A double's step at this size is about
  // 4.7e-10 day, which the tolerance of 1e-8, under a millisecond, leaves room for.
  EXPECT_NEAR(o.Date.JulianDayUtc, 2461484.5 + (11 * 60 + 42) / 1440.0, 1e-8);
  EXPECT_TRUE(o.HasUncertainty);
  EXPECT_EQ(o.Uncertainty.AngleError, 0.25);
  EXPECT_EQ(o.Uncertainty.DistancePercent, 1.0);
  EXPECT_EQ(o.Uncertainty.Samples, 100000u);
  EXPECT_EQ(o.Uncertainty.Seed, 1u);

  // The upper ends of both counts: 10000001 samples and the seed 18446744073709551616, one past
  // the largest 64-bit unsigned number, are refused in the table of usage errors. The point in 2.5
  // makes "0,2.5" a pair, where "0,1" is refused because it could be one number with a decimal
  // comma.
  ASSERT_EQ(Parse({"--uncertainty", "0,2.5", "--samples", "10000000", "--seed=18446744073709551615",
                   "--details"},
                  o = {}),
            -1);
  EXPECT_EQ(o.Uncertainty.AngleError, 0.0);
  EXPECT_EQ(o.Uncertainty.DistancePercent, 2.5);
  EXPECT_EQ(o.Uncertainty.Samples, 10000000u);
  EXPECT_EQ(o.Uncertainty.Seed, 18446744073709551615u);
  EXPECT_TRUE(o.Details);

  // The last of a repeated option counts.
  ASSERT_EQ(Parse({"--uncertainty=1", "--uncertainty=90.0,100", "--seed=0"}, o = {}), -1);
  // Both numbers come from the second --uncertainty; the first alone would have given an angle of
  // 1. They are also the largest sizes accepted, as 90.5 and 100.5 are refused. The seed 0 is a
  // value in its own right and does not fall back to the default 1.
  EXPECT_EQ(o.Uncertainty.AngleError, 90.0);
  EXPECT_EQ(o.Uncertainty.DistancePercent, 100.0);
  EXPECT_EQ(o.Uncertainty.Seed, 0u);

  // The value of --batch may be left out, and the file is then "-", the same as when "-" is
  // written. An empty value is not the same as none: "--batch=" is a usage error.
  ASSERT_EQ(Parse({"--batch"}, o = {}), -1);
  EXPECT_TRUE(o.Batch);
  EXPECT_EQ(o.BatchFile, "-");
  ASSERT_EQ(Parse({"--batch=sites.txt", "-d"}, o = {}), -1);
  EXPECT_EQ(o.BatchFile, "sites.txt");
  EXPECT_TRUE(o.Details);
  ASSERT_EQ(Parse({"--batch", "-"}, o = {}), -1);
  EXPECT_EQ(o.BatchFile, "-");
  ASSERT_EQ(Parse({"--batch=-"}, o = {}), -1);
  EXPECT_EQ(o.BatchFile, "-");

  // The ways of measuring.
  ASSERT_EQ(Parse({"--time2=2027-03-20T13:42+02:00", "--stick", "1,5"}, o = {}), -1);
  // One instant is enough to choose this way of measuring; the other's text stays empty. The text
  // is kept as typed, offset included, and not turned into 11:42 UTC.
  EXPECT_EQ(o.How.Sun, SunBy::Instants);
  EXPECT_EQ(o.Time1Text, "");
  EXPECT_EQ(o.Time2Text, "2027-03-20T13:42+02:00");
  // --stick changes two measures together: the altitude comes from the shadow's length and the
  // azimuth from the shadow's bearing. That is why it excludes --compass, which sets the azimuth
  // to another way.
  EXPECT_EQ(o.How.Altitude, AltitudeBy::Shadow);
  EXPECT_EQ(o.How.Azimuth, AzimuthBy::ShadowBearing);
  // Here the comma is a decimal comma, since a stick has one height. StickText still holds the
  // comma as it was typed.
  EXPECT_EQ(o.StickHeight, 1.5);
  EXPECT_EQ(o.StickText, "1,5");
  ASSERT_EQ(Parse({"--times", "--compass", "--date=2027-03-20"}, o = {}), -1);
  EXPECT_TRUE(o.How.Sun == SunBy::Instants && o.How.Azimuth == AzimuthBy::SunBearing &&
              o.How.Altitude == AltitudeBy::Altitude && o.HasDate);
  EXPECT_EQ(o.DateText, "2027-03-20");

  // Sizes by name; the ones not named are none, the distance's too.
  ASSERT_EQ(
      Parse({"--times", "--uncertainty=time:30s,azimuth:0.5,altitude:0.25", "--samples=7"}, o = {}),
      -1);
  // Named tells this form from the ANGLE,PERCENT form. It matters for what is left out: a lone
  // angle leaves the distance at 1 percent, while a named list leaves an unnamed distance at 0.
  EXPECT_TRUE(o.HasUncertainty && o.Uncertainty.Named);
  EXPECT_EQ(o.Uncertainty.AzimuthError, 0.5);
  EXPECT_EQ(o.Uncertainty.AltitudeError, 0.25);
  EXPECT_EQ(o.Uncertainty.TimeError, 30.0);
  EXPECT_EQ(o.Uncertainty.DeclinationError, 0.0);
  EXPECT_EQ(o.Uncertainty.DistancePercent, 0.0);
  EXPECT_EQ(o.Uncertainty.ShadowPercent, 0.0);
  EXPECT_EQ(o.Uncertainty.Samples, 7u);
  ASSERT_EQ(Parse({"--stick=2", "--uncertainty=altitude:2.5%,declination:0.1,distance:1%"}, o = {}),
            -1);
  // With --stick the altitude's size is a percent of the shadow's length, so 2.5% lands in
  // ShadowPercent and AltitudeError stays 0. Without --stick the same percent is a usage error,
  // and with it a size in degrees is one.
  EXPECT_EQ(o.Uncertainty.ShadowPercent, 2.5);
  EXPECT_EQ(o.Uncertainty.AltitudeError, 0.0);
  // An exact comparison: the parser must arrive at the very double the compiler makes of 0.1, not
  // just a near one.
  EXPECT_EQ(o.Uncertainty.DeclinationError, 0.1);
  EXPECT_EQ(o.Uncertainty.DistancePercent, 1.0);
  // A size for each input the run has; time with instants, declination without.
  EXPECT_EQ(
      Parse({"--times", "--uncertainty=azimuth:0.5,altitude:0.2,time:30s,distance:1%"}, o = {}),
      -1);
  // Also accepted here: an instant given as a date without a clock time, and a size of time
  // without its "s".
  EXPECT_EQ(
      Parse({"--stick=150", "--time2=2027-03-20", "--uncertainty=altitude:2%,time:30"}, o = {}),
      -1);
  // A table says by its columns what its rows have.
  EXPECT_EQ(Parse({"--batch", "--uncertainty=declination:0.1,time:30"}, o = {}), -1);
  // The first form keeps its meaning where a point makes it plain.
  ASSERT_EQ(Parse({"--uncertainty=0.0,2"}, o = {}), -1);
  EXPECT_FALSE(o.Uncertainty.Named);
  EXPECT_EQ(o.Uncertainty.AngleError, 0.0);
  EXPECT_EQ(o.Uncertainty.DistancePercent, 2.0);

  EXPECT_FALSE(o.HasPlot);
  ASSERT_EQ(Parse({"--plot", "pass%n-100%%.svg"}, o = {}), -1);
  EXPECT_TRUE(o.HasPlot);
  // The name is stored as a pattern, with %n and %% untouched. The parser still checks it:
  // "pass%d.svg" and a lone % at the end are refused.
  EXPECT_EQ(o.PlotFile, "pass%n-100%%.svg");

  // A campaign takes refraction by default; none turns it off.
  ASSERT_EQ(Parse({"--campaign", "--pairs=p.csv", "--schools", "s.csv"}, o = {}), -1);
  EXPECT_TRUE(o.Campaign && o.Refraction);
  EXPECT_EQ(o.CampaignFile, "-");
  EXPECT_EQ(o.PairsFile, "p.csv");
  EXPECT_EQ(o.SchoolsFile, "s.csv");
  EXPECT_EQ(o.RefractionAir.Pressure, 1010.0);
  ASSERT_EQ(Parse({"--campaign=t.csv", "--refraction=none", "--min-angle=0.5"}, o = {}), -1);
  EXPECT_FALSE(o.Refraction);
  EXPECT_EQ(o.CampaignFile, "t.csv");
  EXPECT_EQ(o.MinimumAngle, 0.5);
  // In this option the comma parts pressure from temperature, and the temperature may be negative.
  // A pressure of 0 and a temperature of -300 are refused in the usage errors.
  ASSERT_EQ(Parse({"--campaign", "--refraction=990.5,-5"}, o = {}), -1);
  EXPECT_TRUE(o.Refraction);
  EXPECT_EQ(o.RefractionAir.Pressure, 990.5);
  EXPECT_EQ(o.RefractionAir.Temperature, -5.0);
}

// Signed degrees or N and S; "-" leaves a site to the default choice.
TEST_F(OptionsArmed, LatitudesSignedOrNorthAndSouth) {
  // Where a site is left to the default, its latitude is expected to stay 0.0, so the flag, not
  // the number, tells a site at the equator from one not given. In "-90,0S" the sign of zero does
  // not matter, because -0.0 equals 0.0.
  struct Case {
    const char *text;
    bool has1, has2;
    double latitude1, latitude2;
  } cases[] = {
      {"48.1N,-33.9", true, true, 48.1, -33.9}, {"48.1,33.9S", true, true, 48.1, -33.9},
      {"-,33.9s", false, true, 0.0, -33.9},     {"90n,-", true, false, 90.0, 0.0},
      {"-,-", false, false, 0.0, 0.0},          {"-90,0S", true, true, -90.0, 0.0},
  };
  for (const Case &c : cases) {
    Options o;
    // The text goes in as a separate argument, so the cases that start with "-", such as "-90,0S",
    // also show that it is read as the value and not as an option.
    ASSERT_EQ(Parse({"--latitudes", c.text}, o), -1) << c.text;
    EXPECT_EQ(o.Latitudes.Has1, c.has1) << c.text;
    EXPECT_EQ(o.Latitudes.Has2, c.has2) << c.text;
    EXPECT_EQ(o.Latitudes.Latitude1, c.latitude1) << c.text;
    EXPECT_EQ(o.Latitudes.Latitude2, c.latitude2) << c.text;
  }
}

// Each site of --latitudes reads the one table of cases (support/latitude_cases.h) as a
// table's approx_latitude1 does (tests/Batch/row_test.cc).
TEST_F(OptionsArmed, LatitudesAsTheOneTableOfCases) {
  for (const testlatitude::Case &c : testlatitude::kCases)
    for (int site = 0; site < 2; ++site) {
      // The other site is always "-", which is valid, so a refusal can come from the tested text
      // alone: "48.1" would be tried as "48.1,-" and then as "-,48.1".
      const std::string text = site == 0 ? std::string(c.text) + ",-" : "-," + std::string(c.text);
      Options o;
      ASSERT_EQ(Parse({"--latitudes=" + text}, o), c.valid ? -1 : 2) << text;
      if (!c.valid)
        continue;
      EXPECT_EQ(site == 0 ? o.Latitudes.Has1 : o.Latitudes.Has2, c.has) << text;
      // The untested site must stay unset, which catches a value stored under the wrong site.
      EXPECT_FALSE(site == 0 ? o.Latitudes.Has2 : o.Latitudes.Has1) << text;
      if (c.has) {
        EXPECT_EQ(site == 0 ? o.Latitudes.Latitude1 : o.Latitudes.Latitude2, c.latitude) << text;
      }
    }
}

// Each: exit status 2, nothing on standard output, the message naming the argument, then
// the pointer to --help; the dialogue never starts.
TEST(UsageErrors, OneLineOnStandardErrorAndStatusTwo) {
  // The message is the start of the expected text after "earthradius: ", and an empty one marks
  // arguments that are valid. The list of arguments must not be empty, as its first entry labels
  // the failures.
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  // Accepted values stand beside refused ones to fix a limit from both sides, as with 1e308 and
  // 1.0000001e308 for --stick. Some messages follow from the order of reading: a named list is
  // split at its commas first, so "azimuth:0,5" becomes "azimuth:0" and "5", and it is the "5"
  // that names no input.
  const Case cases[] = {
      {{"-x"}, "unknown option '-x'"},
      {{"-dx"}, "unknown option '-x'"},
      {{"--detail"}, "unknown option '--detail'"},
      {{"--"}, ""},  // the end of the options, valid
      {{"--", "-d"}, "unexpected operand '-d'"},
      {{"-"}, "unexpected operand '-'"},
      {{"-d", "sites.txt"}, "unexpected operand 'sites.txt'"},
      {{"--help=1"}, "option '--help' takes no value"},
      {{"--version=2"}, "option '--version' takes no value"},
      {{"--uncertainty"}, "option '--uncertainty' needs a value"},
      {{"--uncertainty="}, "option '--uncertainty' needs a value"},
      {{"--date="}, "option '--date' needs a value"},
      {{"--batch="}, "option '--batch' needs a value"},  // not standard input
      {{"--batch", ""}, "option '--batch' needs a value"},
      {{"--jobs", ""}, "option '--jobs' needs a value"},
      {{"--uncertainty=1", "--samples"}, "option '--samples' needs a value"},
      {{"--uncertainty=1", "--seed", "-d"}, "option '--seed' needs a value"},
      {{"--date=2101-01-01"}, "--date: '2101-01-01'"},
      {{"--date=1899-12-31T23:59Z"}, "--date: '1899-12-31T23:59Z'"},
      {{"--date=today"}, "--date: 'today'"},
      {{"--uncertainty=-0.1"}, "--uncertainty: '-0.1'"},
      {{"--uncertainty=90.5"}, "--uncertainty: '90.5'"},
      {{"--uncertainty=nan"}, "--uncertainty: 'nan'"},
      {{"--uncertainty=inf"}, "--uncertainty: 'inf'"},
      {{"--uncertainty=1e400"}, "--uncertainty: '1e400'"},
      {{"--uncertainty=1e-400"}, "--uncertainty: '1e-400' is below the smallest size"},
      {{"--uncertainty=0.1,"}, "--uncertainty: '0.1,'"},
      {{"--uncertainty=,1"}, "--uncertainty: ',1'"},
      {{"--uncertainty=0.1,100.5"}, "--uncertainty: '0.1,100.5'"},
      {{"--uncertainty=0.1,1,2"}, "--uncertainty: '0.1,1,2'"},
      {{"--uncertainty=0.0,1"}, ""},  // valid
      // Two whole numbers could be one with a decimal comma.
      {{"--uncertainty=0,1"}, "--uncertainty: '0,1' could be one number with a decimal comma"},
      {{"--uncertainty=90,100"}, "--uncertainty: '90,100' could be one number"},
      {{"--uncertainty=azimuth:0,5"}, "--uncertainty: '5' names no input"},
      {{"--uncertainty=azimuth:0.5,,distance:1%"}, "--uncertainty: '' names no input"},
      {{"--uncertainty=azimut:0.5"}, "--uncertainty: 'azimut:0.5' names no input"},
      {{"--uncertainty=azimuth:"}, "--uncertainty: 'azimuth:' has no size"},
      {{"--uncertainty=azimuth:-1"}, "--uncertainty: 'azimuth:-1' has no size"},
      {{"--uncertainty=azimuth:0,5x"}, "--uncertainty: '5x' names no input"},
      {{"--uncertainty=azimuth:91"}, "--uncertainty: 'azimuth:91' is too large"},
      {{"--uncertainty=time:86401s"}, "--uncertainty: 'time:86401s' is too large"},
      {{"--uncertainty=distance:101%"}, "--uncertainty: 'distance:101%' is too large"},
      {{"--uncertainty=distance:1"},
       "--uncertainty: 'distance:1': the distance's size is a percent"},
      {{"--uncertainty=azimuth:1%"}, "--uncertainty: 'azimuth:1%': only the distance"},
      {{"--uncertainty=altitude:2%"},
       "--uncertainty: a shadow's length (altitude:PERCENT%) needs --stick"},
      {{"--stick=1.5", "--uncertainty=altitude:0.2"},
       "--uncertainty: with --stick the altitude's size"},
      {{"--uncertainty=azimuth:0.5,altitude:0.2,declination:0.1,distance:1%"}, ""},
      // A size named twice, for an input the run does not have, or below what the program
      // resolves (the dialogue reads 1e-400 as 0).
      {{"--uncertainty=azimuth:1,azimuth:2"},
       "--uncertainty: 'azimuth:2': azimuth has a size already"},
      {{"--stick=1", "--uncertainty=altitude:1%,distance:1%,altitude:2%"},
       "--uncertainty: 'altitude:2%': altitude has a size already"},
      {{"--uncertainty=time:5"},
       "--uncertainty: the size of time is for the sites' instants, and the run has none"},
      {{"--stick=1", "--uncertainty=time:0"},
       "--uncertainty: the size of time is for the sites' instants, and the run has none"},
      {{"--times", "--uncertainty=declination:0.1"},
       "--uncertainty: the size of declination is for a typed one"},
      {{"--uncertainty=azimuth:1e-400"},
       "--uncertainty: 'azimuth:1e-400' is below the smallest size the program resolves: 0, or "
       "at least 1e-307"},
      {{"--uncertainty=distance:1e-310%"}, "--uncertainty: 'distance:1e-310%' is below"},
      {{"--uncertainty=1e-308,1"}, "--uncertainty: '1e-308,1' is below the smallest size"},
      {{"--uncertainty=0.5,1e-400"}, "--uncertainty: '0.5,1e-400' is below the smallest size"},
      {{"--uncertainty=azimuth:0e-400,distance:1e-307%"}, ""},  // 0 as written, the smallest
      {{"--uncertainty=azimuth:.,distance:0.5%"}, ""},  // "." reads as 0, as in the dialogue
      {{"--uncertainty=0.0,0"}, ""},
      {{"--time1=2027-03-20T25:00"}, "--time1: '2027-03-20T25:00'"},
      {{"--time2=noon"}, "--time2: 'noon'"},
      {{"--times=1"}, "option '--times' takes no value"},
      {{"--stick=0"}, "--stick: '0' is not a height from 1e-307 to 1e308"},
      {{"--stick=-1"}, "--stick: '-1' is not a height from 1e-307 to 1e308"},
      {{"--stick=1m"}, "--stick: '1m' is not a height from 1e-307 to 1e308"},
      {{"--stick=1,5"}, ""},  // a decimal comma, as typed in the dialogue
      // Beyond them a default shadow is no normal number: refused here, not a fault later.
      {{"--stick=1.5e308"}, "--stick: '1.5e308' is not a height from 1e-307 to 1e308"},
      {{"--stick=1.0000001e308"}, "--stick: '1.0000001e308' is not a height"},
      {{"--stick=9.9e-308"}, "--stick: '9.9e-308' is not a height"},
      {{"--stick=1e-400"}, "--stick: '1e-400' is not a height"},
      {{"--stick=1e308"}, ""},
      {{"--stick=1e-307"}, ""},
      {{"--compass", "--stick=1"}, "options '--compass' and '--stick' exclude each other"},
      {{"--batch", "--times"}, "option '--times' is for the dialogue"},
      {{"--batch", "--compass"}, "option '--compass' is for the dialogue"},
      {{"--stick=2", "--batch"}, "option '--stick' is for the dialogue"},
      {{"--uncertainty=1", "--samples=1e5"}, "--samples: '1e5'"},
      {{"--uncertainty=1", "--samples=10000001"}, "--samples: '10000001'"},
      {{"--uncertainty=1", "--samples=-1"}, "--samples: '-1'"},
      {{"--uncertainty=1", "--seed=-1"}, "--seed: '-1'"},
      {{"--uncertainty=1", "--seed=18446744073709551616"}, "--seed: '18446744073709551616'"},
      {{"--samples=10"}, "option '--samples' needs --uncertainty"},
      {{"--seed=10"}, "option '--seed' needs --uncertainty"},
      {{"--help", "extra"}, "unexpected operand 'extra'"},
      {{"--latitudes"}, "option '--latitudes' needs a value"},
      {{"--latitudes=48.1"}, "--latitudes: '48.1'"},
      {{"--latitudes=48.1,2,3"}, "--latitudes: '48.1,2,3'"},
      {{"--latitudes=90.5,0"}, "--latitudes: '90.5,0'"},
      {{"--latitudes=-48N,0"}, "--latitudes: '-48N,0'"},
      {{"--latitudes=+48N,0"}, "--latitudes: '+48N,0'"},
      {{"--latitudes=48 +N,0"}, "--latitudes: '48 +N,0'"},
      {{"--latitudes=48NS,0"}, "--latitudes: '48NS,0'"},
      {{"--latitudes=N,0"}, "--latitudes: 'N,0'"},
      {{"--latitudes=48E,0"}, "--latitudes: '48E,0'"},
      {{"--latitudes=nan,0"}, "--latitudes: 'nan,0'"},
      {{"--latitudes=--,0"}, "--latitudes: '--,0'"},
      {{"--latitudes", "-33.9,48.1N"}, ""},  // valid: a negative number is no option
      {{"--latitudes=1,2", "--batch=-"}, "option '--latitudes' is for the dialogue"},
      {{"--plot"}, "option '--plot' needs a value"},
      {{"--plot="}, "option '--plot' needs a value"},
      {{"--plot=pass%d.svg"}, "--plot: 'pass%d.svg'"},
      {{"--plot=pass%"}, "--plot: 'pass%'"},
      {{"--campaign="}, "option '--campaign' needs a value"},
      {{"--campaign", "--batch"}, "option '--batch' is not for --campaign"},
      {{"--campaign", "--compass"}, "option '--compass' is not for --campaign"},
      {{"--campaign", "--refraction=1010"}, "--refraction: '1010' is not HPA,CELSIUS"},
      {{"--campaign", "--refraction=0,10"}, "--refraction: '0,10' is not HPA,CELSIUS"},
      {{"--campaign", "--refraction=1010,-300"}, "--refraction: '1010,-300' is not HPA,CELSIUS"},
      {{"--campaign", "--min-angle=-1"}, "--min-angle: '-1' is not a number of degrees"},
      {{"--pairs=p.csv"}, "option '--pairs' needs --campaign"},
      {{"--refraction=1010,"}, "--refraction: '1010,' is not HPA,CELSIUS"},
      // A control character in a value is shown, not written: the message stays one line.
      {{"-d", "a\r\nb\tc"}, "unexpected operand 'a\\x0D\\x0Ab\\x09c'"},
      {{"--date=\x1B[2J\x7F"}, "--date: '\\x1B[2J\\x7F'"},
  };
  for (const Case &c : cases) {
    // Six empty answers take the dialogue's defaults and "n" ends it, so a valid case runs to its
    // end. A refused case gets the same input, and any dialogue it started would show in the
    // output.
    testrun::Streams run = testrun::RunArguments(c.arguments, "\n\n\n\n\n\nn\n");
    std::string shown = c.arguments[0];
    if (c.message.empty()) {
      EXPECT_EQ(run.status, 0) << shown;
      EXPECT_EQ(run.errors, "") << shown;
      continue;
    }
    EXPECT_EQ(run.signal, 0) << shown;
    EXPECT_EQ(run.status, 2) << shown;
    EXPECT_EQ(run.output, "") << shown;
    // Searching backwards from position 0 can match at the very start or not at all, so this is a
    // test for a prefix. The rest of the message may go on beyond what the case holds.
    EXPECT_EQ(run.errors.rfind("earthradius: " + c.message, 0), 0u) << run.errors;
    const std::string tail = "\r\nTry 'earthradius --help'.\r\n";
    // Must stop the test: with shorter errors the unsigned subtraction below would wrap round, and
    // substr would throw for a position past the end.
    ASSERT_GT(run.errors.size(), tail.size()) << shown;
    EXPECT_EQ(run.errors.substr(run.errors.size() - tail.size()), tail) << shown;
    // The first CR or LF of either kind has to be the one that opens the tail. A line break copied
    // raw from an argument, as in "a\r\nb\tc", would be found earlier.
    EXPECT_EQ(run.errors.find_first_of("\r\n"), run.errors.size() - tail.size())
        << "one line: " << shown;
  }
}

// --help before --version, whichever comes first; both leave standard error empty.
TEST(HelpAndVersion, OnStandardOutputWithStatusZero) {
  testrun::Streams version = testrun::RunArguments({"--version"}, "");
  EXPECT_EQ(version.output, "earthradius " EARTHRADIUS_VERSION "\r\n");
  testrun::Streams help = testrun::RunArguments({"--help"}, "");
  // The first list spells out its type because the loop deduces the type of its elements from it.
  // The cases put -h after another option, inside a group and before a valid option; a usage error
  // still wins over help, as {"--help", "extra"} shows above.
  for (auto arguments :
       {std::vector<std::string>{"--version", "-h"}, {"-dh"}, {"-h", "--date=2027-03-20"}}) {
    testrun::Streams run = testrun::RunArguments(arguments, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_TRUE(run.output == help.output) << arguments[0];
  }
  // The platform's own request for help, where it has one; elsewhere an operand.
  testrun::Streams slash = testrun::RunArguments({"/?"}, "");
  if (kPlatformHelpSwitch[0] != '\0') {
    EXPECT_EQ(slash.status, 0);
    EXPECT_TRUE(slash.output == help.output);
  } else {
    EXPECT_EQ(slash.status, 2);
    EXPECT_EQ(slash.errors.rfind("earthradius: unexpected operand '/?'", 0), 0u) << slash.errors;
  }
  // Every line fits a console of 80 columns without wrapping.
  for (std::size_t at = 0, end; (end = help.output.find("\r\n", at)) != std::string::npos;
       at = end + 2)
    EXPECT_LE(end - at, 79u) << help.output.substr(at, end - at);
  // The angles' conventions side by side, where the manual and the guide are.
  for (const char *words : {"from the south point, positive", "compass bearing of the shadow",
                            "from the north point, positive toward the east", "bearing - 180",
                            "man earthradius", "earthradius.txt", "guide.txt", "one per core"})
    EXPECT_NE(help.output.find(words), std::string::npos) << words;
  // The commas in "-d," and "-h," are needed: a bare "-d" would be found inside "--details", and
  // the short form could vanish from the help unnoticed.
  for (const char *option : {"--details", "--date", "--latitudes", "--uncertainty", "--samples",
                             "--seed", "--batch", "--jobs", "--plot", "--help", "--version", "-d,",
                             "-h,", "--times", "--time1", "--time2", "--stick", "--compass"})
    EXPECT_NE(help.output.find(option), std::string::npos) << option;
}

}  // namespace
