// The start of a run: RuntimeStart, the first call of main() and of every program that
// computes (start.cc).
//
// RuntimeStart arms the extended arithmetic's faults (ExtendedArmFaults: on the x87 the
// control word kX87ControlWord, invalid operation, zero divide and overflow become faults),
// installs the platform's fault trap and starts the console streams. A fault ends the run:
// pending console output is written out, then the report "EInvalidOp" / "EZeroDivide" /
// "EOverflow" (report.h), exit status 1. Its address is the faulting x87 instruction's, or
// in the software arithmetic the return address of the program's call to the operation
// that faulted. The SSE unit stays fully masked, so library code that computes in doubles
// (formatting, parsing) raises no fault.
#pragma once

void RuntimeStart();
