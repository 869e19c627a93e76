#include "ModulDos/moduldos.h"

#include <cstdint>
#include <string>

#include "KernDos/kerndos.h"
#include "KernDos/textreal.h"
#include "Runtime/report.h"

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
      for (char &c : number)
        c = c == ',' ? '.' : c;  // a store in every place, so the loop vectorises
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
