// The fault report's words, the same for the processor's trap on every platform and for
// the software arithmetic's faults (fault.cc).
#pragma once

struct FaultWords {
  const char *Kind;
  const char *Message;  // code page 1252
};

extern const FaultWords kInvalidOperationWords;
extern const FaultWords kZeroDivideWords;
extern const FaultWords kOverflowWords;
