// The batch mode from a pipe on Windows: each row comes out once it is in, before the
// next is written, as a live feed needs (the pipe looked into before each read that could
// wait).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run.h"

namespace {

TEST(BatchLimits, ALiveFeedShowsEachRowAsItArrives) {
  const std::vector<std::string> rows = {"7.2,39.5,39.1,43.0,2035,1.13", "125,4,110,9,2035,20"};
  for (const char *jobs : {"--jobs=1", "--jobs=4"}) {
    SCOPED_TRACE(jobs);
    testrun::Pipe in = testrun::MakePipe(), out = testrun::MakePipe();
    HANDLE childIn = testrun::Inheritable(in.read), childOut = testrun::Inheritable(out.write);
    CloseHandle(in.read);
    CloseHandle(out.write);
    HANDLE process =
        testrun::StartProcess(EARTHRADIUS_EXE, std::string("--batch ") + jobs, childIn, childOut);
    CloseHandle(childIn);
    CloseHandle(childOut);
    std::string received;
    ASSERT_TRUE(testrun::WriteAll(in.write,
                                  "azimuth1,altitude1,azimuth2,altitude2,distance,declination\n"));
    while (received.find('\n') == std::string::npos)
      ASSERT_TRUE(testrun::ReadMore(out.read, received, 10000)) << "no header";
    for (const std::string &row : rows) {
      ASSERT_TRUE(testrun::WriteAll(in.write, row + "\n"));
      while (received.find("\n" + row + ",") == std::string::npos || received.back() != '\n')
        ASSERT_TRUE(testrun::ReadMore(out.read, received, 10000)) << "no row " << row;
    }
    CloseHandle(in.write);
    while (testrun::ReadMore(out.read, received, 10000)) {
    }
    CloseHandle(out.read);
    EXPECT_EQ(testrun::WaitForExit(process), 0);
  }
}

}  // namespace
