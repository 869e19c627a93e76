// The console text layer exactly as the program has it, compiled here so that its private
// input state can be set back to a fresh start between two fuzz runs.
#include "KernDos/kerndos.cc"

#include "fuzz/memory_console.h"

void KernDosResetInput() {
  inputAt = 0;
  inputCount = 0;
  inputEnded = false;
}
