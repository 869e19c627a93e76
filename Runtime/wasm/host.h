// The host of a WebAssembly run (host.js): a page's terminal or form, or node's process.
// Reads and writes return 0 or an errno number; earthradius_read may wait for the page's
// next line (the run is suspended meanwhile, through Asyncify).
#pragma once

#include <cstddef>

extern "C" {
int earthradius_read(int fd, char *block, std::size_t capacity, std::size_t *got);
int earthradius_write(int fd, const char *bytes, std::size_t count);
int earthradius_stream_open(int fd);
int earthradius_is_terminal(int fd);
void earthradius_charset(char *out, std::size_t room);
int earthradius_input_waits();
void earthradius_program(char *out, std::size_t room);
}
