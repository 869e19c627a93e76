#include "Runtime/processor.h"

#if defined(__x86_64__)
#include <cpuid.h>

namespace {

// cpuid 1: AVX and the system's use of xsave (ECX bits 28, 27); XCR0: the SSE and AVX
// registers saved (bits 1, 2); cpuid 7: AVX2 (EBX bit 5).
bool AskProcessor() {
  unsigned a, b, c, d;
  const unsigned avx = 1u << 28, osxsave = 1u << 27;
  if (!__get_cpuid(1, &a, &b, &c, &d) || (c & (avx | osxsave)) != (avx | osxsave))
    return false;
  unsigned low, high;
  __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  if ((low & 6u) != 6u)
    return false;
  return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & (1u << 5)) != 0;
}

}  // namespace

bool ProcessorHasAvx2() {
  static const bool has = AskProcessor();
  return has;
}
#else
bool ProcessorHasAvx2() { return false; }
#endif
