// The batch mode's files on POSIX, and in WebAssembly through emscripten's C library (under
// node the real file system, in a page an empty one of its own): descriptors of their own,
// the standard streams the console's (batchstreams.cc: what those are).
#include "Runtime/batchio.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

#include "Runtime/console_system.h"
#include "Runtime/posix/descriptor.h"

int BatchOpen(const std::string &name, BatchSource &source) {
  if (name == "-") {
    source = {SystemStandardHandle(StandardStream::Input), false};
    return 0;
  }
  int fd;
  do
    fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0)
    return errno;
  source = {fd, true};
  return 0;
}

int BatchRead(BatchSource &source, char *block, std::size_t capacity, std::size_t &got) {
  if (!source.Owned)
    return SystemRead(source.Handle, block, capacity, got);
  return DescriptorRead(static_cast<int>(source.Handle), block, capacity, got);
}

void BatchClose(BatchSource &source) {
  // Standard input, opened as "-", stays open; clearing Owned makes a second call do nothing.
  if (source.Owned)
    close(static_cast<int>(source.Handle));
  source.Owned = false;
}

int BatchWrite(const char *bytes, std::size_t count) {
  return SystemWrite(SystemStandardHandle(StandardStream::Output), bytes, count);
}
