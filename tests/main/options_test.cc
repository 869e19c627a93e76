// The command line: what the options set, and the usage errors of the program itself
// (which parses with the x87 traps armed, so a parse that trapped would show as SIGFPE).
#include "main/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/errors.h"
#include "Runtime/x87.h"
#include "support/run.h"
#include "support/armed.h"

namespace {

class OptionsArmed : public Armed {};

int Parse(std::vector<std::string> arguments, Options &options) {
  std::vector<char *> argv{const_cast<char *>("earthradius")};
  for (std::string &argument : arguments)
    argv.push_back(argument.data());
  argv.push_back(nullptr);
  return ParseOptions(static_cast<int>(argv.size() - 1), argv.data(), options);
}

TEST_F(OptionsArmed, WhatTheOptionsSet) {
  Options o;
  ASSERT_EQ(Parse({}, o), -1);
  EXPECT_FALSE(o.Details || o.HasDate || o.HasUncertainty || o.Batch);

  ASSERT_EQ(Parse({"-d", "--date", "2027-03-20T11:42Z", "--uncertainty=0.25"}, o = {}), -1);
  EXPECT_TRUE(o.Details);
  EXPECT_TRUE(o.HasDate);
  EXPECT_NEAR(o.Date.JulianDayUtc, 2461484.5 + (11 * 60 + 42) / 1440.0, 1e-8);
  EXPECT_TRUE(o.HasUncertainty);
  EXPECT_EQ(o.Uncertainty.AngleError, 0.25);
  EXPECT_EQ(o.Uncertainty.DistancePercent, 1.0);
  EXPECT_EQ(o.Uncertainty.Samples, 100000u);
  EXPECT_EQ(o.Uncertainty.Seed, 1u);

  ASSERT_EQ(Parse({"--uncertainty", "0,2.5", "--samples", "10000000", "--seed=18446744073709551615",
                   "--details"}, o = {}), -1);
  EXPECT_EQ(o.Uncertainty.AngleError, 0.0);
  EXPECT_EQ(o.Uncertainty.DistancePercent, 2.5);
  EXPECT_EQ(o.Uncertainty.Samples, 10000000u);
  EXPECT_EQ(o.Uncertainty.Seed, 18446744073709551615u);
  EXPECT_TRUE(o.Details);

  // The last of a repeated option counts.
  ASSERT_EQ(Parse({"--uncertainty=1", "--uncertainty=90,100", "--seed=0"}, o = {}), -1);
  EXPECT_EQ(o.Uncertainty.AngleError, 90.0);
  EXPECT_EQ(o.Uncertainty.DistancePercent, 100.0);
  EXPECT_EQ(o.Uncertainty.Seed, 0u);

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
}

// Each: exit status 2, nothing on standard output, the message naming the argument, then
// the pointer to --help; the dialogue never starts.
TEST(UsageErrors, OneLineOnStandardErrorAndStatusTwo) {
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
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
      {{"--uncertainty=1e-400"}, "--uncertainty: '1e-400'"},
      {{"--uncertainty=0.1,"}, "--uncertainty: '0.1,'"},
      {{"--uncertainty=,1"}, "--uncertainty: ',1'"},
      {{"--uncertainty=0.1,100.5"}, "--uncertainty: '0.1,100.5'"},
      {{"--uncertainty=0.1,1,2"}, "--uncertainty: '0.1,1,2'"},
      {{"--uncertainty=0,1"}, ""},  // valid
      {{"--uncertainty=1", "--samples=1e5"}, "--samples: '1e5'"},
      {{"--uncertainty=1", "--samples=10000001"}, "--samples: '10000001'"},
      {{"--uncertainty=1", "--samples=-1"}, "--samples: '-1'"},
      {{"--uncertainty=1", "--seed=-1"}, "--seed: '-1'"},
      {{"--uncertainty=1", "--seed=18446744073709551616"}, "--seed: '18446744073709551616'"},
      {{"--samples=10"}, "option '--samples' needs --uncertainty"},
      {{"--seed=10"}, "option '--seed' needs --uncertainty"},
      {{"--help", "extra"}, "unexpected operand 'extra'"},
  };
  for (const Case &c : cases) {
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
    EXPECT_EQ(run.errors.rfind("earthradius: " + c.message, 0), 0u) << run.errors;
    const std::string tail = "\r\nTry 'earthradius --help'.\r\n";
    ASSERT_GT(run.errors.size(), tail.size()) << shown;
    EXPECT_EQ(run.errors.substr(run.errors.size() - tail.size()), tail) << shown;
    EXPECT_EQ(run.errors.find("\r\n"), run.errors.size() - tail.size()) << "one line: " << shown;
  }
}

// --help before --version, whichever comes first; both leave standard error empty.
TEST(HelpAndVersion, OnStandardOutputWithStatusZero) {
  testrun::Streams version = testrun::RunArguments({"--version"}, "");
  EXPECT_EQ(version.output, "earthradius " EARTHRADIUS_VERSION "\r\n");
  testrun::Streams help = testrun::RunArguments({"--help"}, "");
  for (auto arguments : {std::vector<std::string>{"--version", "-h"}, {"-dh"}, {"-h", "--date=2027-03-20"}}) {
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
  for (const char *option : {"--details", "--date", "--uncertainty", "--samples", "--seed",
                             "--batch", "--help", "--version", "-d,", "-h,"})
    EXPECT_NE(help.output.find(option), std::string::npos) << option;
}

}  // namespace
