// Instants through the program: a leap second only at 23:59:60 UTC, and the dotted
// day-first form of European spreadsheets, in --date, --time1 and a table's columns alike.
#include <gtest/gtest.h>

#include <string>

#include "support/run.h"

namespace {

TEST(Instants, ALeapSecondOnlyAtTheEndOfAUtcDay) {
  for (const char *when : {"2027-03-20T12:30:60", "2027-03-20T23:59:60+02:00"}) {
    testrun::Streams run = testrun::RunArguments({std::string("--date=") + when}, "");
    EXPECT_EQ(run.status, 2) << when;
    EXPECT_EQ(run.errors.rfind(std::string("earthradius: --date: '") + when + "' is not a date", 0),
              0u)
        << run.errors;
  }
  // 23:59:60 UTC is the next day's first second: its declination is that of midnight.
  const std::string pass = "\n\n\n\n\n\nn\n";
  testrun::Streams leap = testrun::RunArguments({"--date=2027-03-21T01:59:60+02:00"}, pass);
  testrun::Streams midnight = testrun::RunArguments({"--date=2027-03-21T00:00Z"}, pass);
  EXPECT_EQ(leap.status, 0);
  EXPECT_TRUE(leap.output == midnight.output);

  const std::string header = "azimuth1,altitude1,time1,azimuth2,altitude2,time2,distance\n";
  const std::string row = "-20.519440,55.716854,2027-05-04T11:00:00Z,-1.288337,53.444481,";
  testrun::Streams table =
      testrun::RunArguments({"--batch"}, header + row + "2027-05-04T10:00:60,879.699\n" + row +
                                             "04.05.2027 11:00,879.699\n");
  EXPECT_EQ(table.status, 1);
  EXPECT_EQ(table.errors,
            "earthradius: standard input:2: time2 is not a date (and time) in ISO 8601 from 1900 "
            "to 2100\r\n");
  EXPECT_NE(table.output.find("04.05.2027 11:00,879.699,1,"), std::string::npos) << table.output;
}

// The same instant in either form, with a blank before the time.
TEST(Instants, TheDottedFormOfEuropeanSpreadsheets) {
  const std::string pass = "\n\n\n\n\n\nn\n";
  testrun::Streams dotted = testrun::RunArguments({"--date=20.03.2027 12:21"}, pass);
  testrun::Streams iso = testrun::RunArguments({"--date=2027-03-20T12:21"}, pass);
  EXPECT_EQ(dotted.status, 0);
  EXPECT_EQ(dotted.errors, "");
  EXPECT_TRUE(dotted.output == iso.output);
  testrun::Streams times = testrun::RunArguments(
      {"--time1=20.03.2027 11:42:30,5", "--time2=20.03.2027"}, "\n\n\n\n\n\n\nn\n");
  EXPECT_EQ(times.status, 0) << times.output;
  EXPECT_NE(times.output.find("(20.03.2027 11:42:30,5)"), std::string::npos);
}

}  // namespace
