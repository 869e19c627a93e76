// The shortest digits by fmt's Dragonbox, written in std::to_chars's form; and the C
// library's side of the conversions, for a standard library without them: correctly
// rounded snprintf and strtod carry all the precision needed.
#include "KernDos/doubletext.h"

// The full table of powers of ten (10 KB), which Dragonbox reads rather than computes.
#define FMT_HEADER_ONLY
#define FMT_USE_FULL_CACHE_DRAGONBOX 1
#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace {

// digits (count of them, the first not 0) times 10^(exponent - count + 1).
struct Decimal {
  std::uint64_t digits;
  int count;
  int exponent;  // of the first digit
};

std::uint64_t PowerOfTen(int n) {
  std::uint64_t p = 1;
  while (n-- > 0)
    p *= 10;
  return p;
}

// snprintf's count significant digits of magnitude, correctly rounded.
Decimal Rounded(double magnitude, int count) {
  char text[40];
  std::snprintf(text, sizeof text, "%.*e", count - 1, magnitude);
  Decimal d{0, count, 0};
  const char *p = text;
  for (; *p != 'e'; ++p)
    if (*p != '.')
      d.digits = d.digits * 10 + static_cast<unsigned>(*p - '0');
  d.exponent = std::atoi(p + 1);
  return d;
}

// One unit in the last place up or down, kept at count digits.
Decimal Neighbour(Decimal d, int step) {
  d.digits += step;
  if (d.digits == PowerOfTen(d.count)) {
    d.digits = PowerOfTen(d.count - 1);
    ++d.exponent;
  } else if (d.digits < PowerOfTen(d.count - 1)) {
    d.digits = PowerOfTen(d.count) - 1;
    --d.exponent;
  }
  return d;
}

bool ReadsBack(Decimal d, double magnitude) {
  char text[48];
  std::snprintf(text, sizeof text, "%llue%d", static_cast<unsigned long long>(d.digits),
                d.exponent - d.count + 1);
  return std::strtod(text, nullptr) == magnitude;
}

// The fewest significant digits that read back as magnitude (finite, > 0). Of the texts
// with that many digits the nearest wins: snprintf's own. A neighbour reads back where
// snprintf's digits do not only at a power of two, where the doubles that read back lie
// twice as far above as below. 17 digits always read back.
Decimal Shortest(double magnitude) {
  for (int count = 1; count < 17; ++count) {
    Decimal d = Rounded(magnitude, count);
    if (ReadsBack(d, magnitude))
      return d;
    for (int step : {1, -1})
      if (Decimal n = Neighbour(d, step); ReadsBack(n, magnitude))
        return n;
  }
  return Rounded(magnitude, 17);
}

int DigitCount(int n) {
  int count = 1;
  while (n >= 10) {
    n /= 10;
    ++count;
  }
  return count;
}

std::string DigitText(std::uint64_t digits) {
  char text[24];
  std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(digits));
  return text;
}

// The shortest text of a finite magnitude > 0, in the form std::to_chars chooses.
std::string ShortestText(double magnitude) {
  Decimal d = Shortest(magnitude);
  while (d.count > 1 && d.digits % 10 == 0) {
    d.digits /= 10;
    --d.count;
  }
  const int e = d.exponent;
  const int exponentDigits = DigitCount(e < 0 ? -e : e);
  const int scientificLength =
      d.count + (d.count > 1) + 2 + (exponentDigits < 2 ? 2 : exponentDigits);
  const int fixedLength = e >= d.count - 1 ? e + 1 : e >= 0 ? d.count + 1 : d.count + 1 - e;
  const std::string digits = DigitText(d.digits);
  // Appended piece by piece: GCC 12 sees a false overlap in "0." + std::string(...).
  std::string text;
  if (fixedLength <= scientificLength) {
    if (e > d.count - 1) {
      // A whole number beyond its shortest digits is written exactly, as printf's %.0f.
      char whole[32];
      std::snprintf(whole, sizeof whole, "%.0f", magnitude);
      text = whole;
    } else if (e >= 0) {
      text.append(digits, 0, static_cast<std::size_t>(e) + 1);
      if (e < d.count - 1)
        text.append(1, '.').append(digits, static_cast<std::size_t>(e) + 1);
    } else {
      text.append("0.").append(static_cast<std::size_t>(-e - 1), '0').append(digits);
    }
  } else {
    text.append(digits, 0, 1);
    if (d.count > 1)
      text.append(1, '.').append(digits, 1);
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "e%c%02d", e < 0 ? '-' : '+', e < 0 ? -e : e);
    text.append(exponent);
  }
  return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The text at p begins with word, in any case.
bool StartsWith(const char *p, const char *last, const char *word) {
  for (; *word; ++p, ++word) {
    if (p == last)
      return false;
    char c = *p;
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
    if (c != *word)
      return false;
  }
  return true;
}

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The text of what the program does not write itself.
std::to_chars_result StandardText(char *first, char *last, double value) {
#if defined(__cpp_lib_to_chars)
  return std::to_chars(first, last, value);
#else
  return DoubleToCharsByPrintf(first, last, value);
#endif
}

}  // namespace

/* DoubleToChars: Dragonbox gives the shortest digits that read back, the nearest of them
 * to the value, trailing zeros dropped: significand s of n digits, the first digit's
 * power of ten e = exponent + n - 1. std::to_chars takes the shorter of the fixed form
 * (e >= n - 1: the digits and e - n + 1 zeros, which then are the whole number printf's
 * %.0f writes only where e = n - 1, so that case alone is its own; 0 <= e < n - 1: a
 * point after e + 1 digits; e < 0: "0." and -e - 1 zeros before them) and the scientific
 * one (a point after the first digit where n > 1, "e", the sign and at least two digits of
 * e), the fixed one on a tie.
 */
