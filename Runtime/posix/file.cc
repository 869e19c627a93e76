// The file of a picture on POSIX and in WebAssembly (through the C library's file system:
// under node the real one, in a page an empty one of its own).
#include "Runtime/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

int Open(const std::string &name, int flags) {
  int fd;
  do
    fd = open(name.c_str(), flags | O_WRONLY | O_CLOEXEC, 0666);
  while (fd < 0 && errno == EINTR);
  return fd;
}

// A file this opened itself never waits, so a plain loop writes it (WebAssembly's too,
// whose SystemWrite is its host's streams).
int WriteAll(int fd, const char *bytes, std::size_t count) {
  while (count > 0) {
    ssize_t n = write(fd, bytes, count);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      return errno;
    if (n == 0)
      return EIO;
    bytes += n;
    count -= static_cast<std::size_t>(n);
  }
  return 0;
}

int WriteAndClose(int fd, const char *bytes, std::size_t count) {
  int error = WriteAll(fd, bytes, count);
  // A full disk or a network file may tell only at the close; an interrupted close on
  // Linux has closed the descriptor all the same.
  if (close(fd) != 0 && !error && errno != EINTR)
    error = errno;
  return error;
}

// The name a symbolic link points to, or the name itself.
std::string Followed(const std::string &name) {
  struct stat link;
  if (lstat(name.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
    return name;
  char *real = realpath(name.c_str(), nullptr);
  if (!real)
    return name;  // a link to nothing: written in place, which makes its file
  std::string path = real;
  std::free(real);
  return path;
}

// Beside path, hidden: ".NAME.PID.N.tmp" in path's folder.
std::string Beside(const std::string &path, unsigned attempt) {
  std::size_t slash = path.rfind('/');
  std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(0, start) + "." + path.substr(start) + "." +
         std::to_string(static_cast<long>(getpid())) + "." + std::to_string(attempt) + ".tmp";
}

}  // namespace

int WriteWholeFile(const std::string &name, const char *bytes, std::size_t count) {
  const std::string path = Followed(name);
  struct stat old;
  const bool exists = stat(path.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) {
    int fd = Open(path, O_CREAT | O_TRUNC);
    return fd < 0 ? errno : WriteAndClose(fd, bytes, count);
  }
  if (exists && access(path.c_str(), W_OK) != 0)
    return errno;
  std::string temporary;
  int fd = -1;
  for (unsigned attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    temporary = Beside(path, attempt);
    fd = Open(temporary, O_CREAT | O_EXCL);
    if (fd < 0 && errno != EEXIST)
      break;
  }
  if (fd < 0) {
    fd = Open(path, O_CREAT | O_TRUNC);
    return fd < 0 ? errno : WriteAndClose(fd, bytes, count);
  }
  if (exists)
    fchmod(fd, old.st_mode & 07777);
  int error = WriteAndClose(fd, bytes, count);
  if (!error && rename(temporary.c_str(), path.c_str()) != 0)
    error = errno;
  if (error)
    unlink(temporary.c_str());
  return error;
}
