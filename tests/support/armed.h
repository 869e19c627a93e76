// The fixture of tests that compute with the x87 traps armed as in the program: a guard
// that let a fault through ends the test process.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "Runtime/x87.h"

inline constexpr std::uint16_t kDefaultControlWord = 0x037F;  // the processor's own

class Armed : public ::testing::Test {
protected:
  void SetUp() override { X87SetControlWord(kX87ControlWord); }
  void TearDown() override { X87SetControlWord(kDefaultControlWord); }
};
