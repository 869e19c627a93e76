// The standard streams of a WebAssembly run: its host's (host.h), no terminal of the
// system's own and no line editor. A page's terminal sends a line at a time, as a
// terminal does; under node the streams are the process's descriptors.
#include "Runtime/console_system.h"

#include "Runtime/wasm/host.h"

SystemHandle SystemStandardHandle(StandardStream stream) { return static_cast<int>(stream); }

int SystemRead(SystemHandle handle, char *block, std::size_t capacity, std::size_t &got) {
  got = 0;
  return earthradius_read(static_cast<int>(handle), block, capacity, &got);
}

int SystemWrite(SystemHandle handle, const char *bytes, std::size_t count) {
  return count ? earthradius_write(static_cast<int>(handle), bytes, count) : 0;
}

// Node ignores SIGPIPE itself: a reader that has gone makes a write fail with EPIPE.
void SystemConsoleStart() {}

void SystemConsoleEnd() {}

bool SystemIsTerminal(StandardStream stream) {
  return earthradius_is_terminal(static_cast<int>(stream)) == 1;
}

bool SystemStreamOpen(StandardStream stream) {
  return earthradius_stream_open(static_cast<int>(stream)) == 1;
}

int SystemConsoleError(StandardStream, int error) { return error; }

bool SystemInputWaits() { return earthradius_input_waits() == 1; }

const char *SystemCharset() {
  static char name[64];
  earthradius_charset(name, sizeof name);
  return name;
}

// A page's terminal edits its line itself, and node gets no editor.
bool SystemEditsLines() { return false; }

bool SystemEditorShows(std::string_view) { return false; }

int SystemEditedRead(std::string_view, char *, std::size_t, std::size_t &got) {
  got = 0;
  return 0;
}
