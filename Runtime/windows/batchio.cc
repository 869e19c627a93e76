/*
 * Opens, reads and closes the batch mode's inputs as Win32 handles and sends its results to
 * standard output. A source carries its handle and whether it is owned: BatchOpen sets both, the
 * reads and queries use the handle, and BatchClose ends only an owned one. Failures come back as
 * system error numbers, 0 meaning success. BatchOutputStart notes where the output stands, so that
 * BatchOutputCut can return there.
 */
#include "Runtime/batchio.h"

#include <windows.h>

#include "Runtime/console_system.h"

namespace {

HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

int BatchOpen(const std::string &name, BatchSource &source) {
  if (name == "-") {
    source = {SystemStandardHandle(StandardStream::Input), false};
    return 0;
  }
  // The first call only measures, in UTF-16 units. Invalid UTF-8 gives 0 and ends here; an empty
  // name goes on, and CreateFileW refuses it.
  int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(),
                                   static_cast<int>(name.size()), nullptr, 0);
  if (length <= 0 && !name.empty())
    return static_cast<int>(GetLastError());
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(), static_cast<int>(name.size()),
                      wide.data(), length);
  HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return static_cast<int>(GetLastError());
  source = {reinterpret_cast<std::intptr_t>(file), true};
  return 0;
}

int BatchRead(BatchSource &source, char *block, std::size_t capacity, std::size_t &got) {
  return SystemRead(source.Handle, block, capacity, got);
}

// Clearing Owned makes a second call do nothing.
void BatchClose(BatchSource &source) {
  if (source.Owned)
    CloseHandle(AsHandle(source.Handle));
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

int BatchSourceState(const BatchSource &source, BatchFileState &state) {
  state = {false, 0, 0};
  HANDLE handle = AsHandle(source.Handle);
  if (GetFileType(handle) != FILE_TYPE_DISK)
    return 0;
  // A handle that does not tell (one inherited without the right to ask) is taken as no
  // file: its reads say what is wrong with it.
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(handle, &info))
    return 0;
  // Each number is joined from two 32-bit halves: a high size of 1 and a low one of 5 give
  // 4294967301 bytes. The time counts steps of 100 ns.
  state = {true, (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow,
           static_cast<std::int64_t>(
               (static_cast<std::uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
               info.ftLastWriteTime.dwLowDateTime)};
  return 0;
}

bool BatchReadWouldWait(const BatchSource &source) {
  HANDLE handle = AsHandle(source.Handle);
  switch (GetFileType(handle)) {
    case FILE_TYPE_PIPE: {
      DWORD available = 0;
      // A failed peek, as when the writer has closed the pipe, counts as no wait: the read then
      // tells the end or the error.
      return PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr) && available == 0;
    }
    case FILE_TYPE_CHAR: return WaitForSingleObject(handle, 0) == WAIT_TIMEOUT;
    default: return false;
  }
}

int BatchOutputStart(BatchOutputPlace &place) {
  place = {false, 0};
  HANDLE handle = AsHandle(SystemStandardHandle(StandardStream::Output));
  if (GetFileType(handle) != FILE_TYPE_DISK)
    return 0;
  LARGE_INTEGER zero{}, at{};
  // Moving by zero from the current position only asks for it; it need not be 0 when output is
  // appended to a file.
  if (!SetFilePointerEx(handle, zero, &at, FILE_CURRENT))
    return 0;  // as above: no file to cut back
  place = {true, static_cast<std::uint64_t>(at.QuadPart)};
  return 0;
}

int BatchOutputCut(std::uint64_t offset) {
  HANDLE handle = AsHandle(SystemStandardHandle(StandardStream::Output));
  LARGE_INTEGER at{};
  at.QuadPart = static_cast<LONGLONG>(offset);
  // SetEndOfFile cuts at the file pointer, so the move must come first.
  if (!SetFilePointerEx(handle, at, nullptr, FILE_BEGIN) || !SetEndOfFile(handle))
    return static_cast<int>(GetLastError());
  return 0;
}
