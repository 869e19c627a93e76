// Work spread over the machine's cores.
//
// ParallelFor runs task(i) for every i in [0, count), on up to `workers` threads (the
// calling thread among them); it returns when all are done. Threads the system cannot
// start (no memory for their stacks, a limit on the processes) leave their share to the
// threads that run, the calling thread at least: nothing fails. Each thread arms the
// arithmetic's faults (ExtendedArmFaults) before it computes, as the program's start does, so a
// fault on any thread ends the run with the report. Which thread runs which i is not
// fixed: a task's result must depend on i alone. Workers() is the number of cores the
// process may use, at least 1.
#pragma once

#include <cstddef>
#include <functional>

unsigned Workers();
void ParallelFor(std::size_t count, unsigned workers, const std::function<void(std::size_t)> &task);
