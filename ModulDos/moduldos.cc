#include "ModulDos/moduldos.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "KernDos/kerndos.h"
#include "KernDos/textreal.h"
#include "Runtime/report.h"

namespace {

// Every "," becomes "."; eight bytes at a time, so an answer of any length is quick.
// In each word the bytes equal to "," are found exactly (no carry crosses a byte) and
// raised by 2, the distance from "," to ".".
void CommasToPoints(std::string &text) {
  constexpr std::uint64_t kCommas = 0x2C2C2C2C2C2C2C2C;
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7F;
  char *s = text.data();
  std::size_t i = 0;
  for (; text.size() - i >= 8; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, s + i, sizeof word);
    const std::uint64_t x = word ^ kCommas;
    const std::uint64_t comma = ~(((x & kLow7) + kLow7) | x | kLow7);  // 0x80 where ","
    word += comma >> 6;
    std::memcpy(s + i, &word, sizeof word);
  }
  for (; i < text.size(); ++i)
    if (s[i] == ',')
      s[i] = '.';
}

}  // namespace

void TypedToReal(std::string_view typed, double &value, std::int32_t &errorPosition) {
  // A text without a comma is read as it stands; only a copy of one with a comma changes.
  if (typed.find(',') == std::string_view::npos) {
    TextToReal(typed, value, errorPosition);
    return;
  }
  std::string number(typed);
  CommasToPoints(number);
  TextToReal(number, value, errorPosition);
}

void AskReal(std::string_view prompt, std::string &defaultText, double &value) {
  for (;;) {
    AskText(prompt, defaultText);
    // The default text keeps the comma as typed.
    std::int32_t errorPosition;
    TypedToReal(defaultText, value, errorPosition);
    if (errorPosition == 0)
      return;
    WriteChar('\a');
    Flush();
    IoCheck();
    // No answer can come that would mend the rejected text.
    if (InputEnded())
      EndRun(1);
  }
}
