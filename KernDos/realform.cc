// Both forms start from the 18-significant-digit expansion of the 64-bit-significand
// value, correctly rounded (half to even) as snprintf("%.17Le") gives it, and round that
// expansion half away from zero at the place they need. The expansion is exact: the
// significand and exponent (Arith/extended.h) in 128-bit integers for magnitudes from
// 2^-61 to below 2^64, in long arithmetic beyond (no long double reaches the C library,
// whose Extended is another format off x86-64, or not printed in full).
#include "KernDos/realform.h"

#include "KernDos/doubletext.h"
#include "KernDos/textreal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

constexpr int kExpansionDigits = 18;
constexpr int kDefaultWidth = 23;
constexpr int kFixedExponentLimit = 36;  // from 10^36 on the fixed form takes the exponent layout

// magnitude = digits[0].digits[1..17] * 10^exponent; zero has exponent 0.
struct Expansion {
  char digits[kExpansionDigits];
  int exponent;
};

// The first 19 significant digits of a magnitude, its decimal exponent, and whether any
// nonzero digit follows them.
struct Digits {
  char digits[kExpansionDigits + 1];
  int count = 0;
  int exponent = -1;
  bool sticky = false;

  // The next digit in order, the leading zeros of a fraction counted into the exponent.
  void Add(char digit, bool whole) {
    if (count == 0 && digit == '0') {
      if (!whole)
        --exponent;
    } else if (count <= kExpansionDigits) {
      digits[count++] = digit;
      if (whole)
        ++exponent;
    } else {
      sticky = sticky || digit != '0';
      if (whole)
        ++exponent;
    }
  }
};

// magnitude = significand / 2^shift with shift in 0..124, so the fraction times 10 still
// fits 128 bits.
void DigitsInWideIntegers(std::uint64_t significand, int shift, Digits &d) {
  using Wide = unsigned __int128;
  const Wide mask = (Wide(1) << shift) - 1;
  std::uint64_t whole = shift < 64 ? significand >> shift : 0;
  Wide fraction = Wide(significand) & mask;
  char wholeDigits[20];
  int wholeCount = 0;
  for (; whole != 0; whole /= 10)
    wholeDigits[wholeCount++] = static_cast<char>('0' + whole % 10);
  for (int k = wholeCount - 1; k >= 0; --k)
    d.Add(wholeDigits[k], true);
  while (d.count <= kExpansionDigits) {
    fraction *= 10;
    d.Add(static_cast<char>('0' + static_cast<int>(fraction >> shift)), false);
    fraction &= mask;
  }
  d.sticky = d.sticky || fraction != 0;
}

// The powers of ten that fit 64 bits, 10^0 to 10^19.
constexpr auto kPowersOfTen = [] {
  std::array<std::uint64_t, 20> powers{1};
  for (std::size_t k = 1; k < powers.size(); ++k)
    powers[k] = powers[k - 1] * 10;
  return powers;
}();

// magnitude = significand / 2^shift with shift in 0..124, from 10^-2 to below 10^17 (false
// elsewhere): the expansion in one product. With e the decimal exponent of the first digit,
// the 18 digits are significand * 10^(17 - e) / 2^shift rounded half to even; 17 - e is at
// most 19, so the product fits 128 bits. A carry to 10^18 moves the exponent up.
bool ExpandInOneProduct(std::uint64_t significand, int shift, Expansion &x) {
  using Wide = unsigned __int128;
  const std::uint64_t whole = shift < 64 ? significand >> shift : 0;
  int exponent = -1;
  if (whole != 0) {
    if (whole >= kPowersOfTen[17])
      return false;
    while (whole >= kPowersOfTen[exponent + 1])
      ++exponent;
  } else if ((Wide(significand) * 10) >> shift == 0) {
    if ((Wide(significand) * 100) >> shift == 0)
      return false;
    exponent = -2;
  }
  const Wide product = Wide(significand) * kPowersOfTen[kExpansionDigits - 1 - exponent];
  std::uint64_t digits = static_cast<std::uint64_t>(product >> shift);
  if (shift > 0) {
    const Wide rest = product & ((Wide(1) << shift) - 1), half = Wide(1) << (shift - 1);
    if (rest > half || (rest == half && digits % 2 == 1))
      ++digits;
  }
  if (digits == kPowersOfTen[kExpansionDigits]) {
    digits = kPowersOfTen[kExpansionDigits - 1];
    ++exponent;
  }
  for (int k = kExpansionDigits - 1; k >= 0; --k, digits /= 10)
    x.digits[k] = static_cast<char>('0' + digits % 10);
  x.exponent = exponent;
  return true;
}

// Long arithmetic in 32-bit words, least significant first: room for the extended
// format's largest integer (2^16384) and its smallest fraction (2^-16445) and a word.
constexpr int kWords = 16448 / 32 + 2;
constexpr std::uint32_t kBillion = 1000000000;

void AddNineDigits(std::uint32_t group, bool whole, bool leading, Digits &d) {
  char text[9];
  for (int k = 8; k >= 0; --k, group /= 10)
    text[k] = static_cast<char>('0' + group % 10);
  int k = 0;
  if (leading)
    while (k < 8 && text[k] == '0')
      ++k;
  for (; k < 9; ++k)
    d.Add(text[k], whole);
}

