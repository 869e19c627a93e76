// The cores this process may run on (taskset, a container's cpuset), which the library's
// count of the machine's cores ignores.
#include <sched.h>

#include <thread>

#include "Runtime/parallel.h"

unsigned Workers() {
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
    return static_cast<unsigned>(CPU_COUNT(&allowed));
  unsigned cores = std::thread::hardware_concurrency();
  return cores ? cores : 1;
}
