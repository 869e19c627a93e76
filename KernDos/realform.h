// The two text forms of a real number, from its 64-bit-significand value.
//
// Fixed form (width w, decimals d): sign ("-" for every negative value, -0 included),
// the integer digits, and "." with d decimals when d > 0, rounded half away from zero and
// right-aligned in w columns; a longer text grows the field. A negative d counts as 0.
// A magnitude whose expansion (below) reaches 10^36 takes the exponent layout for width w.
// Exponent layout for width w: n = w - 8 significant digits, at least 2 and at most 18:
// sign character (blank or "-"), digit, ".", n - 1 digits, "E", exponent sign, four
// exponent digits, right-aligned in w. The default form is width 23 (15 digits).
// Infinities and NaN are "+Inf", "-Inf", "Nan" right-aligned in the width.
// Digits come from an 18-significant-digit expansion of the value; places beyond it are 0.
// OfferedText: a computed value offered as a default answer: the fixed form of width 1
// with the decimals given, a value that rounds to zero without its sign.
#pragma once

#include <string>

#include "Arith/extended.h"

std::string FixedRealText(Extended value, int width, int decimals);
std::string DefaultRealText(Extended value);
std::string OfferedText(double value, int decimals);
// ShortRealText: up to six decimals without the trailing zeros, an option's value as meant.
std::string ShortRealText(double value);
