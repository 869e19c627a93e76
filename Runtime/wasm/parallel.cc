// A WebAssembly run has one thread: the tasks run one after another on the caller's, in
// the order of i, which the results never depend on.
#include "Runtime/parallel.h"

unsigned Workers() { return 1; }

void ParallelFor(std::size_t count, unsigned, const std::function<void(std::size_t)> &task) {
  for (std::size_t i = 0; i < count; ++i)
    task(i);
}
