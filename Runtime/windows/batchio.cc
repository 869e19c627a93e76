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

void BatchClose(BatchSource &source) {
  if (source.Owned)
    CloseHandle(AsHandle(source.Handle));
  source.Owned = false;
}

int BatchWrite(const char *bytes, std::size_t count) {
  return SystemWrite(SystemStandardHandle(StandardStream::Output), bytes, count);
}
