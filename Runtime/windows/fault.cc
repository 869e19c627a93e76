// The fault trap on Windows: a vectored exception handler writes the report of the x87's
// fault (or an integer division's), at the address of the instruction that raised it.
#include "Runtime/fault_system.h"

#include <windows.h>
#include <xmmintrin.h>
#include <cstdint>

#include "Arith/x87.h"
#include "Runtime/report.h"

namespace {

// The kinds as the POSIX build names them from the kernel's signal codes; a denormal
// operand counts with underflow there.
bool KindOf(DWORD code, FaultWords &kind) {
  switch (code) {
    case EXCEPTION_FLT_INVALID_OPERATION:
    case EXCEPTION_FLT_STACK_CHECK: kind = kInvalidOperationWords; return true;
    case EXCEPTION_FLT_DIVIDE_BY_ZERO: kind = kZeroDivideWords; return true;
    case EXCEPTION_FLT_OVERFLOW: kind = kOverflowWords; return true;
    case EXCEPTION_FLT_UNDERFLOW:
    case EXCEPTION_FLT_DENORMAL_OPERAND: kind = {"EUnderflow", "Gleitkommaunterlauf"}; return true;
    case EXCEPTION_INT_DIVIDE_BY_ZERO: kind = {"EDivByZero", "Division durch Null"}; return true;
    case EXCEPTION_INT_OVERFLOW:
      kind = {"EIntOverflow",
              "Integer\xFC"
              "berlauf"};
      return true;
    case EXCEPTION_FLT_INEXACT_RESULT:
      kind = {"EExternalException", "Externe Exception"};
      return true;
  }
  return false;  // not a fault of the arithmetic: left to whoever handles it
}

// The exception address lies after the faulting instruction, maybe far after: x87 faults
// are deferred to the next x87 instruction. With ES set in the saved status word, the x87
// unit kept the low 32 bits of the address of the instruction that raised the fault; it
// lies before the waiting one.
const void *FaultAddress(const EXCEPTION_POINTERS *exception) {
  auto waited = reinterpret_cast<std::uintptr_t>(exception->ExceptionRecord->ExceptionAddress);
  const XMM_SAVE_AREA32 &x87 = exception->ContextRecord->FltSave;
  DWORD code = exception->ExceptionRecord->ExceptionCode;
  if (code == EXCEPTION_INT_DIVIDE_BY_ZERO || code == EXCEPTION_INT_OVERFLOW ||
      !(x87.StatusWord & 0x80))
    return reinterpret_cast<const void *>(waited);
  std::uintptr_t faulted = (waited & ~std::uintptr_t(0xFFFFFFFF)) | x87.ErrorOffset;
  if (faulted > waited)
    faulted -= std::uintptr_t(1) << 32;
  return reinterpret_cast<const void *>(faulted);
}

LONG CALLBACK OnException(EXCEPTION_POINTERS *exception) {
  FaultWords kind;
  if (!KindOf(exception->ExceptionRecord->ExceptionCode, kind))
    return EXCEPTION_CONTINUE_SEARCH;
  // The fault stays pending in the x87 unit: clear it and mask all, so nothing here traps.
  X87SetControlWord(0x037F);
  ReportFailure(kind.Kind, kind.Message, FaultAddress(exception));
}

}  // namespace

void FaultTrapStart() {
  // All SSE faults stay masked: the C library's conversions of doubles raise them inside.
  _mm_setcsr(_mm_getcsr() | 0x1F80);
  AddVectoredExceptionHandler(1, OnException);
}
