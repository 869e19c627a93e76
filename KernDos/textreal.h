// Real numbers read from text: as written with the point, as typed, and a coordinate. The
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
// The coordinates a reader takes: a latitude (N or S, within 90 degrees) and a longitude
// (E or W, within 180).
enum class Coordinate { Latitude, Longitude };

// A coordinate as --latitudes, a table's approx_latitude1 and approx_latitude2 and a
// campaign's latitude and longitude give it: "-", or blanks alone (nothing), for none
// (has false); else degrees within the kind's bound, north or east positive, read as
// TypedToReal reads a number, or such a number without a sign followed by the kind's
// letter (N or S, E or W; either case), blanks allowed before the letter as before the
// number. False, and has false, where the text is none of these.
bool TypedToCoordinate(std::string_view typed, Coordinate kind, bool &has, double &value);
