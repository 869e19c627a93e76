// The text forms of a real number, from its 64-bit-significand value: the fixed form, the
// exponent layout, an offered default and an option's value. Digits come from an
// 18-significant-digit expansion of the value; places beyond it are 0.
#pragma once

#include <string>

#include "Runtime/extended.h"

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
