// The scanner checks the syntax and reduces the number to at most kKeptDigits significant
// digits and a decimal exponent; DoubleFromChars (std::from_chars) then rounds that
// bounded, normalised copy correctly to double. from_chars ignores the locale and never
// traps under the armed x87 control word (strtold and from_chars<long double> would).
#include "KernDos/textreal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

#include "KernDos/doubletext.h"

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

constexpr std::uint64_t kEightZeros = 0x3030303030303030;

std::uint64_t Eight(const char *s) {
  std::uint64_t word;
  std::memcpy(&word, s, sizeof word);
  return word;
}

// All eight bytes are '0' to '9': each high nibble is 3, and adding 6 carries none out.
bool EightDigits(std::uint64_t word) {
  return ((word & 0xF0F0F0F0F0F0F0F0) |
          (((word + 0x0606060606060606) & 0xF0F0F0F0F0F0F0F0) >> 4)) == 0x3333333333333333;
}

// Long runs of digits are skipped eight at a time, so a line of any length reads quickly.
std::size_t SkipZeros(const char *s, std::size_t i, std::size_t length) {
  while (length - i >= 8 && Eight(s + i) == kEightZeros)
    i += 8;
  while (i < length && s[i] == '0')
    ++i;
  return i;
}

std::size_t SkipDigits(const char *s, std::size_t i, std::size_t length, bool &nonZero) {
  for (std::uint64_t word; length - i >= 8 && EightDigits(word = Eight(s + i)); i += 8)
    nonZero = nonZero || word != kEightZeros;
  for (; i < length && IsDigit(s[i]); ++i)
    nonZero = nonZero || s[i] != '0';
  return i;
}

// Powers of ten that are exact doubles.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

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
  auto keepDigits = [&] {
    while (i < length && IsDigit(s[i]) && kept < kKeptDigits)
      digits[kept++] = s[i++];
    i = SkipDigits(s, i, length, droppedNonZero);
  };

  // Leading zeros carry nothing; the first other digit is the first significant one.
  i = SkipZeros(s, i, length);
  const std::size_t wholeStart = i;
  keepDigits();
  bool significant = i > wholeStart;
  // decimal exponent of the first significant digit
  long long leadExponent =
      significant
          ? static_cast<long long>(std::min<unsigned long long>(i - wholeStart - 1, kExponentLimit))
          : 0;
  if (i < length && s[i] == '.') {
    ++i;
    if (!significant) {
      const std::size_t zerosStart = i;
      i = SkipZeros(s, i, length);
      if (i < length && IsDigit(s[i])) {
        significant = true;
        leadExponent =
            -static_cast<long long>(std::min<unsigned long long>(i - zerosStart, kExponentLimit)) -
            1;
      }
    }
    if (significant)
      keepDigits();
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
    // Up to 15 digits and a power of ten up to 10^22 are exact doubles, so one division
    // or product rounds correctly: the same double as the general path.
    const long long scale = decimalExponent - static_cast<long long>(kept) + 1;
    if (kept <= 15 && !droppedNonZero && scale >= -22 && scale <= 22) {
      std::int64_t whole = 0;
      for (std::size_t k = 0; k < kept; ++k)
        whole = whole * 10 + (digits[k] - '0');
      magnitude =
          scale < 0 ? (double)whole / kExactPowers[-scale] : (double)whole * kExactPowers[scale];
    } else if (decimalExponent >= kMinDecimalExponent) {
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
          DoubleFromChars(normal, p, magnitude, std::chars_format::scientific);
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

namespace {

// A coordinate's letters (the positive one first) and bound, in Coordinate's order.
struct CoordinateKind {
  char Positive, Negative;
  double Most;
};
constexpr CoordinateKind kCoordinateKinds[] = {{'N', 'S', 90.0}, {'E', 'W', 180.0}};

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool TypedToCoordinate(std::string_view typed, Coordinate kind, bool &has, double &value) {
  has = false;
  if (typed == "-" || typed.find_first_not_of(' ') == std::string_view::npos)
    return true;
  const CoordinateKind &facts = kCoordinateKinds[static_cast<int>(kind)];
  double sign = 1.0;
  const char letter = Upper(typed.back());
  if (letter == facts.Positive || letter == facts.Negative) {
    sign = letter == facts.Negative ? -1.0 : 1.0;
    typed.remove_suffix(1);
    while (!typed.empty() && typed.back() == ' ')
      typed.remove_suffix(1);
    std::size_t first = typed.find_first_not_of(' ');
    if (first != std::string_view::npos && (typed[first] == '+' || typed[first] == '-'))
      return false;
  }
  std::int32_t errorPosition;
  double read = 0.0;
  TypedToReal(typed, read, errorPosition);
  if (errorPosition != 0 || !(read >= -facts.Most && read <= facts.Most))
    return false;
  has = true;
  value = sign * read;
  return true;
}
