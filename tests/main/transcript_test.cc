// The whole program against golden transcripts: NAME.in goes to standard input, standard
// output must equal NAME.out byte for byte and the exit status NAME.status. NAME.args,
// where there is one, holds the command line's arguments, one a line; standard error
// must equal NAME.err, or be empty where there is none; the picture NAME.svg, where there
// is one, is the one the run writes (support/picture.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "support/picture.h"
#include "support/run.h"

namespace {

struct Transcript {
  std::string input, output, errors;
  int status;
  std::vector<std::string> arguments;
};

Transcript Load(const std::string &name) {
  std::string base = (std::filesystem::path(TRANSCRIPT_DIR) / name).string();
  Transcript t{testrun::FileBytes(base + ".in"),
               testrun::FileBytes(base + ".out"),
               testrun::FileBytes(base + ".err"),
               std::stoi(testrun::FileBytes(base + ".status")),
               {}};
  t.arguments = testrun::ArgumentLines(testrun::FileBytes(base + ".args"));
  return t;
}

std::vector<std::string> TranscriptNames() {
  std::vector<std::string> names;
  for (const auto &entry : std::filesystem::directory_iterator(TRANSCRIPT_DIR))
    if (entry.path().extension() == ".in")
      names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Shows where two byte strings first differ, with the bytes escaped.
std::string FirstDifference(const std::string &expected, const std::string &actual) {
  std::size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at])
    ++at;
  auto show = [at](const std::string &s) {
    std::string shown;
    std::size_t from = at > 40 ? at - 40 : 0;
    for (std::size_t i = from; i < s.size() && i < at + 40; ++i) {
      auto c = static_cast<unsigned char>(s[i]);
      char escaped[8];
      if (c >= 32 && c < 127 && c != '\\')
        shown += static_cast<char>(c);
      else
        shown += (std::snprintf(escaped, sizeof escaped, "\\x%02X", c), escaped);
    }
    return shown;
  };
  return "at byte " + std::to_string(at) + " (of " + std::to_string(expected.size()) + " / " +
         std::to_string(actual.size()) + ")\n  expected: " + show(expected) +
         "\n  actual:   " + show(actual);
}

class TranscriptTest : public ::testing::TestWithParam<std::string> {};

TEST_P(TranscriptTest, OutputAndStatusFromFileInput) {
  Transcript t = Load(GetParam());
  const std::string picture = testpicture::GoldenPicture(TRANSCRIPT_DIR, GetParam());
  testpicture::ClearPicture(GetParam());
  testrun::Streams run = testrun::RunArguments(t.arguments, t.input);
  EXPECT_TRUE(run.output == t.output) << FirstDifference(t.output, run.output);
  EXPECT_TRUE(run.errors == t.errors) << FirstDifference(t.errors, run.errors);
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.status, t.status);
  if (!picture.empty()) {
    const std::string written = testpicture::WrittenPicture(GetParam());
    EXPECT_TRUE(written == picture) << "picture " << FirstDifference(picture, written);
  }
}

INSTANTIATE_TEST_SUITE_P(Transcripts, TranscriptTest, ::testing::ValuesIn(TranscriptNames()),
                         [](const auto &info) { return info.param; });

// A line of twenty million characters is read whole and offered whole in the next pass:
// the 300-character transcript with its long line made longer.
TEST(HugeLine, ReadWholeAndShownAgain) {
  Transcript t = Load("long_line");
  std::string shortLine = "7,2" + std::string(297, '0');
  std::string longLine = "7,2" + std::string(20'000'000, '0');
  auto grow = [&](std::string &s) {
    std::string grown;
    std::size_t from = 0;
    for (std::size_t at; (at = s.find(shortLine, from)) != std::string::npos;
         from = at + shortLine.size())
      grown.append(s, from, at - from).append(longLine);
    s = grown.append(s, from);
  };
  grow(t.input);
  grow(t.output);
  ASSERT_NE(t.output.find(longLine), std::string::npos);
  testrun::Run run = testrun::RunProgram("", t.input);
  EXPECT_TRUE(run.output == t.output) << FirstDifference(t.output, run.output);
  EXPECT_EQ(run.status, 0);
}

// Driven through pipes, as another program would drive it: each answer is written only
// after the whole question has arrived, so unflushed questions make the read time out.
class PipeDriven : public ::testing::TestWithParam<std::string> {};

TEST_P(PipeDriven, EachQuestionArrivesBeforeItsAnswer) {
  Transcript t = Load(GetParam());
  testrun::Piped program = testrun::StartPiped();
  std::string received;
  bool inTime = testrun::Drive(program.input, program.output, t.input, t.output, received);
  int status = testrun::Finish(program);
  EXPECT_TRUE(inTime) << "a question was not shown before its answer was needed";
  EXPECT_TRUE(received == t.output) << FirstDifference(t.output, received);
  EXPECT_EQ(status, t.status);
}

INSTANTIATE_TEST_SUITE_P(Transcripts, PipeDriven,
                         ::testing::Values("defaults_n", "comma_defaults", "rejected", "answers"),
                         [](const auto &info) { return info.param; });

}  // namespace
