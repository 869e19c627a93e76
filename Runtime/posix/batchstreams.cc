// The batch mode's standard streams on POSIX, as descriptors 0 and 1: written in gathered
// pieces (writev), their state where they are files, whether a read would wait.
#include "Runtime/batchio.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#include <cerrno>

#include "Runtime/console_system.h"

// The pair next and done marks the first unwritten byte: each pass rebuilds up to 64 vectors from
// there, so a short write resumes in the middle of a piece.
int BatchWriteGather(const BatchPiece *pieces, std::size_t count) {
  const SystemHandle out = SystemStandardHandle(StandardStream::Output);
  constexpr int kVectors = 64;     // well within IOV_MAX
  std::size_t next = 0, done = 0;  // the piece under way and its bytes written
  while (next < count) {
    iovec vectors[kVectors];
    int n = 0;
    for (std::size_t i = next; i < count && n < kVectors; ++i) {
      const std::size_t skip = i == next ? done : 0;
      vectors[n++] = {const_cast<char *>(pieces[i].Bytes + skip), pieces[i].Count - skip};
    }
    ssize_t written = writev(static_cast<int>(out), vectors, n);
    if (written < 0 && errno == EINTR)
      continue;
    if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
      return errno;
    // A result of 0 comes here too, as when the vectors hold only empty pieces; finishing one
    // piece moves next on, so the loop cannot spin.
    if (written <= 0) {  // a stream made non-blocking: the piece under way as BatchWrite does
      if (int error = SystemWrite(out, pieces[next].Bytes + done, pieces[next].Count - done))
        return error;
      ++next, done = 0;
      continue;
    }
    // With pieces of 5, 0 and 10 bytes and 8 written, left falls to 3, the empty piece is passed
    // over, and the third resumes at done = 3.
    for (auto left = static_cast<std::size_t>(written); next < count;) {
      const std::size_t rest = pieces[next].Count - done;
      if (left < rest) {
        done += left;
        break;
      }
      left -= rest;
      ++next, done = 0;
    }
  }
  return 0;
}

int BatchSourceState(const BatchSource &source, BatchFileState &state) {
  struct stat st;
  state = {false, 0, 0};
  if (fstat(static_cast<int>(source.Handle), &st) != 0)
    return errno;
  if (!S_ISREG(st.st_mode))
    return 0;
  // Modified is in nanoseconds: 2 s and 5 ns give 2000000005.
  state = {true, static_cast<std::uint64_t>(st.st_size),
           static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
  return 0;
}

bool BatchReadWouldWait(const BatchSource &source) {
  pollfd ready = {static_cast<int>(source.Handle), POLLIN, 0};
  int n;
  do
    n = poll(&ready, 1, 0);
  while (n < 0 && errno == EINTR);
  // Only a timeout gives 0; a hang-up counts as ready, since the read then returns at once, and a
  // failed poll gives false.
  return n == 0;
}

int BatchOutputStart(BatchOutputPlace &place) {
  const int fd = static_cast<int>(SystemStandardHandle(StandardStream::Output));
  struct stat st;
  place = {false, 0};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    return 0;
  int flags = fcntl(fd, F_GETFL);
  // An appending descriptor's offset may still be 0 before its first write, so the file's size is
  // taken instead.
  off_t at = flags >= 0 && (flags & O_APPEND) ? st.st_size : lseek(fd, 0, SEEK_CUR);
  if (at < 0)
    return errno;
  place = {true, static_cast<std::uint64_t>(at)};
  return 0;
}

int BatchOutputCut(std::uint64_t offset) {
  const int fd = static_cast<int>(SystemStandardHandle(StandardStream::Output));
  int result;
  do
    result = ftruncate(fd, static_cast<off_t>(offset));
  while (result != 0 && errno == EINTR);
  if (result != 0)
    return errno;
  // ftruncate leaves the offset where it was; without the seek, a later write past the new end
  // would leave a gap of zeros.
  if (lseek(fd, static_cast<off_t>(offset), SEEK_SET) < 0)
    return errno;
  return 0;
}
