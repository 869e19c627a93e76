#include "ModulDos/moduldos.h"

#include <cstdint>

#include "KernDos/kerndos.h"
#include "KernDos/textreal.h"
#include "Runtime/report.h"

void AskOnce(std::string_view prompt, std::string &defaultText) { AskText(prompt, defaultText); }

void RejectAnswer() {
  WriteChar('\a');
  Flush();
  IoCheck();
  // No answer can come that would mend the rejected text.
  if (InputEnded())
    EndRun(1);
}

// The default text keeps the comma as typed.
void AskReal(std::string_view prompt, std::string &defaultText, double &value) {
  AskUntil(prompt, defaultText, [&value](const std::string &text) {
    std::int32_t errorPosition;
    TypedToReal(text, value, errorPosition);
    return errorPosition == 0;
  });
}
