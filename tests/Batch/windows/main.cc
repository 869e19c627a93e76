// The Windows test executable's start, for the tests of this folder's windows/ alongside
// the common ones.
#include <gtest/gtest.h>

int main(int argc, char **argv) {
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
