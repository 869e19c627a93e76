// The rows of a table computed on the workers while the table is read and the results
// written: the input cut into blocks of whole records, each block into tasks, the output
// written block by block in the input's order, the same for any number of workers.
//
// Memory stays within bounds for any input: the input buffer (kReadBytes), kBlocks blocks
// in hand, each with its input and at most kBlockBytes of output besides the rows' own
// bytes, and what is kept for the blocks to come; with --uncertainty at most
// kSampleDoubles samples at once, or one row's.
#pragma once

#include <cstdint>
#include <string>

#include "Batch/batch.h"
#include "Batch/input.h"
#include "Batch/table.h"

// How the rows went: the first read or write that failed (its system error number, 0
// none), whether a row was bad (each named on standard error with its line), the bytes
// of the rows written whole and the input line where the last of them begins (0: none).
struct PipelineEnd {
  int ReadError = 0;
  int WriteError = 0;
  bool Bad = false;
  std::uint64_t Written = 0;
  std::uint64_t LastRowLine = 0;
};

// Computes and writes the rows of the table from what is left of in, the first of them
// at input line `line`; source names the input in messages.
PipelineEnd RunPipeline(const Table &table, const BatchOptions &options, const std::string &source,
                        TableInput &in, std::uint64_t line);
