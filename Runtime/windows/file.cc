/*
 * Writes a whole file so that an ordinary target keeps its old content until the new one is
 * complete: the bytes go to a temporary file in the same folder, which is then renamed over the
 * name. Existing decides whether that way is open. Links, directories, devices and names that
 * cannot be examined are written in place instead, as is a target whose folder takes no temporary
 * file.
 */
#include "Runtime/file.h"

#include <windows.h>

#include "Runtime/console_system.h"

namespace {

HANDLE Create(const std::wstring &name, DWORD disposition) {
  return CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, disposition,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

int WriteAndClose(HANDLE file, const char *bytes, std::size_t count) {
  // The first error is kept: a failed close counts only when the write succeeded.
  int error = SystemWrite(reinterpret_cast<SystemHandle>(file), bytes, count);
  if (!CloseHandle(file) && !error)
    error = static_cast<int>(GetLastError());
  return error;
}

int WriteInPlace(const std::wstring &name, const char *bytes, std::size_t count) {
  // CREATE_ALWAYS empties an existing file at once, so a write that fails later leaves it
  // incomplete.
  HANDLE file = Create(name, CREATE_ALWAYS);
  if (file == INVALID_HANDLE_VALUE)
    return static_cast<int>(GetLastError());
  return WriteAndClose(file, bytes, count);
}

// What is there under the name now.
enum class Target { None, File, ReadOnly, Other };

Target Existing(const std::wstring &name) {
  // Access 0 asks for attributes only. The flags let a directory be opened and a link be seen
  // itself, not what it points to.
  HANDLE handle = CreateFileW(
      name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    return GetLastError() == ERROR_FILE_NOT_FOUND ? Target::None : Target::Other;
  Target target = Target::Other;
  BY_HANDLE_FILE_INFORMATION information;
  if (GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &information) &&
      !(information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
    target =
        information.dwFileAttributes & FILE_ATTRIBUTE_READONLY ? Target::ReadOnly : Target::File;
  CloseHandle(handle);
  return target;
}

}  // namespace

int WriteWholeFile(const std::string &name, const char *bytes, std::size_t count) {
  int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(),
                                   static_cast<int>(name.size()), nullptr, 0);
  if (length <= 0)
    return name.empty() ? ERROR_INVALID_NAME : static_cast<int>(GetLastError());
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(), static_cast<int>(name.size()),
                      wide.data(), length);
  Target target = Existing(wide);
  if (target == Target::ReadOnly)
    return ERROR_ACCESS_DENIED;  // as creating it over the old one is refused
  if (target == Target::Other)
    return WriteInPlace(wide, bytes, count);
  // Beside it, hidden by its name only (an attribute would pass to the picture):
  // ".NAME.PID.N.tmp" in its folder.
  std::size_t slash = wide.find_last_of(L"\\/:");
  // The colon counts as a separator too, so "C:a.bmp" gives 2 and the drive stays in front. For
  // "out\a.bmp" and process 42 the first temporary name is "out\.a.bmp.42.0.tmp".
  std::size_t start = slash == std::wstring::npos ? 0 : slash + 1;
  std::wstring temporary;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (unsigned attempt = 0; file == INVALID_HANDLE_VALUE && attempt < 100; ++attempt) {
    temporary = wide.substr(0, start) + L"." + wide.substr(start) + L"." +
                std::to_wstring(GetCurrentProcessId()) + L"." + std::to_wstring(attempt) + L".tmp";
    // CREATE_NEW never takes over an existing file; only a name already in use leads to another
    // attempt.
    file = Create(temporary, CREATE_NEW);
    if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
      break;
  }
  if (file == INVALID_HANDLE_VALUE)
    return WriteInPlace(wide, bytes, count);
  int error = WriteAndClose(file, bytes, count);
  if (!error && !MoveFileExW(temporary.c_str(), wide.c_str(), MOVEFILE_REPLACE_EXISTING))
    error = static_cast<int>(GetLastError());
  // The error is already saved, so deleting the temporary file cannot change the number returned.
  if (error)
    DeleteFileW(temporary.c_str());
  return error;
}
