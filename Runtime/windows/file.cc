/*
 * Writes a buffer as the whole content of the file with the given UTF-8 name and returns 0 or a
 * Windows error number; old content is gone once the file opens, even if the write then fails.
 */
#include "Runtime/file.h"

#include <windows.h>

#include "Runtime/console_system.h"

int WriteWholeFile(const std::string &name, const char *bytes, std::size_t count) {
  int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(),
                                   static_cast<int>(name.size()), nullptr, 0);
  if (length <= 0)
    return name.empty() ? ERROR_INVALID_NAME : static_cast<int>(GetLastError());
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(), static_cast<int>(name.size()),
                      wide.data(), length);
  HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return static_cast<int>(GetLastError());
  int error = SystemWrite(reinterpret_cast<SystemHandle>(file), bytes, count);
  // The handle is closed even after a failed write, whose error then takes precedence over one
  // from closing.
  if (!CloseHandle(file) && !error)
    error = static_cast<int>(GetLastError());
  return error;
}
