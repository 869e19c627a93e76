// The scanner checks the syntax and reduces the number to at most kKeptDigits significant
// digits and a decimal exponent; std::from_chars then rounds that bounded, normalised copy
// correctly to double. from_chars ignores the locale and never traps under the armed x87
// control word (strtold and from_chars<long double> would).
#include "KernDos/textreal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <system_error>

namespace {

// 767 significant digits decide any rounding to double; later digits only matter as
// "some of them is not zero", which one extra digit 1 stands for.
constexpr std::size_t kKeptDigits = 800;

// Far beyond any exponent a double can reach, yet small enough that sums of two never
// overflow a long long.
constexpr long long kExponentLimit = 1'000'000'000'000'000LL;

constexpr long long kMaxDecimalExponent = 308;   // 1e309 is beyond DBL_MAX
constexpr long long kMinDecimalExponent = -330;  // below 1e-329 rounds to 0 (half of 4.9e-324)

std::int32_t Position(std::size_t index) {
  constexpr std::size_t last = std::numeric_limits<std::int32_t>::max();
  return index < last ? static_cast<std::int32_t>(index + 1)
                      : std::numeric_limits<std::int32_t>::max();
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void TextToReal(std::string_view text, double &value, std::int32_t &errorPosition) {
  const std::size_t length = text.size();
  const char *s = text.data();
  std::size_t i = 0;
  while (i < length && s[i] == ' ')
    ++i;
  bool negative = false;
  if (i < length && (s[i] == '+' || s[i] == '-'))
    negative = s[i++] == '-';
  if (i == length) {
    errorPosition = Position(length);
    return;
  }

  char digits[kKeptDigits];
  std::size_t kept = 0;
  bool droppedNonZero = false;
  bool significant = false;
  long long leadExponent = 0;  // decimal exponent of the first significant digit
  auto keep = [&](char c) {
    if (kept < kKeptDigits)
      digits[kept++] = c;
    else if (c != '0')
      droppedNonZero = true;
  };

  for (; i < length && IsDigit(s[i]); ++i) {
    if (significant) {
      if (leadExponent < kExponentLimit)
        ++leadExponent;
      keep(s[i]);
    } else if (s[i] != '0') {
      significant = true;
      leadExponent = 0;
      keep(s[i]);
    }
  }
  if (i < length && s[i] == '.') {
    long long zerosAfterPoint = 0;
    for (++i; i < length && IsDigit(s[i]); ++i) {
      if (significant) {
        keep(s[i]);
      } else if (s[i] != '0') {
        significant = true;
        leadExponent = -zerosAfterPoint - 1;
        keep(s[i]);
      } else if (zerosAfterPoint < kExponentLimit) {
        ++zerosAfterPoint;
      }
    }
  }
  long long exponent = 0;
  if (i < length && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < length && (s[i] == '+' || s[i] == '-'))
      negativeExponent = s[i++] == '-';
    if (i == length) {
      errorPosition = Position(length);
      return;
    }
    if (!IsDigit(s[i])) {
      errorPosition = Position(i);
      return;
    }
    for (; i < length && IsDigit(s[i]); ++i)
      exponent = std::min(exponent * 10 + (s[i] - '0'), kExponentLimit);
    if (negativeExponent)
      exponent = -exponent;
  }
  if (i < length) {
    errorPosition = Position(i);
    return;
  }

  double magnitude = 0.0;
  if (significant) {
    const long long decimalExponent = leadExponent + exponent;
    if (decimalExponent > kMaxDecimalExponent) {
      errorPosition = Position(length);
      return;
    }
    if (decimalExponent >= kMinDecimalExponent) {
      // D.DDDD[1]e[-]N: kept digits, a sticky 1, and an exponent of at most four digits.
      char normal[kKeptDigits + 16];
      char *p = normal;
      *p++ = digits[0];
      *p++ = '.';
      for (std::size_t k = 1; k < kept; ++k)
        *p++ = digits[k];
      if (droppedNonZero)
        *p++ = '1';
      *p++ = 'e';
      p = std::to_chars(p, normal + sizeof normal, static_cast<int>(decimalExponent)).ptr;
      const std::from_chars_result read =
          std::from_chars(normal, p, magnitude, std::chars_format::scientific);
      if (read.ec == std::errc::result_out_of_range) {
        if (decimalExponent >= 0) {
          errorPosition = Position(length);
          return;
        }
        magnitude = 0.0;  // rounds below the smallest subnormal
      } else if (read.ec != std::errc() || std::isinf(magnitude)) {
        errorPosition = Position(length);
        return;
      }
    }
  }
  value = negative ? -magnitude : magnitude;
  errorPosition = 0;
}
