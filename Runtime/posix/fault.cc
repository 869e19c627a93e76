#include "Runtime/fault.h"

#include <signal.h>
#include <ucontext.h>
#include <xmmintrin.h>

#include "Runtime/console.h"
#include "Runtime/report.h"
#include "Runtime/x87.h"

namespace {

struct FaultKind {
  const char *kind;
  const char *message;  // code page 1252
};

FaultKind KindOf(int code) {
  switch (code) {
  case FPE_FLTINV: return {"EInvalidOp", "Ung\xFC" "ltige Gleitkommaoperation"};
  case FPE_FLTDIV: return {"EZeroDivide", "Gleitkommadivision durch Null"};
  case FPE_FLTOVF: return {"EOverflow", "Gleitkomma\xFC" "berlauf"};
  case FPE_FLTUND: return {"EUnderflow", "Gleitkommaunterlauf"};
  case FPE_INTDIV: return {"EDivByZero", "Division durch Null"};
  case FPE_INTOVF: return {"EIntOverflow", "Integer\xFC" "berlauf"};
  }
  // Inexact, a subscript fault or a signal sent from outside: nothing the run can go on from.
  return {"EExternalException", "Externe Exception"};
}

// The kernel hands the handler a clean x87 state, so nothing here can trap again.
void OnFloatingPointFault(int, siginfo_t *info, void *context) {
  const mcontext_t &machine = static_cast<const ucontext_t *>(context)->uc_mcontext;
  // The saved RIP lies after the faulting instruction, maybe far after: x87 faults are
  // deferred to the next x87 instruction. With ES set, the x87 unit kept the address of
  // the instruction that raised the fault itself.
  auto address = reinterpret_cast<const void *>(machine.gregs[REG_RIP]);
  if (machine.fpregs && (machine.fpregs->swd & 0x80))
    address = reinterpret_cast<const void *>(machine.fpregs->rip);
  FaultKind kind = KindOf(info->si_code);
  ReportFailure(kind.kind, kind.message, address);
}

}  // namespace

void RuntimeStart() {
  X87SetControlWord(kX87ControlWord);
  // All SSE faults stay masked: the C library's conversions of doubles raise them inside.
  _mm_setcsr(_mm_getcsr() | 0x1F80);
  struct sigaction action = {};
  action.sa_sigaction = OnFloatingPointFault;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  sigaction(SIGFPE, &action, nullptr);
  ConsoleStart();
}