// magnitude = significand * 2^exponent: the integer part divided by 10^9 again and again
// for its digits from the last, the fraction multiplied by 10^9 for its digits from the
// first.
void DigitsInLongArithmetic(std::uint64_t significand, int exponent, Digits &d) {
  std::uint32_t number[kWords] = {};
  int words = 0;
  if (exponent >= 0) {
    const int word = exponent / 32, bit = exponent % 32;
    const unsigned __int128 shifted = static_cast<unsigned __int128>(significand) << bit;
    for (int k = 0; k < 3; ++k)
      number[word + k] = static_cast<std::uint32_t>(shifted >> (32 * k));
    words = word + 3;
    while (words > 0 && number[words - 1] == 0)
      --words;
    std::uint32_t groups[kWords * 32 / 29 + 1];
    int count = 0;
    while (words > 0) {
      std::uint64_t rest = 0;
      for (int k = words - 1; k >= 0; --k) {
        const std::uint64_t part = rest << 32 | number[k];
        number[k] = static_cast<std::uint32_t>(part / kBillion);
        rest = part % kBillion;
      }
      groups[count++] = static_cast<std::uint32_t>(rest);
      while (words > 0 && number[words - 1] == 0)
        --words;
    }
    for (int k = count - 1; k >= 0; --k)
      AddNineDigits(groups[k], true, k == count - 1, d);
    return;
  }
  // A fraction of bits = -exponent bits, more than 124: there is no whole part.
  const int bits = -exponent;
  number[0] = static_cast<std::uint32_t>(significand);
  number[1] = static_cast<std::uint32_t>(significand >> 32);
  words = (bits + 31) / 32;
  const int top = bits % 32;  // bits in use in the top word, 0 for all 32
  while (d.count <= kExpansionDigits) {
    std::uint64_t carry = 0;
    for (int k = 0; k < words; ++k) {
      const std::uint64_t part = std::uint64_t{number[k]} * kBillion + carry;
      number[k] = static_cast<std::uint32_t>(part);
      carry = part >> 32;
    }
    // The digits above the fraction's bits: carry and the top word's upper bits.
    std::uint64_t group = carry;
    if (top != 0) {
      group = carry << (32 - top) | number[words - 1] >> top;
      number[words - 1] &= (std::uint32_t{1} << top) - 1;
    }
    AddNineDigits(static_cast<std::uint32_t>(group), false, false, d);
  }
  for (int k = 0; k < words; ++k)
    d.sticky = d.sticky || number[k] != 0;
}

