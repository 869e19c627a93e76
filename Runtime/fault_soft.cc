// The software arithmetic's faults end the run as the processor's trap does, with the
// same report. Its address is where the program called the operation that faulted: the
// return address of that call, so addr2line names the line of the program's code.
#include "Arith/soft80.h"
#include "Runtime/fault_system.h"
#include "Runtime/report.h"

void Soft80Fault(Soft80FaultKind kind) {
  const FaultWords &words = kind == Soft80FaultKind::InvalidOperation ? kInvalidOperationWords
                            : kind == Soft80FaultKind::ZeroDivide     ? kZeroDivideWords
                                                                      : kOverflowWords;
  ReportFailure(words.Kind, words.Message, Soft80Caller());
}
