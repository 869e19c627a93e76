// Both forms start from the 18-significant-digit expansion of the 64-bit-significand
// value, correctly rounded (half to even) as snprintf("%.17Le") gives it, and round that
// expansion half away from zero at the place they need. Magnitudes from 2^-61 to below
// 2^64 are expanded exactly in 128-bit integers; the rest goes through snprintf (which
// does not trap under the armed x87 control word).
#include "KernDos/realform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kExpansionDigits = 18;
constexpr int kDefaultWidth = 23;
constexpr int kFixedExponentLimit = 36;  // from 10^36 on the fixed form takes the exponent layout

// magnitude = digits[0].digits[1..17] * 10^exponent; zero has exponent 0.
struct Expansion {
  char digits[kExpansionDigits];
  int exponent;
};

// magnitude = significand / 2^shift with shift in 0..124, so the fraction times 10 still
// fits 128 bits. Digits are generated exactly up to the 19th; that one and whether
// anything follows it round the 18th half to even, as printf does in round-to-nearest.
bool ExpandExactly(long double magnitude, Expansion &x) {
  unsigned char bytes[10];
  std::memcpy(bytes, &magnitude, sizeof bytes);
  std::uint64_t significand;
  std::memcpy(&significand, bytes, sizeof significand);
  const int biased = (bytes[8] | bytes[9] << 8) & 0x7FFF;
  if (significand == 0) {
    std::memset(x.digits, '0', sizeof x.digits);
    x.exponent = 0;
    return biased == 0;
  }
  const int shift = 16383 + 63 - biased;
  if (biased == 0 || shift < 0 || shift > 124)
    return false;
  using Wide = unsigned __int128;
  const Wide mask = (Wide(1) << shift) - 1;
  std::uint64_t whole = shift < 64 ? significand >> shift : 0;
  Wide fraction = Wide(significand) & mask;

  char wholeDigits[20];
  int wholeCount = 0;
  for (; whole != 0; whole /= 10)
    wholeDigits[wholeCount++] = static_cast<char>('0' + whole % 10);
  char digits[kExpansionDigits + 1];
  int count = 0;
  bool sticky = false;
  for (int k = wholeCount - 1; k >= 0; --k) {
    if (count <= kExpansionDigits)
      digits[count++] = wholeDigits[k];
    else if (wholeDigits[k] != '0')
      sticky = true;
  }
  int exponent = wholeCount - 1;
  while (count <= kExpansionDigits) {
    fraction *= 10;
    const char digit = static_cast<char>('0' + static_cast<int>(fraction >> shift));
    fraction &= mask;
    if (count == 0 && digit == '0')
      --exponent;
    else
      digits[count++] = digit;
  }
  sticky = sticky || fraction != 0;

  const char next = digits[kExpansionDigits];
  const bool odd = (digits[kExpansionDigits - 1] - '0') % 2 == 1;
  if (next > '5' || (next == '5' && (sticky || odd))) {
    int k = kExpansionDigits - 1;
    for (; k >= 0 && digits[k] == '9'; --k)
      digits[k] = '0';
    if (k >= 0) {
      ++digits[k];
    } else {
      digits[0] = '1';
      ++exponent;
    }
  }
  std::memcpy(x.digits, digits, sizeof x.digits);
  x.exponent = exponent;
  return true;
}

Expansion Expand(long double magnitude) {
  Expansion x;
  if (ExpandExactly(magnitude, x))
    return x;
  char text[64];
  std::snprintf(text, sizeof text, "%.17Le", magnitude);
  // Digits are picked out one by one, so a locale's decimal point of any length is skipped.
  const char *p = text;
  for (int k = 0; k < kExpansionDigits; ++p)
    if (*p >= '0' && *p <= '9')
      x.digits[k++] = *p;
  while (*p != 'e')
    ++p;
  x.exponent = std::atoi(p + 1);
  return x;
}

// Rounds digits[0..count) half away from zero by the digit that follows; true when the
// carry ran through every digit (all are then '0' and a leading 1 is due).
bool RoundAway(char *digits, int count, char next) {
  if (next < '5')
    return false;
  for (int k = count - 1; k >= 0; --k) {
    if (digits[k] != '9') {
      ++digits[k];
      return false;
    }
    digits[k] = '0';
  }
  return true;
}

std::string RightAligned(std::string text, int width) {
  if (static_cast<long long>(text.size()) >= width)
    return text;
  return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

std::string SpecialText(long double value) {
  if (std::isnan(value))
    return "Nan";
  return std::signbit(value) ? "-Inf" : "+Inf";
}

std::string ExponentText(Expansion x, bool negative, int width) {
  const int count = std::clamp(width - 8, 2, kExpansionDigits);
  int exponent = x.exponent;
  if (count < kExpansionDigits && RoundAway(x.digits, count, x.digits[count])) {
    x.digits[0] = '1';
    ++exponent;
  }
  std::string text(1, negative ? '-' : ' ');
  text += x.digits[0];
  text += '.';
  text.append(x.digits + 1, static_cast<std::size_t>(count - 1));
  text += 'E';
  text += exponent < 0 ? '-' : '+';
  // An extended exponent has at most four decimal digits.
  const int e = std::abs(exponent);
  const char digits[4] = {static_cast<char>('0' + e / 1000), static_cast<char>('0' + e / 100 % 10),
                          static_cast<char>('0' + e / 10 % 10), static_cast<char>('0' + e % 10)};
  text.append(digits, sizeof digits);
  return RightAligned(text, width);
}

}  // namespace

std::string FixedRealText(long double value, int width, int decimals) {
  if (std::isnan(value) || std::isinf(value))
    return RightAligned(SpecialText(value), width);
  const bool negative = std::signbit(value);
  Expansion x = Expand(std::fabs(value));
  if (x.exponent >= kFixedExponentLimit)
    return ExponentText(x, negative, width);
  decimals = std::max(decimals, 0);

  // The digits of magnitude * 10^decimals rounded to an integer: those down to the
  // 10^-decimals place, of which the expansion supplies at most 18.
  const long long count = static_cast<long long>(x.exponent) + decimals + 1;
  std::string digits;
  if (count <= 0) {
    digits.push_back(count == 0 && x.digits[0] >= '5' ? '1' : '0');
  } else {
    const int taken = static_cast<int>(std::min<long long>(count, kExpansionDigits));
    if (taken < kExpansionDigits && RoundAway(x.digits, taken, x.digits[taken]))
      digits.push_back('1');
    digits.append(x.digits, static_cast<std::size_t>(taken));
    digits.append(static_cast<std::size_t>(count - taken), '0');
    const std::size_t first = std::min(digits.find_first_not_of('0'), digits.size() - 1);
    digits.erase(0, first);
  }
  std::string text(negative ? "-" : "");
  if (decimals > 0) {
    const std::size_t places = static_cast<std::size_t>(decimals);
    if (digits.size() <= places)
      digits = std::string(places + 1 - digits.size(), '0') + digits;
    text.append(digits, 0, digits.size() - places);
    text += '.';
    text.append(digits, digits.size() - places);
  } else {
    text += digits;
  }
  return RightAligned(text, width);
}

std::string DefaultRealText(long double value) {
  if (std::isnan(value) || std::isinf(value))
    return RightAligned(SpecialText(value), kDefaultWidth);
  return ExponentText(Expand(std::fabs(value)), std::signbit(value), kDefaultWidth);
}

std::string OfferedText(double value, int decimals) {
  std::string text = FixedRealText(value, 1, decimals);
  if (text[0] == '-' && text.find_first_not_of("0.", 1) == std::string::npos)
    text.erase(0, 1);
  return text;
}