Expansion Expand(Extended magnitude) {
  const std::uint64_t significand = ExtendedSignificand(magnitude);
  const int biased = ExtendedBiasedExponent(magnitude);
  Expansion x;
  if (significand == 0) {
    std::memset(x.digits, '0', sizeof x.digits);
    x.exponent = 0;
    return x;
  }
  const int exponent = std::max(biased, 1) - 16383 - 63;
  if (exponent <= 0 && exponent >= -124 && ExpandInOneProduct(significand, -exponent, x))
    return x;
  Digits d;
  if (exponent <= 0 && exponent >= -124)
    DigitsInWideIntegers(significand, -exponent, d);
  else
    DigitsInLongArithmetic(significand, exponent, d);

  // The 19th digit and whether anything follows it round the 18th half to even, as
  // printf does in round-to-nearest.
  const char next = d.digits[kExpansionDigits];
  const bool odd = (d.digits[kExpansionDigits - 1] - '0') % 2 == 1;
  if (next > '5' || (next == '5' && (d.sticky || odd))) {
    int k = kExpansionDigits - 1;
    for (; k >= 0 && d.digits[k] == '9'; --k)
      d.digits[k] = '0';
    if (k >= 0) {
      ++d.digits[k];
    } else {
      d.digits[0] = '1';
      ++d.exponent;
    }
  }
  std::memcpy(x.digits, d.digits, sizeof x.digits);
  x.exponent = d.exponent;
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

std::string SpecialText(Extended value) {
  if (IsNan(value))
    return "Nan";
  return SignBit(value) ? "-Inf" : "+Inf";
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

std::string FixedRealText(Extended value, int width, int decimals) {
  if (IsNan(value) || IsInf(value))
    return RightAligned(SpecialText(value), width);
  const bool negative = SignBit(value);
  Expansion x = Expand(ExtendedAbs(value));
  if (x.exponent >= kFixedExponentLimit)
    return ExponentText(x, negative, width);
  decimals = std::max(decimals, 0);

  // The digits of magnitude * 10^decimals rounded to an integer, down to the 10^-decimals
  // place: a carry's 1, those of the expansion (at most 18), then zeros; without leading
  // zeros, but one. They are written once, in place, since the pictures write thousands.
  const long long count = static_cast<long long>(x.exponent) + decimals + 1;
  char lead[kExpansionDigits + 1];
  std::size_t leads = 0, zeros = 0;
  if (count <= 0) {
    lead[leads++] = count == 0 && x.digits[0] >= '5' ? '1' : '0';
  } else {
    const int taken = static_cast<int>(std::min<long long>(count, kExpansionDigits));
    if (taken < kExpansionDigits && RoundAway(x.digits, taken, x.digits[taken]))
      lead[leads++] = '1';
    std::memcpy(lead + leads, x.digits, static_cast<std::size_t>(taken));
    leads += static_cast<std::size_t>(taken);
    zeros = static_cast<std::size_t>(count - taken);
  }
  std::size_t first = 0;
  while (first < leads && lead[first] == '0')
    ++first;
  if (first == leads) {
    first = leads - 1;
    zeros = 0;
  }
  // Zeros in front where the digits do not reach the units, and the point before the
  // last `places` digits.
  const std::size_t places = static_cast<std::size_t>(decimals), digits = leads - first + zeros;
  const std::size_t pad = places > 0 && digits <= places ? places + 1 - digits : 0;
  const std::size_t point = places > 0 ? pad + digits - places : SIZE_MAX;
  const std::size_t length = (negative ? 1 : 0) + pad + digits + (places > 0 ? 1 : 0);
  std::string text(std::max<std::size_t>(length, static_cast<std::size_t>(std::max(width, 0))),
                   ' ');
  char *out = text.data() + text.size() - length;
  if (negative)
    *out++ = '-';
  std::size_t written = 0;
  const auto put = [&out, &written, point](char digit) {
    if (written++ == point)
      *out++ = '.';
    *out++ = digit;
  };
  for (std::size_t k = 0; k < pad; ++k)
    put('0');
  for (std::size_t k = first; k < leads; ++k)
    put(lead[k]);
  for (std::size_t k = 0; k < zeros; ++k)
    put('0');
  return text;
}

std::string DefaultRealText(Extended value) {
  if (IsNan(value) || IsInf(value))
    return RightAligned(SpecialText(value), kDefaultWidth);
  return ExponentText(Expand(ExtendedAbs(value)), SignBit(value), kDefaultWidth);
}

std::string OfferedText(double value, int decimals) {
  std::string text = FixedRealText(value, 1, decimals);
  if (text[0] == '-' && text.find_first_not_of("0.", 1) == std::string::npos)
    text.erase(0, 1);
  return text;
}

std::string ShortRealText(double value) {
  std::string text = FixedRealText(value, 1, 6);
  while (text.back() == '0')
    text.pop_back();
  if (text.back() == '.')
    text.pop_back();
  return text;
}

std::string ShortestText(double value) {
  char text[32];
  std::to_chars_result written = DoubleToChars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
}

bool NearbyDecimal(double value, int digits, int step, double &nearby) {
  // The shortest text's significant digits and the exponent of its first digit.
  const std::string text = ShortestText(value);
  std::size_t at = text[0] == '-' ? 1 : 0;
  std::uint64_t significand = 0;
  int count = 0, exponent = -1;
  bool point = false, leading = true;
  for (; at < text.size() && text[at] != 'e'; ++at) {
    if (text[at] == '.') {
      point = true;
      continue;
    }
    if (leading && text[at] == '0') {
      exponent -= point ? 1 : 0;
      continue;
    }
    leading = false;
    if (!point)
      ++exponent;
    if (count < 18) {
      significand = significand * 10 + static_cast<unsigned>(text[at] - '0');
      ++count;
    }
  }
  if (at < text.size())
    exponent += std::atoi(text.c_str() + at + 1);
  if (count == 0 || count <= digits)
    return false;  // zero, or the shortest text has no more digits than asked for
  // Rounded half up to digits places (the shortest text already stands for value).
  std::uint64_t scale = 1;
  for (int i = digits; i < count; ++i)
    scale *= 10;
  std::uint64_t rounded = (significand + scale / 2) / scale;
  if (step < 0 && rounded <= static_cast<std::uint64_t>(-step))
    return false;
  rounded += static_cast<std::uint64_t>(static_cast<std::int64_t>(step));
  // Appended piece by piece: GCC 12 sees a false overlap in "-" + std::to_string(...).
  std::string decimal(text[0] == '-' ? "-" : "");
  decimal.append(std::to_string(rounded)).append(1, 'e');
  decimal.append(std::to_string(exponent - digits + 1));
  double read = 0.0;
  std::int32_t errorPosition;
  TextToReal(decimal, read, errorPosition);
  if (errorPosition != 0 || !std::isfinite(read))
    return false;
  nearby = read;
  return true;
}

// Zero steps to the least subnormal of toward's sign; any other value one unit of its bits,
// up in magnitude where it moves away from zero.
double NextDouble(double value, double toward) {
  if (value != value || toward != toward)
    return value + toward;
  if (value == toward)
    return toward;
  if (value == 0.0)
    return toward > 0.0 ? 0x1p-1074 : -0x1p-1074;
  auto bits = __builtin_bit_cast(std::uint64_t, value);
  bits = (toward > value) == (value > 0.0) ? bits + 1 : bits - 1;
  return __builtin_bit_cast(double, bits);
}
