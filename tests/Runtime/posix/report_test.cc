// Failures in the batch mode: the report is one line on standard error, exit status 1,
// and standard output holds nothing but whole lines of the table.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <regex>
#include <string>

#include "support/program.h"
#include "support/run.h"

namespace {

// Samples more than the address space holds (8 bytes each): the report is one line.
TEST(BatchReport, OutOfMemoryIsALineOnStandardError) {
  SKIP_UNDER_EMULATOR("the limit is the emulator's, which reserves more");
#if EARTHRADIUS_SANITIZER_ALLOCATOR
  GTEST_SKIP() << "the sanitizer's allocator needs more address space than the limit leaves";
#else
  const std::string rows = program::Table(3, false);
  testrun::Streams whole =
      program::Run({"--batch", "--jobs=1", "--uncertainty=0.1,1", "--samples=1000"}, rows);
  ASSERT_EQ(whole.status, 0);

  int in = testrun::MemoryFile(rows), out = testrun::MemoryFile(""), err = testrun::MemoryFile("");
  pid_t child = program::Start({"--batch", "--jobs=1", "--uncertainty=0.1,1", "--samples=10000000"},
                               in, out, err, {{RLIMIT_AS, rlim_t(64) << 20}});
  testrun::Streams run;
  program::Wait(child, run.status, run.signal);
  close(in);
  run.output = testrun::FileContents(out);
  run.errors = testrun::FileContents(err);

  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(std::regex_match(
      run.errors, std::regex("earthradius: Exception EOutOfMemory in Modul earthradius bei "
                             "[0-9A-F]{8}: Zu wenig Arbeitsspeicher\\.\r\n")))
      << run.errors;
  // What was written before the report: whole lines of the table.
  EXPECT_FALSE(run.output.empty());
  EXPECT_EQ(run.output, whole.output.substr(0, run.output.size()));
  EXPECT_EQ(run.output.back(), '\n');
#endif
}

// A record that never ends is a bad row, read past within the batch mode's bound on
// memory: the rows before it are written as without it.
TEST(BatchReport, ARecordThatNeverEndsFitsInTheMemoryBound) {
#if EARTHRADIUS_SANITIZER_ALLOCATOR
  GTEST_SKIP() << "the sanitizer's allocator needs more address space than the limit leaves";
#else
  const std::string rows = program::Table(3, false);
  testrun::Streams whole = program::Run({"--batch", "--jobs=1"}, rows);
  ASSERT_EQ(whole.status, 0);

  // The rows, then a gigabyte of zero bytes without a line end (a hole: no memory here).
  int in = testrun::MemoryFile(rows), out = testrun::MemoryFile(""), err = testrun::MemoryFile("");
  ASSERT_EQ(ftruncate(in, off_t(1) << 30), 0);
  pid_t child =
      program::Start({"--batch", "--jobs=1"}, in, out, err, {{RLIMIT_AS, rlim_t(64) << 20}});
  testrun::Streams run;
  program::Wait(child, run.status, run.signal);
  close(in);
  run.output = testrun::FileContents(out);
  run.errors = testrun::FileContents(err);

  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "earthradius: standard input:5: the record is longer than 65536 bytes\r\n");
  // Six fields empty, the eight results empty, then the note.
  std::string bad(5 + 8 + 1, ',');
  bad += "the record is longer than 65536 bytes\n";
  EXPECT_EQ(run.output, whole.output + bad);
#endif
}

}  // namespace
