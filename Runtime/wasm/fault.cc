// The start of a WebAssembly run: the software arithmetic's faults armed (it reports
// them itself, fault_soft.cc), no signals, the console streams.
#include "Runtime/fault.h"

#include "Arith/extended.h"
#include "Runtime/console.h"

void RuntimeStart() {
  ExtendedArmFaults();
  ConsoleStart();
}
