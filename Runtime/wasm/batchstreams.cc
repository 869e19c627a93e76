// The batch mode's standard streams in WebAssembly: its host's, which are neither files nor
// wait; a table opened by name is a file of the C library's file system.
#include "Runtime/batchio.h"

#include <sys/stat.h>
#include <cerrno>

int BatchWriteGather(const BatchPiece *pieces, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (int error = BatchWrite(pieces[i].Bytes, pieces[i].Count))
      return error;
  return 0;
}

int BatchSourceState(const BatchSource &source, BatchFileState &state) {
  struct stat st;
  state = {false, 0, 0};
  if (!source.Owned)
    return 0;
  if (fstat(static_cast<int>(source.Handle), &st) != 0)
    return errno;
  if (S_ISREG(st.st_mode))
    state = {true, static_cast<std::uint64_t>(st.st_size),
             static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
  return 0;
}

bool BatchReadWouldWait(const BatchSource &) { return false; }

int BatchOutputStart(BatchOutputPlace &place) {
  place = {false, 0};
  return 0;
}

int BatchOutputCut(std::uint64_t) { return 0; }
