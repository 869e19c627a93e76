// The standard streams on POSIX: file descriptors 0, 1 and 2 through plain system calls,
// no stdio, no iostreams; at a terminal on both streams the answers come through the
// line editor (lineedit.h).
#include "Runtime/console_system.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <unistd.h>
#include <cerrno>
#include <clocale>
#include <csignal>

#include "Runtime/posix/descriptor.h"
#include "Runtime/posix/lineedit.h"

SystemHandle SystemStandardHandle(StandardStream stream) { return static_cast<int>(stream); }

int SystemRead(SystemHandle handle, char *block, std::size_t capacity, std::size_t &got) {
  return DescriptorRead(static_cast<int>(handle), block, capacity, got);
}

int SystemWrite(SystemHandle handle, const char *bytes, std::size_t count) {
  return DescriptorWrite(static_cast<int>(handle), bytes, count);
}

// A reader that has gone (SIGPIPE) and a file-size limit reached (SIGXFSZ) make the
// write fail, EPIPE and EFBIG, and the program reports it as any other failed write.
void SystemConsoleStart() {
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

void SystemConsoleEnd() { LineEditEnd(); }

bool SystemIsTerminal(StandardStream stream) { return isatty(static_cast<int>(stream)) == 1; }

bool SystemStreamOpen(StandardStream stream) {
  int flags;
  do
    flags = fcntl(static_cast<int>(stream), F_GETFL);
  while (flags < 0 && errno == EINTR);
  int wrongMode = stream == StandardStream::Input ? O_WRONLY : O_RDONLY;
  return flags >= 0 && (flags & O_ACCMODE) != wrongMode;
}

int SystemConsoleError(StandardStream, int error) { return error; }

bool SystemInputWaits() {
  pollfd ready = {0, POLLIN, 0};
  int n;
  do
    n = poll(&ready, 1, 0);
  while (n < 0 && errno == EINTR);
  return n == 0;
}

// Only the character set follows the environment; numbers keep the point.
const char *SystemCharset() {
  std::setlocale(LC_CTYPE, "");
  return nl_langinfo(CODESET);
}

bool SystemEditsLines() { return isatty(0) == 1; }

bool SystemEditorShows(std::string_view prompt) { return LineEditShows(prompt); }

int SystemEditedRead(std::string_view prompt, char *block, std::size_t capacity, std::size_t &got) {
  long n = LineEditRead(prompt, block, capacity);
  if (n < 0)
    return errno;
  got = static_cast<std::size_t>(n);
  return 0;
}
