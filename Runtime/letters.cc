// The program's own letters as UTF-8, apart from the console streams: the pictures need
// them in every build, the fuzz build's console in memory among them.
#include "Runtime/console.h"

// Code page 1252 and Latin-1 agree on the letters the program's texts hold (0xA0 to
// 0xFF), and those are U+00A0 to U+00FF: two bytes each.
std::size_t Utf8FromAnsi(const char *text, std::size_t count, char *out) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < count; ++i) {
    auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      out[n++] = static_cast<char>(b);
    } else {
      out[n++] = static_cast<char>(0xC0 | (b >> 6));
      out[n++] = static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  return n;
}
