// Fuzz target for TextToReal: any byte string, checked against a recogniser of its own.
//
// The recogniser is a state machine over the number syntax (blanks, sign, digits, point,
// digits, exponent): a byte without a transition is the error position; the end of the
// text in a state that is not accepting gives length + 1. An accepted text is rewritten
// as [-]D.DeE and read with glibc's strtod, which rounds correctly; a value beyond
// DBL_MAX after rounding must be rejected with length + 1. Values are compared bit for
// bit, so the sign of zero counts. On failure the value must stay as it was.
// The x87 traps are armed as the program arms them: nothing here may raise a fault.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Arith/extended.h"
#include "KernDos/textreal.h"

namespace {

enum State { Lead, Signed, Whole, Fraction, ExponentMark, ExponentSign, ExponentDigits, Stuck };

bool Accepting(State s) { return s == Whole || s == Fraction || s == ExponentDigits; }

bool Digit(unsigned char c) { return c >= '0' && c <= '9'; }

State Next(State s, unsigned char c) {
  switch (s) {
    case Lead:
      if (c == ' ')
        return Lead;
      if (c == '+' || c == '-')
        return Signed;
      [[fallthrough]];
    case Signed:
    case Whole:
      if (Digit(c))
        return Whole;
      if (c == '.')
        return Fraction;
      if (c == 'e' || c == 'E')
        return ExponentMark;
      return Stuck;
    case Fraction:
      if (Digit(c))
        return Fraction;
      if (c == 'e' || c == 'E')
        return ExponentMark;
      return Stuck;
    case ExponentMark:
      if (c == '+' || c == '-')
        return ExponentSign;
      [[fallthrough]];
    case ExponentSign:
    case ExponentDigits: return Digit(c) ? ExponentDigits : Stuck;
    case Stuck: break;
  }
  return Stuck;
}

struct Recognised {
  std::int64_t errorPosition;
  std::string normal;  // for strtod: [-]D*.D*e[-]D*, at least one mantissa digit
};

Recognised Recognise(const std::string &text) {
  std::string sign, whole, fraction, exponent = "0";
  State s = Lead;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const State next = Next(s, c);
    if (next == Stuck)
      return {static_cast<std::int64_t>(i) + 1, ""};
    if (next == Signed && c == '-')
      sign = "-";
    else if (next == Whole)
      whole += static_cast<char>(c);
    else if (next == Fraction && c != '.')
      fraction += static_cast<char>(c);
    else if (next == ExponentSign && c == '-')
      exponent = "-0";
    else if (next == ExponentDigits)
      exponent += static_cast<char>(c);
    s = next;
  }
  if (!Accepting(s))
    return {static_cast<std::int64_t>(text.size()) + 1, ""};
  return {0, sign + "0" + whole + "." + fraction + "e" + exponent};
}

[[noreturn]] void Fail(const std::string &text, const char *what, std::int64_t expected,
                       std::int32_t got, double want, double have) {
  std::fprintf(stderr,
               "TextToReal(\"%s\") [%zu bytes]: %s: position %lld expected, %d given;"
               " value %a expected, %a given\n",
               text.c_str(), text.size(), what, static_cast<long long>(expected), got, want, have);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  ExtendedArmFaults();

  Recognised want = Recognise(text);
  double expectedValue = 0.0;
  if (want.errorPosition == 0) {
    errno = 0;
    expectedValue = std::strtod(want.normal.c_str(), nullptr);
    if (std::isinf(expectedValue))
      want.errorPosition = static_cast<std::int64_t>(size) + 1;
  }

  const double untouched = -0x1.5555p-1000;  // shows whether a rejected text wrote the value
  double value = untouched;
  std::int32_t errorPosition = -1;
  TextToReal(text, value, errorPosition);

  ExtendedMaskFaults();
  if (errorPosition != want.errorPosition)
    Fail(text, "error position", want.errorPosition, errorPosition, expectedValue, value);
  if (errorPosition != 0) {
    if (std::memcmp(&value, &untouched, sizeof value) != 0)
      Fail(text, "value changed on failure", want.errorPosition, errorPosition, untouched, value);
  } else if (std::memcmp(&value, &expectedValue, sizeof value) != 0) {
    Fail(text, "value", want.errorPosition, errorPosition, expectedValue, value);
  }
  return 0;
}
