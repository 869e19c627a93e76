// ModulDos: the entry of a value at a prompt with a default text.
//
// Each question is asked until its default text reads: every non-empty answer becomes
// the default text as typed, and a text rejected rings the bell (byte 7) and is asked
// again. If the input has ended while the default text is rejected, no answer can mend
// it: after the bell the run ends with exit status 1.
#pragma once

#include <string>
#include <string_view>

// Asks with AskText (KernDos) until accepts(defaultText) holds.
template <typename Accepts>
void AskUntil(std::string_view prompt, std::string &defaultText, Accepts accepts);

// A real number: a private copy of the default text with each "," turned into "." goes
// to TextToReal (KernDos/textreal.h); on return value holds the number.
void AskReal(std::string_view prompt, std::string &defaultText, double &value);

// AskUntil's two halves: the question, and the bell for an answer rejected (at the end of
// the input, the end of the run).
void AskOnce(std::string_view prompt, std::string &defaultText);
void RejectAnswer();

template <typename Accepts>
void AskUntil(std::string_view prompt, std::string &defaultText, Accepts accepts) {
  for (;;) {
    AskOnce(prompt, defaultText);
    if (accepts(static_cast<const std::string &>(defaultText)))
      return;
    RejectAnswer();
  }
}
