// ModulDos: the entry of a real number at a prompt with a default text.
//
// AskReal asks with AskText until the default text reads as a number: every non-empty
// answer becomes the default text as typed, a private copy with each "," turned into "."
// goes to TextToReal, and a rejected text rings the bell (byte 7) and is asked again. On
// return value holds the number. If the input has ended while the default text is
// rejected, no answer can mend it: after the bell the run ends with exit status 1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

void AskReal(std::string_view prompt, std::string &defaultText, double &value);
