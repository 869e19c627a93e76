// The error report that ends a run whose console read failed, as the failure tests of
// both platforms expect it: the output up to the first question, which comes before the
// first read, then "Exception EInOutError in Modul PROGRAM bei XXXXXXXX.\nMESSAGE\r\n",
// and exit status 1.
#pragma once

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/run.h"

// The output of the program up to its first question, which comes before the first read.
inline std::string UpToFirstQuestion() {
  std::string all = testrun::FileBytes(std::string(TRANSCRIPT_DIR) + "/defaults_n.out");
  std::string question = "   azimuth in deg =  ( 7.2) ";
  std::size_t at = all.find(question);
  return at == std::string::npos ? std::string() : all.substr(0, at + question.size());
}

// message and program are regular expressions; program is the executable file's name.
inline void ExpectReport(const testrun::Run &run, const std::string &message,
                         const std::string &program = std::string("earthradius") +
                                                      testrun::kExecutableSuffix) {
  std::string pending = UpToFirstQuestion();
  ASSERT_FALSE(pending.empty());
  ASSERT_GE(run.output.size(), pending.size());
  EXPECT_EQ(run.output.substr(0, pending.size()), pending);
  std::string report = run.output.substr(pending.size());
  EXPECT_TRUE(std::regex_match(report, std::regex("Exception EInOutError in Modul " + program +
                                                  " bei [0-9A-F]{8}\\.\n" + message + "\r\n")))
      << report;
  EXPECT_EQ(run.status, 1);
}
