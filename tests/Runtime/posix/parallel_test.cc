// Threads the system cannot start: the work is done by the threads that run, the calling
// thread at least, with the same figures as on one thread and no abort.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/program.h"
#include "support/run.h"

namespace {

// glibc gives a thread a stack of RLIMIT_STACK: with more of it than the whole address
// space the program may have, no thread starts, while the program itself runs as ever.
constexpr rlim_t kStack = rlim_t(1) << 30;
const std::vector<program::Limit> kNoThreads = {{RLIMIT_STACK, kStack},
                                                {RLIMIT_AS, rlim_t(256) << 20}};

TEST(ThreadsThatCannotStart, LeaveTheWorkToTheCallingThread) {
#if EARTHRADIUS_SANITIZER_ALLOCATOR
  GTEST_SKIP() << "the sanitizer's allocator needs more address space than the limit leaves";
#else
  rlimit stack;
  if (getrlimit(RLIMIT_STACK, &stack) == 0 && stack.rlim_max < kStack && geteuid() != 0)
    GTEST_SKIP() << "the stack's hard limit is below " << kStack << " bytes";
  const struct {
    const char *name;
    std::vector<std::string> arguments;
    std::string input;
  } cases[] = {
      {"batch table", {"--batch"}, program::Table(6, false)},
      {"batch table with the spread",
       {"--batch", "--uncertainty=0.1", "--samples=2000"},
       program::Table(3, false)},
      {"dialogue with the spread", {"--uncertainty=0.1"}, program::Passes(2)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> one = c.arguments, eight = c.arguments;
    one.push_back("--jobs=1");
    eight.push_back("--jobs=8");
    testrun::Streams alone = program::Run(one, c.input);
    ASSERT_EQ(alone.status, 0);
    testrun::Streams limited = program::Run(eight, c.input, kNoThreads);
    EXPECT_EQ(limited.signal, 0);
    EXPECT_EQ(limited.status, 0);
    EXPECT_EQ(limited.output, alone.output);
    EXPECT_EQ(limited.errors, "");
  }
#endif
}

}  // namespace
