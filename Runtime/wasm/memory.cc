// The program's allocations: malloc and free. When memory runs out (the host gives the
// run no more) the run ends with the error report (EOutOfMemory), exit status 1.
#include <cstdlib>
#include <new>

#include "Runtime/report.h"

void *operator new(std::size_t size) {
  void *block = std::malloc(size ? size : 1);
  if (!block)
    ReportFailure("EOutOfMemory", "Zu wenig Arbeitsspeicher", __builtin_return_address(0));
  return block;
}

void operator delete(void *block) noexcept { std::free(block); }
void operator delete(void *block, std::size_t) noexcept { std::free(block); }
