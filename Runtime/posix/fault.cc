// The fault trap on POSIX: SIGFPE's handler writes the report of the fault the signal
// names, at the address of the instruction that raised it.
#include "Runtime/fault_system.h"

#include <signal.h>
#include <ucontext.h>
#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

#include "Runtime/report.h"

namespace {

FaultWords KindOf(int code) {
  switch (code) {
    case FPE_FLTINV: return kInvalidOperationWords;
    case FPE_FLTDIV: return kZeroDivideWords;
    case FPE_FLTOVF: return kOverflowWords;
    case FPE_FLTUND: return {"EUnderflow", "Gleitkommaunterlauf"};
    case FPE_INTDIV: return {"EDivByZero", "Division durch Null"};
    case FPE_INTOVF:
      return {"EIntOverflow",
              "Integer\xFC"
              "berlauf"};
  }
  // Inexact, a subscript fault or a signal sent from outside: nothing the run can go on from.
  return {"EExternalException", "Externe Exception"};
}

// The instruction the signal interrupted, or the one after it.
const void *SavedProgramCounter(const mcontext_t &machine) {
#if defined(__x86_64__)
  return reinterpret_cast<const void *>(machine.gregs[REG_RIP]);
#elif defined(__aarch64__)
  return reinterpret_cast<const void *>(machine.pc);
#else
#error "the fault trap knows the signal context of x86-64 and aarch64 only"
#endif
}

// The kernel hands the handler a clean x87 state, so nothing here can trap again.
void OnFloatingPointFault(int, siginfo_t *info, void *context) {
  const mcontext_t &machine = static_cast<const ucontext_t *>(context)->uc_mcontext;
  const void *address = SavedProgramCounter(machine);
#if !EARTHRADIUS_SOFT_ARITHMETIC
  // The saved RIP lies after the faulting instruction, maybe far after: x87 faults are
  // deferred to the next x87 instruction. With ES set, the x87 unit kept the address of
  // the instruction that raised the fault itself.
  if (machine.fpregs && (machine.fpregs->swd & 0x80))
    address = reinterpret_cast<const void *>(machine.fpregs->rip);
#endif
  FaultWords words = KindOf(info->si_code);
  ReportFailure(words.Kind, words.Message, address);
}

}  // namespace

void FaultTrapStart() {
#if defined(__x86_64__)
  // All SSE faults stay masked: the C library's conversions of doubles raise them inside.
  _mm_setcsr(_mm_getcsr() | 0x1F80);
#endif
  // The software arithmetic raises no signal, but an integer division by zero or a signal
  // from outside still ends the run with the report.
  struct sigaction action = {};
  action.sa_sigaction = OnFloatingPointFault;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  sigaction(SIGFPE, &action, nullptr);
}
