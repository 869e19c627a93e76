// The fixture of tests that compute with the arithmetic's faults armed as in the program:
// a guard that let a fault through ends the test process.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "Arith/extended.h"

class Armed : public ::testing::Test {
protected:
  void SetUp() override { ExtendedArmFaults(); }
  void TearDown() override { ExtendedMaskFaults(); }
};

// The faults armed as RuntimeStart and ExtendedArmFaults arm them: on the x87 the control
// word reads back 0x1372 (bit 6, reserved, shows as 1); the software arithmetic always is.
inline bool ArmedAsTheProgramArms() {
#if EARTHRADIUS_SOFT_ARITHMETIC
  return true;
#else
  return X87GetControlWord() == 0x1372;
#endif
}
