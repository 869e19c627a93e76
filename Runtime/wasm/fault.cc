// WebAssembly has no fault trap: only the software arithmetic faults there, and it reports
// its faults itself (fault_soft.cc); there are no signals.
#include "Runtime/fault_system.h"

void FaultTrapStart() {}
