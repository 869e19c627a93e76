// The fault trap's platform side (posix/fault.cc, windows/fault.cc, wasm/fault.cc) and
// the report's words, the same for the processor's trap on every platform and for the
// software arithmetic's faults (fault.cc).
#pragma once

// Once, from RuntimeStart (start.h): the SSE unit's faults masked, and the handler that
// turns the processor's floating-point faults (and an integer division by zero, or the
// signal sent from outside) into the report. WebAssembly has none: only the software
// arithmetic faults there, and it reports its faults itself (fault_soft.cc).
void FaultTrapStart();

struct FaultWords {
  const char *Kind;
  const char *Message;  // code page 1252
};

extern const FaultWords kInvalidOperationWords;
extern const FaultWords kZeroDivideWords;
extern const FaultWords kOverflowWords;
