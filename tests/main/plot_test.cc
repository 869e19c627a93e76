// --plot beside the text: the text the same byte for byte, a file a pass with %n, and a
// picture that cannot be written named on standard error with exit status 1, the
// dialogue's and the table's text unchanged.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run.h"

namespace {

const std::string kTwoPasses = "\n\n\n\n\n\ny\n125\n4\n110\n9\n\n20\nn\n";

std::vector<std::string> With(std::vector<std::string> arguments, const std::string &more) {
  arguments.push_back(more);
  return arguments;
}

TEST(Plot, TextUnchangedAndAFileAPass) {
  const std::vector<std::string> sets[] = {{},
                                           {"--details", "--uncertainty=0.2", "--samples=3000"}};
  for (const auto &arguments : sets) {
    for (int pass : {1, 2})
      std::filesystem::remove("plot_pass_" + std::to_string(pass) + ".svg");
    testrun::Streams plain = testrun::RunArguments(arguments, kTwoPasses);
    testrun::Streams drawn =
        testrun::RunArguments(With(arguments, "--plot=plot_pass_%n.svg"), kTwoPasses);
    EXPECT_TRUE(drawn.output == plain.output) << arguments.size();
    EXPECT_EQ(drawn.errors, "");
    EXPECT_EQ(drawn.status, 0);
    std::string first = testrun::FileBytes("plot_pass_1.svg"),
                second = testrun::FileBytes("plot_pass_2.svg");
    EXPECT_NE(first.find("<title>The radius of the earth, pass 1</title>"), std::string::npos);
    EXPECT_NE(second.find("<title>The radius of the earth, pass 2</title>"), std::string::npos);
    // Each pass's own figures: the dialogue's radius of that pass.
    EXPECT_NE(first.find("RE = 6385.4 km"), std::string::npos);
    EXPECT_NE(second.find("RE = 6797.7 km"), std::string::npos);
    EXPECT_EQ(first.find(" samples: ") != std::string::npos, arguments.size() > 0);
  }
}

// Without %n each pass writes the same file: the last pass's picture stays.
TEST(Plot, OneFileKeepsTheLastPass) {
  std::filesystem::remove("plot_last.svg");
  testrun::Streams run = testrun::RunArguments({"--plot=plot_last.svg"}, kTwoPasses);
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(testrun::FileBytes("plot_last.svg").find("pass 2</title>"), std::string::npos);
}

// A new picture takes the old one's place instead of being written over it: another name
// of the old file (a hard link) keeps the old picture, and nothing else is left in the
// folder. A device is written in place.
TEST(Plot, ANewPictureTakesTheOldOnesPlace) {
  const std::filesystem::path folder = "plot_replaced";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directory(folder);
  const std::string picture = (folder / "pass.svg").string(), other = (folder / "old.svg").string();
  ASSERT_EQ(testrun::RunArguments({"--plot=" + picture}, kTwoPasses).status, 0);
  const std::string old = testrun::FileBytes(picture);
#if defined(__EMSCRIPTEN__)
  // Emscripten's file system has no hard links: a copy stands for the other name.
  std::filesystem::copy_file(picture, other);
#else
  std::filesystem::create_hard_link(picture, other);
#endif
  testrun::Streams run = testrun::RunArguments({"--plot=" + picture}, "\n\n\n\n\n\nn\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors, "");
  EXPECT_NE(testrun::FileBytes(picture).find("pass 1</title>"), std::string::npos);
  EXPECT_TRUE(testrun::FileBytes(other) == old) << "the other name keeps the old picture";
  std::size_t files = 0;
  for (const auto &entry : std::filesystem::directory_iterator(folder))
    files += entry.exists() ? 1 : 0;
  EXPECT_EQ(files, 2u);
  std::filesystem::remove_all(folder);
#if defined(_WIN32)
  const std::string device = "NUL";
#else
  const std::string device = "/dev/null";
#endif
  testrun::Streams discarded = testrun::RunArguments({"--plot=" + device}, "\n\n\n\n\n\nn\n");
  EXPECT_EQ(discarded.status, 0);
  EXPECT_EQ(discarded.errors, "");
}

// A file that cannot be made: each pass names it after its text, the dialogue goes on to
// its end, and the run ends with status 1; so does the batch mode, after its table.
TEST(Plot, AFailedPictureIsNamedAndEndsWithStatusOne) {
  const std::string file = "no-such-folder/picture.svg";
  testrun::Streams plain = testrun::RunArguments({}, kTwoPasses);
  testrun::Streams run = testrun::RunArguments({"--plot=" + file}, kTwoPasses);
  EXPECT_TRUE(run.output == plain.output);
  EXPECT_EQ(run.status, 1);
  const std::string start = "earthradius: " + file + ": ";
  std::size_t second = run.errors.find(start, 1);
  ASSERT_NE(second, std::string::npos) << run.errors;
  EXPECT_EQ(run.errors.substr(0, second), run.errors.substr(second)) << "one message a pass";
  std::string message = run.errors.substr(0, second);
  EXPECT_EQ(message.rfind(start, 0), 0u) << message;
  EXPECT_GT(message.size(), start.size() + 2) << "the system's reason";
  EXPECT_EQ(message.substr(message.size() - 2), "\r\n");
  EXPECT_EQ(message.find("\r\n"), message.size() - 2) << "one line";

  const std::string table = "7.2,39.5,39.1,43.0,2035,1.13\n";
  testrun::Streams batch = testrun::RunArguments({"--batch"}, table);
  testrun::Streams failed = testrun::RunArguments({"--batch", "--plot=" + file}, table);
  EXPECT_EQ(failed.output, batch.output);
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.errors, message);
}

}  // namespace
