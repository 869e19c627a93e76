// Order statistics of many values on all cores: the values that given ranks hold in the
// sorted order, exactly (the values themselves, never an estimate), the same for any
// number of threads.
#pragma once

#include <cstddef>
#include <span>

// out[i] = the value of rank ranks[i] (0 the least) among values, as a sorted copy of them
// would hold it, for each rank below values.size(), in any order; on up to `workers`
// threads. values must be finite; their order is changed.
void SelectRanks(std::span<double> values, std::span<const std::size_t> ranks, unsigned workers,
                 double *out);
