// The program's allocations: malloc and free, except that a block of several megabytes
// (an answer line of that size, its copy, the default text that keeps it) is marked for
// transparent huge pages before it is first touched, so filling it costs one page fault
// per 2 MiB rather than per 4 KiB. Memory use and contents are the same either way.
// When memory runs out the run ends with the error report (EOutOfMemory), exit status 1.
// A build with a sanitizer that replaces the allocator (EARTHRADIUS_SANITIZE) leaves this
// file out and keeps the sanitizer's operator new, with its checks.
#include <sys/mman.h>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "Runtime/report.h"

namespace {

constexpr std::size_t kHugePage = std::size_t(1) << 21;
constexpr std::size_t kPage = 4096;

void AdviseHugePages(void *block, std::size_t size) {
  auto start = (reinterpret_cast<std::uintptr_t>(block) + kPage - 1) & ~(kPage - 1);
  auto end = (reinterpret_cast<std::uintptr_t>(block) + size) & ~(kPage - 1);
  // Advice only: where the kernel declines it, the block keeps small pages.
  if (end > start)
    madvise(reinterpret_cast<void *>(start), end - start, MADV_HUGEPAGE);
}

}  // namespace

void *operator new(std::size_t size) {
  void *block = std::malloc(size ? size : 1);
  if (!block)  // an answer too long to hold ends the run with a report, not an abort
    ReportFailure("EOutOfMemory", "Zu wenig Arbeitsspeicher", __builtin_return_address(0));
  if (size >= 2 * kHugePage)
    AdviseHugePages(block, size);
  return block;
}

void operator delete(void *block) noexcept { std::free(block); }
void operator delete(void *block, std::size_t) noexcept { std::free(block); }
