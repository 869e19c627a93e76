// A file-size limit (ulimit -f, RLIMIT_FSIZE) reached: the write fails with EFBIG and is
// reported as every failed write is, never the signal SIGXFSZ that would end the program
// without a word. The dialogue's output, a picture and the batch mode's table.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run.h"

namespace {

const std::string kOnePass = "\n\n\n\n\n\nn\n";

// The program with arguments under a file-size limit of limit bytes, the signals at their
// defaults as a shell leaves them.
testrun::Streams RunLimited(const std::vector<std::string> &arguments, std::string_view input,
                            rlim_t limit) {
  int in = testrun::MemoryFile(input), out = testrun::MemoryFile(""), err = testrun::MemoryFile("");
  std::vector<char *> argv = testrun::ProgramArgv(arguments);
  pid_t child = fork();
  if (child == 0) {
    signal(SIGPIPE, SIG_DFL);
    signal(SIGXFSZ, SIG_DFL);
    rlimit size = {limit, limit};
    setrlimit(RLIMIT_FSIZE, &size);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    testrun::ExecProgram(EARTHRADIUS_EXE, argv.data());
    _exit(127);
  }
  int waitStatus = 0;
  waitpid(child, &waitStatus, 0);
  close(in);
  return {testrun::FileContents(out), testrun::FileContents(err), testrun::ExitStatus(waitStatus),
          WIFSIGNALED(waitStatus) ? WTERMSIG(waitStatus) : 0};
}

const std::string kTooLarge = std::strerror(EFBIG);

// Standard output at the limit: its first bytes are there, the report that follows them is
// lost as on a full disk, and the status says so.
TEST(FileSizeLimit, TheDialogueEndsWithStatusOne) {
  testrun::Streams plain = testrun::RunArguments({}, kOnePass);
  testrun::Streams run = RunLimited({}, kOnePass, 1024);
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, plain.output.substr(0, 1024));
}

// A picture beyond the limit: named with its reason after the pass's text, the dialogue
// to its end, exit status 1; the picture there before stays as it was, and nothing is left
// beside it.
TEST(FileSizeLimit, APictureIsNamedAndTheOldOneStays) {
  const std::filesystem::path folder = "file_size_limit";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directory(folder);
  const std::string picture = (folder / "pass.svg").string();
  {
    testrun::Streams first = testrun::RunArguments({"--plot=" + picture}, kOnePass);
    ASSERT_EQ(first.status, 0);
  }
  const std::string old = testrun::FileBytes(picture);
  ASSERT_GT(old.size(), 8192u);
  testrun::Streams run = RunLimited({"--plot=" + picture, "--date=2027-06-21"}, kOnePass, 8192);
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "earthradius: " + picture + ": " + kTooLarge + "\r\n");
  EXPECT_TRUE(testrun::FileBytes(picture) == old) << "the old picture stays";
  std::size_t files = 0;
  for (const auto &entry : std::filesystem::directory_iterator(folder))
    files += entry.exists() ? 1 : 0;
  EXPECT_EQ(files, 1u);
  std::filesystem::remove_all(folder);
}

// The table cut by the limit: the message names standard output with the reason (and,
// the batch mode's own, the row the output ends with).
TEST(FileSizeLimit, TheBatchModeNamesStandardOutput) {
  std::string table = "azimuth1,altitude1,azimuth2,altitude2,distance,declination\n";
  for (int row = 0; row < 1000; ++row)
    table += "7.2,39.5,39.1,43.0,2035,1.13\n";
  testrun::Streams run = RunLimited({"--batch"}, table, 4096);
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.status, 1);
  const std::string start = "earthradius: standard output: " + kTooLarge;
  EXPECT_EQ(run.errors.rfind(start, 0), 0u) << run.errors;
  EXPECT_EQ(run.errors.find("\r\n"), run.errors.size() - 2) << "one line: " << run.errors;
  EXPECT_LE(run.output.size(), 4096u);
}

}  // namespace
