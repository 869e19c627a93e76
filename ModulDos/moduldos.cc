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

void AskReal(std::string_view prompt, std::string &defaultText, double &value) {
  for (;;) {
    AskText(prompt, defaultText);
    // The default text keeps the comma as typed; only the copy that is read changes, and
    // a text without a comma is read as it stands.
    std::int32_t errorPosition;
    if (defaultText.find(',') == std::string::npos) {
      TextToReal(defaultText, value, errorPosition);
    } else {
      std::string number = defaultText;
      CommasToPoints(number);
      TextToReal(number, value, errorPosition);
    }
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
