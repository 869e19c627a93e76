// The floating-point fault net and the arithmetic set-up of the run.
//
// RuntimeStart, called once before anything else: sets the x87 control word
// kX87ControlWord (invalid operation, zero divide and overflow become faults), installs
// the trap and starts the console streams. A fault ends the run: pending console output is written out, then the report
// "EInvalidOp" / "EZeroDivide" / "EOverflow" (report.h) at the faulting x87 instruction,
// exit status 1. The SSE unit stays fully masked, so library code that computes in
// doubles (formatting, parsing) raises no fault.
#pragma once

void RuntimeStart();
