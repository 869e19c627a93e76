// The standard streams on Windows: the standard handles through ReadFile and WriteFile,
// so the bytes go as they are (no text-mode translation, no C runtime I/O), and a
// console's UTF-16 through WriteConsoleW.
#include "Runtime/console_system.h"

#include <windows.h>
#include <charconv>

namespace {

UINT typedCodePage;  // the console's input code page, in which typed bytes come

HANDLE AsHandle(SystemHandle handle) { return reinterpret_cast<HANDLE>(handle); }

bool Present(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

DWORD StandardId(StandardStream stream) {
  switch (stream) {
    case StandardStream::Input: return STD_INPUT_HANDLE;
    case StandardStream::Output: return STD_OUTPUT_HANDLE;
    case StandardStream::Error: break;
  }
  return STD_ERROR_HANDLE;
}

}  // namespace

SystemHandle SystemStandardHandle(StandardStream stream) {
  return reinterpret_cast<SystemHandle>(GetStdHandle(StandardId(stream)));
}

int SystemRead(SystemHandle handle, char *block, std::size_t capacity, std::size_t &got) {
  HANDLE in = AsHandle(handle);
  if (!Present(in))
    return ERROR_INVALID_HANDLE;
  DWORD piece = capacity < (1u << 30) ? static_cast<DWORD>(capacity) : (1u << 30);
  DWORD n = 0;
  if (!ReadFile(in, block, piece, &n, nullptr)) {
    DWORD error = GetLastError();
    // A pipe whose writer has closed it is the end of the data.
    if (error != ERROR_BROKEN_PIPE && error != ERROR_HANDLE_EOF)
      return static_cast<int>(error);
    n = 0;
  }
  got = n;
  return 0;
}

// A pipe in the no-wait mode takes nothing while it is full: the write succeeds and says
// so with no byte written; the loop waits a moment for the reader then.
int SystemWrite(SystemHandle handle, const char *bytes, std::size_t count) {
  HANDLE out = AsHandle(handle);
  if (!Present(out))
    return ERROR_INVALID_HANDLE;
  while (count > 0) {
    DWORD piece = count < (1u << 30) ? static_cast<DWORD>(count) : (1u << 30);
    DWORD written = 0;
    if (!WriteFile(out, bytes, piece, &written, nullptr))
      return static_cast<int>(GetLastError());
    if (written == 0)
      Sleep(1);
    bytes += written;
    count -= written;
  }
  return 0;
}

void SystemConsoleStart() {}

void SystemConsoleEnd() {}

bool SystemIsTerminal(StandardStream stream) {
  DWORD mode;
  return GetConsoleMode(GetStdHandle(StandardId(stream)), &mode) != 0;
}

bool SystemStreamOpen(StandardStream stream) { return Present(GetStdHandle(StandardId(stream))); }

int SystemConsoleError(StandardStream stream, int error) {
  if (error != ERROR_ACCESS_DENIED)
    return error;
  return stream == StandardStream::Input ? 104 : 105;
}

// A pipe with nothing in it, or a console; a file never waits.
bool SystemInputWaits() {
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  DWORD type = GetFileType(in);
  if (type == FILE_TYPE_DISK)
    return false;
  DWORD available = 0;
  if (type == FILE_TYPE_PIPE && PeekNamedPipe(in, nullptr, 0, nullptr, &available, nullptr))
    return available == 0;
  return true;
}

// The console's input code page is noted here too: typed bytes are shown in it.
const char *SystemCharset() {
  UINT shown = GetConsoleOutputCP();
  typedCodePage = GetConsoleCP();
  if (typedCodePage == 0)
    typedCodePage = shown;
  static char name[16] = "CP";
  *std::to_chars(name + 2, name + sizeof name - 1, shown).ptr = '\0';
  return name;
}

bool SystemTakesUtf16() { return true; }

std::size_t SystemWidenTyped(const char *bytes, std::size_t count, char16_t *out, std::size_t room,
                             std::size_t &taken) {
  std::size_t piece = count < room ? count : room;
  if (piece < count && typedCodePage == CP_UTF8)
    while (piece > 1 && (static_cast<unsigned char>(bytes[piece]) & 0xC0) == 0x80)
      --piece;
  taken = piece;
  int n = MultiByteToWideChar(typedCodePage, 0, bytes, static_cast<int>(piece),
                              reinterpret_cast<wchar_t *>(out), static_cast<int>(room));
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

// The console takes UTF-16 in moderate pieces.
int SystemWriteWide(const char16_t *text, std::size_t count) {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  while (count > 0) {
    DWORD piece = count < 8192 ? static_cast<DWORD>(count) : 8192;
    DWORD written = 0;
    if (!WriteConsoleW(out, reinterpret_cast<const wchar_t *>(text), piece, &written, nullptr) ||
        written == 0)
      return static_cast<int>(GetLastError());
    text += written;
    count -= written;
  }
  return 0;
}

bool SystemEditsLines() { return false; }

bool SystemEditorShows(std::string_view) { return false; }

int SystemEditedRead(std::string_view, char *, std::size_t, std::size_t &got) {
  got = 0;
  return ERROR_NOT_SUPPORTED;
}
