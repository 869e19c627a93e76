// The number entry: decimal comma, the bell and the re-ask, the default text as typed.
#include <gtest/gtest.h>

#include <cstring>

#include "ModulDos/moduldos.h"
#include "support/run.h"

namespace {

constexpr char kPrompt[] = "   azimuth in deg = ";

std::string Ask(const std::string &shown) { return kPrompt + std::string(" (") + shown + ") "; }

struct Entry {
  std::string input;
  double value;
  std::string output;      // the questions and bells
  std::string afterwards;  // the default text on return
};

// The value and the default text come back as "VALUE|TEXT".
std::string AskOnce(const char *defaultText) {
  std::string text = defaultText;
  double value = -1;
  AskReal(kPrompt, text, value);
  char shown[64];
  std::snprintf(shown, sizeof shown, "%.17g|", value);
  return shown + text;
}

TEST(AskReal, AcceptsPointAndCommaAsksAgainWithTheBell) {
  const Entry cases[] = {
      {"\n", 7.2, Ask(" 7.2"), " 7.2"},
      {"7,2\n", 7.2, Ask(" 7.2"), "7,2"},
      {"1,5e3\n", 1500, Ask(" 7.2"), "1,5e3"},
      {",\n", 0, Ask(" 7.2"), ","},
      {"1e-400\n", 0, Ask(" 7.2"), "1e-400"},
      {"1,000.5\n3\n", 3, Ask(" 7.2") + "\a" + Ask("1,000.5"), "3"},
      {"abc\n\n4\n", 4, Ask(" 7.2") + "\a" + Ask("abc") + "\a" + Ask("abc"), "4"},
      {"7.2 \n5\n", 5, Ask(" 7.2") + "\a" + Ask("7.2 "), "5"},
      {"1e400\n6\n", 6, Ask(" 7.2") + "\a" + Ask("1e400"), "6"},
      {std::string(400, '9') + "\n8\n", 8, Ask(" 7.2") + "\a" + Ask(std::string(400, '9')), "8"},
      {"abc\n2", 2, Ask(" 7.2") + "\a" + Ask("abc"), "2"},  // valid at the end of input
      {"", 7.2, Ask(" 7.2"), " 7.2"},
  };
  for (const Entry &c : cases) {
    testrun::Conversation run = testrun::Converse(c.input, [] { return AskOnce(" 7.2"); });
    char value[64];
    std::snprintf(value, sizeof value, "%.17g|", c.value);
    EXPECT_EQ(run.output, c.output) << c.input;
    EXPECT_EQ(run.result, value + c.afterwards) << c.input;
    EXPECT_EQ(run.status, 0);
  }
}

// No input can mend a rejected default any more: the bell, then exit status 1.
TEST(AskReal, EndOfInputWhileRejected) {
  const std::pair<std::string, std::string> cases[] = {
      {"abc\n", Ask(" 7.2") + "\a" + Ask("abc") + "\a"},
      {"abc", Ask(" 7.2") + "\a"},
      {"x\x1a"
       "5\n",
       Ask(" 7.2") + "\a"},
  };
  for (const auto &[input, output] : cases) {
    testrun::Conversation run = testrun::Converse(input, [] { return AskOnce(" 7.2"); });
    EXPECT_EQ(run.output, output) << input;
    EXPECT_EQ(run.result, "");
    EXPECT_EQ(run.status, 1);
  }
  testrun::Conversation run = testrun::Converse("", [] { return AskOnce("1,000.5"); });
  EXPECT_EQ(run.output, Ask("1,000.5") + "\a");
  EXPECT_EQ(run.status, 1);
}

// Ten million commas turn into points in one pass; the default keeps the commas.
TEST(AskReal, LineOfCommas) {
  std::string commas(10'000'000, ',');
  testrun::Conversation run = testrun::Converse(commas + "\n5\n", [] {
    std::string text = " 7.2";
    double value = -1;
    AskReal(kPrompt, text, value);
    return std::string(value == 5 ? "5" : "?") + std::to_string(text.size());
  });
  EXPECT_TRUE(run.output == Ask(" 7.2") + "\a" + Ask(commas));
  EXPECT_EQ(run.result, "51");
}

}  // namespace
