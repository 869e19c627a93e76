#include "ModulDos/moduldos.h"

#include <algorithm>
#include <cstdint>

#include "KernDos/kerndos.h"
#include "KernDos/textreal.h"
#include "Runtime/report.h"

void AskReal(std::string prompt, std::string &defaultText, double &value) {
  for (;;) {
    AskText(prompt, defaultText);
    // The default text keeps the comma as typed; only the copy that is read changes.
    std::string number = defaultText;
    std::replace(number.begin(), number.end(), ',', '.');
    std::int32_t errorPosition;
    TextToReal(std::move(number), value, errorPosition);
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