std::to_chars_result DoubleToChars(char *first, char *last, double value) {
  if (!std::isfinite(value) || value == 0.0)
    return StandardText(first, last, value);
  const auto decimal = fmt::detail::dragonbox::to_decimal(std::fabs(value));
  // The significand's digits to the end of digits: its last eight apart from the rest (at
  // most nine), each part two digits at a time in 32 bits, so the divisions form two short
  // chains rather than one long one.
  char digits[20];
  char *d = digits + sizeof digits;
  std::uint64_t s = decimal.significand;
  if (s >= 100000000) {
    auto low = static_cast<std::uint32_t>(s % 100000000);
    s /= 100000000;
    for (int pair = 0; pair < 4; ++pair, low /= 100)
      d -= 2, std::memcpy(d, kDigitPairs + 2 * (low % 100), 2);
  }
  auto high = static_cast<std::uint32_t>(s);
  for (; high >= 100; high /= 100)
    d -= 2, std::memcpy(d, kDigitPairs + 2 * (high % 100), 2);
  if (high >= 10)
    d -= 2, std::memcpy(d, kDigitPairs + 2 * high, 2);
  else
    *--d = static_cast<char>('0' + high);
  const int n = static_cast<int>(digits + sizeof digits - d);
  const int e = decimal.exponent + n - 1;
  const int magnitude = e < 0 ? -e : e;
  const int scientific = n + (n > 1) + 2 + (magnitude >= 100 ? 3 : 2);
  const int fixed = e >= n - 1 ? e + 1 : e >= 0 ? n + 1 : n + 1 - e;
  const bool useFixed = fixed <= scientific;
  if (useFixed && e > n - 1)
    return StandardText(first, last, value);
  const bool negative = std::signbit(value);
  if ((useFixed ? fixed : scientific) + negative > last - first)
    return {last, std::errc::value_too_large};
  char *out = first;
  if (negative)
    *out++ = '-';
  if (useFixed && e >= 0) {  // digits, and a point after e + 1 of them where some follow
    for (int i = 0; i <= e; ++i)
      *out++ = d[i];
    if (e < n - 1) {
      *out++ = '.';
      for (int i = e + 1; i < n; ++i)
        *out++ = d[i];
    }
  } else if (useFixed) {  // 0.000ddd
    *out++ = '0';
    *out++ = '.';
    for (int i = 1; i < -e; ++i)
      *out++ = '0';
    for (int i = 0; i < n; ++i)
      *out++ = d[i];
  } else {  // d.ddde+XX
    *out++ = d[0];
    if (n > 1) {
      *out++ = '.';
      for (int i = 1; i < n; ++i)
        *out++ = d[i];
    }
    *out++ = 'e';
    *out++ = e < 0 ? '-' : '+';
    if (magnitude >= 100)
      *out++ = static_cast<char>('0' + magnitude / 100);
    std::memcpy(out, kDigitPairs + 2 * (magnitude % 100), 2);
    out += 2;
  }
  return {out, std::errc()};
}

std::to_chars_result DoubleToCharsByPrintf(char *first, char *last, double value) {
  std::string text = std::signbit(value) ? "-" : "";
  const double magnitude = std::fabs(value);
  if (std::isnan(value))
    text += "nan";
  else if (std::isinf(value))
    text += "inf";
  else if (magnitude == 0.0)
    text += "0";
  else
    text += ShortestText(magnitude);
  if (text.size() > static_cast<std::size_t>(last - first))
    return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

std::from_chars_result DoubleFromCharsByStrtod(const char *first, const char *last, double &value,
                                               std::chars_format format) {
  const char *p = first;
  const bool negative = p != last && *p == '-';
  if (negative)
    ++p;
  if (StartsWith(p, last, "inf")) {
    p += StartsWith(p, last, "infinity") ? 8 : 3;
    value = negative ? -std::numeric_limits<double>::infinity()
                     : std::numeric_limits<double>::infinity();
    return {p, std::errc()};
  }
  if (StartsWith(p, last, "nan")) {
    p += 3;
    // "(chars)" belongs to it only when closed.
    const char *q = p;
    if (q != last && *q == '(') {
      for (++q;
           q != last && (IsDigit(*q) || *q == '_' || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z'));)
        ++q;
      if (q != last && *q == ')')
        p = q + 1;
    }
    value = std::copysign(std::numeric_limits<double>::quiet_NaN(), negative ? -1.0 : 1.0);
    return {p, std::errc()};
  }
  bool digits = false, nonZero = false;
  for (; p != last && IsDigit(*p); ++p)
    digits = true, nonZero = nonZero || *p != '0';
  if (p != last && *p == '.')
    for (++p; p != last && IsDigit(*p); ++p)
      digits = true, nonZero = nonZero || *p != '0';
  if (!digits)
    return {first, std::errc::invalid_argument};
  const char *exponent = p;
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char *q = p + 1;
    if (q != last && (*q == '+' || *q == '-'))
      ++q;
    if (q != last && IsDigit(*q)) {
      while (q != last && IsDigit(*q))
        ++q;
      p = q;
    }
  }
  if (format == std::chars_format::scientific && p == exponent)
    return {first, std::errc::invalid_argument};
  const std::string text(first, p);
  const double read = std::strtod(text.c_str(), nullptr);
  if (std::isinf(read) || (read == 0.0 && nonZero))
    return {p, std::errc::result_out_of_range};
  value = read;
  return {p, std::errc()};
}
