#include "ModulDos/moduldos.h"

#include <cstdint>
#include <string>

#include "KernDos/kerndos.h"
#include "KernDos/textreal.h"
#include "Runtime/report.h"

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
