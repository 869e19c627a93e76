// The test executable's start: the tests, or with --child=NAME one case run as a child
// process of a test (the Windows stand-in for fork: the same image, so the parent can
// look at the code a child reports).
#include <gtest/gtest.h>

#include <cstring>

#include "child.h"

int main(int argc, char **argv) {
  constexpr char kChild[] = "--child=";
  if (argc == 2 && std::strncmp(argv[1], kChild, sizeof kChild - 1) == 0)
    return RunChild(argv[1] + sizeof kChild - 1);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
