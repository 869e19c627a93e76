#include "Runtime/parallel.h"

#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

#include "Arith/extended.h"

void ParallelFor(std::size_t count, unsigned workers,
                 const std::function<void(std::size_t)> &task) {
  if (workers < 1)
    workers = 1;
  if (workers > count)
    workers = count ? static_cast<unsigned>(count) : 1;
  std::atomic<std::size_t> next{0};
  auto drain = [&] {
    for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < count;)
      task(i);
  };
  std::vector<std::thread> threads;
  threads.reserve(workers - 1);
  try {
    for (unsigned w = 1; w < workers; ++w)
      threads.emplace_back([&] {
        ExtendedArmFaults();
        drain();
      });
  } catch (const std::system_error &) {
    // no more threads now: those that run, and this one, take every task
  }
  drain();  // the calling thread keeps the control word the program set at its start
  for (std::thread &t : threads)
    t.join();
}
