// The terminal database reached through the functions the program gives libedit, which
// load libtinfo on the first call: a terminal every Debian system describes (ncurses-base)
// is found with its width and its cursor motion.
#include <termcap.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(Terminfo, LoadedOnTheFirstCallAndAnswering) {
  char entry[2048];
  ASSERT_EQ(tgetent(entry, "vt100"), 1);
  EXPECT_EQ(tgetnum("co"), 80);
  EXPECT_EQ(tgetflag("am"), 1);
  char area[256], *end = area;
  const char *motion = tgetstr("cm", &end);
  ASSERT_NE(motion, nullptr);
  // Row 2, column 4 counted from 0, and vt100's padding after it.
  EXPECT_EQ(std::strncmp(tgoto(motion, 4, 2), "\033[3;5H", 6), 0);
  EXPECT_EQ(tgetent(entry, "no-such-terminal-anywhere"), 0);
}

}  // namespace
