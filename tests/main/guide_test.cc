// doc/guide.md quotes its worked examples as a screen shows them, and each must be its
// transcript (tests/main/transcripts/guide_*), so that the guide cannot drift from the
// program: the block after "<!-- transcript NAME -->" is "$ earthradius" with NAME.args,
// then NAME.out from its first pass on, each answer of NAME.in after its question, which
// ends in its default's ") ", as a terminal echoes it; lines end in LF.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/run.h"

namespace {

std::string Screen(const std::string &name) {
  std::string base = (std::filesystem::path(TRANSCRIPT_DIR) / name).string();
  std::string input = testrun::FileBytes(base + ".in"), output = testrun::FileBytes(base + ".out");
  std::string screen = "$ earthradius";
  for (const std::string &argument : testrun::ArgumentLines(testrun::FileBytes(base + ".args")))
    screen += " " + argument;
  screen += "\n";
  std::string shown;
  std::size_t from = 0, answered = 0;
  for (std::size_t asked; (asked = output.find("  (", from)) != std::string::npos;) {
    asked = output.find(") ", asked) + 2;
    std::size_t lineEnd = input.find('\n', answered);
    if (lineEnd == std::string::npos)
      break;
    shown += output.substr(from, asked - from) + input.substr(answered, lineEnd + 1 - answered);
    from = asked;
    answered = lineEnd + 1;
  }
  shown += output.substr(from);
  shown.erase(std::remove(shown.begin(), shown.end(), '\r'), shown.end());
  std::size_t first = shown.find("\n position of the sun at site 1:");
  EXPECT_NE(first, std::string::npos) << name;
  return screen + shown.substr(first + 1);
}

TEST(Guide, QuotesEachWorkedExampleAsItsTranscript) {
  const std::string guide = testrun::FileBytes(GUIDE_FILE);
  const std::string marker = "<!-- transcript ";
  std::set<std::string> quoted;
  for (std::size_t at = guide.find(marker); at != std::string::npos;
       at = guide.find(marker, at + 1)) {
    std::size_t nameEnd = guide.find(" -->", at);
    ASSERT_NE(nameEnd, std::string::npos);
    std::string name = guide.substr(at + marker.size(), nameEnd - at - marker.size());
    std::size_t open = guide.find("```text\n", nameEnd);
    ASSERT_NE(open, std::string::npos) << name;
    open += 8;
    std::size_t close = guide.find("\n```\n", open);
    ASSERT_NE(close, std::string::npos) << name;
    EXPECT_EQ(guide.substr(open, close + 1 - open), Screen(name)) << name;
    quoted.insert(name);
  }
  // And every guide transcript is quoted.
  std::size_t transcripts = 0;
  for (const auto &entry : std::filesystem::directory_iterator(TRANSCRIPT_DIR)) {
    std::string stem = entry.path().stem().string();
    if (entry.path().extension() == ".in" && stem.rfind("guide_", 0) == 0) {
      EXPECT_TRUE(quoted.count(stem)) << stem << " is not in the guide";
      ++transcripts;
    }
  }
  EXPECT_EQ(quoted.size(), transcripts);
}

}  // namespace
