// The start of a WebAssembly run: the software arithmetic's faults armed (it reports
// them itself, fault_soft.cc), no signals, the console streams.
#include "Runtime/fault.h"

#include "Runtime/console.h"
#include "Runtime/extended.h"

void RuntimeStart() {
  ExtendedArmFaults();
  ConsoleStart();
}
