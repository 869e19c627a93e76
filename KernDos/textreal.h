// Real numbers read from text: as written with the point, as typed, and a latitude. The
// locale plays no part, and nothing traps where the arithmetic's faults are armed.
#pragma once

#include <cstdint>
#include <string_view>

// Reads a whole text as a real number with "." as the decimal point. Syntax: blanks (byte
// 32 only), an optional sign, then (the text must not end here) digits, optionally "." and
// digits, optionally an exponent "E"/"e", optional sign and at least one digit, then the
// end of the text. No digits are needed around the point: "." and "e5" read as 0.
// errorPosition is 0 on success, else the 1-based position of the first character that
// does not fit; where the text ends while more is required it is length + 1. Positions
// beyond INT32_MAX saturate at INT32_MAX. The value is the decimal number correctly
// rounded to double; too small for a double it becomes a subnormal or 0 (sign kept). Too
// large for a double (beyond DBL_MAX after rounding) it is rejected with errorPosition
// length + 1. Time is linear in the length. On failure value is left as it was.
void TextToReal(std::string_view text, double &value, std::int32_t &errorPosition);
// A typed answer or a table's field: each "," is taken as "." (in a copy; the text is not
// changed), then as TextToReal.
void TypedToReal(std::string_view typed, double &value, std::int32_t &errorPosition);
// An approximate latitude as --latitudes and a table's approx_latitude1 and
// approx_latitude2 give it: "-", or blanks alone (nothing), for none (has false); else
// degrees from -90 to 90, north positive, read as TypedToReal reads a number, or such a
// number without a sign followed at once by N or S (either case). False, and has false,
// where the text is none of these.
bool TypedToLatitude(std::string_view typed, bool &has, double &latitude);
