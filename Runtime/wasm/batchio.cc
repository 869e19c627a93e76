// The batch mode's files through the C library's file system: under node the real one,
// in a page an empty one of its own. Standard input and output are the host's.
#include "Runtime/batchio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include "Runtime/console_system.h"

int BatchOpen(const std::string &name, BatchSource &source) {
  if (name == "-") {
    source = {SystemStandardHandle(StandardStream::Input), false};
    return 0;
  }
  int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return errno;
  source = {fd, true};
  return 0;
}

int BatchRead(BatchSource &source, char *block, std::size_t capacity, std::size_t &got) {
  if (!source.Owned)
    return SystemRead(source.Handle, block, capacity, got);
  for (;;) {
    ssize_t n = read(static_cast<int>(source.Handle), block, capacity);
    if (n >= 0) {
      got = static_cast<std::size_t>(n);
      return 0;
    }
    if (errno != EINTR)
      return errno;
  }
}

void BatchClose(BatchSource &source) {
  if (source.Owned)
    close(static_cast<int>(source.Handle));
  source.Owned = false;
}

int BatchWrite(const char *bytes, std::size_t count) {
  return SystemWrite(SystemStandardHandle(StandardStream::Output), bytes, count);
}

int BatchWriteGather(const BatchPiece *pieces, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (int error = BatchWrite(pieces[i].Bytes, pieces[i].Count))
      return error;
  return 0;
}

std::string BatchErrorText(int error) { return std::strerror(error); }

// Under node the real file system's; standard input and output are the host's streams,
// which are neither files nor wait.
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
