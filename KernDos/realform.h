// The text forms of a real number, from its 64-bit-significand value: the fixed form, the
// exponent layout, an offered default and an option's value. Digits come from an
// 18-significant-digit expansion of the value; places beyond it are 0.
#pragma once

#include <cmath>
#include <string>

#include "Arith/extended.h"

// The fixed form (width w, decimals d): sign ("-" for every negative value, -0 included),
// the integer digits, and "." with d decimals when d > 0, rounded half away from zero and
// right-aligned in w columns; a longer text grows the field. A negative d counts as 0. A
// magnitude whose expansion reaches 10^36 takes the exponent layout for width w: n = w - 8
// significant digits, at least 2 and at most 18: sign character (blank or "-"), digit,
// ".", n - 1 digits, "E", exponent sign, four exponent digits, right-aligned in w.
// Infinities and NaN are "+Inf", "-Inf", "Nan" right-aligned in the width.
std::string FixedRealText(Extended value, int width, int decimals);
// The exponent layout of width 23 (15 digits).
std::string DefaultRealText(Extended value);
// A computed value offered as a default answer: the fixed form of width 1 with the
// decimals given, a value that rounds to zero without its sign.
std::string OfferedText(double value, int decimals);
// Up to six decimals without the trailing zeros, an option's value as meant.
std::string ShortRealText(double value);

// ShortestOfferGiving: a computed value offered as a default answer where the answer must
// give back something exactly: the shortest text (fewest significant digits, in the form
// std::to_chars writes: 1.25, 0.004852, 1.7953835660575404e+308) of a number near value
// for which gives(number) holds, the number the text reads as (TextToReal). It looks
// among the decimals of 1 to 16 digits nearest value (each rounded and one unit of its
// last place either way), then value itself and the doubles up to 16 steps from it; where
// none gives it back, value's own shortest text. value is finite.
template <class Gives>
std::string ShortestOfferGiving(double value, const Gives &gives);

// The parts of it: value rounded to digits significant digits and moved by step units of
// the last place, as read back (false where that is no finite number); the shortest text
// that reads back as value; the neighbouring double of value toward `toward`, as the C
// library's nextafter gives it but by its bits, without errno (libm's nextafter would tie
// the executable to one glibc through its private errno).
bool NearbyDecimal(double value, int digits, int step, double &nearby);
double NextDouble(double value, double toward);
std::string ShortestText(double value);

template <class Gives>
std::string ShortestOfferGiving(double value, const Gives &gives) {
  for (int digits = 1; digits <= 16; ++digits)
    for (int step : {0, -1, 1})
      if (double nearby; NearbyDecimal(value, digits, step, nearby) && gives(nearby))
        return ShortestText(nearby);
  double down = value, up = value;
  if (gives(value))
    return ShortestText(value);
  for (int step = 1; step <= 16; ++step) {
    down = NextDouble(down, -HUGE_VAL);
    up = NextDouble(up, HUGE_VAL);
    for (double nearby : {down, up})
      if (std::isfinite(nearby) && gives(nearby))
        return ShortestText(nearby);
  }
  return ShortestText(value);
}
