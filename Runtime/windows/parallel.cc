// The processors of the process's group, as the C++ library counts them.
#include <thread>

#include "Runtime/parallel.h"

unsigned Workers() {
  unsigned cores = std::thread::hardware_concurrency();
  return cores ? cores : 1;
}
