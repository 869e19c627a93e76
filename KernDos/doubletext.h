// Doubles as text and back, as std::to_chars and std::from_chars give them. The fallbacks
// of the C library are in every build under their own names, so the tests hold them
// against the standard library's; both C functions must be correctly rounded, as glibc's
// and musl's are.
#pragma once

#include <charconv>
#include <version>

// DoubleToChars by the C library: the shortest text by trying 1 to 17 significant digits
// with snprintf and reading each back with strtod.
std::to_chars_result DoubleToCharsByPrintf(char *first, char *last, double value);
// DoubleFromChars by strtod of the text's bounded copy.
std::from_chars_result DoubleFromCharsByStrtod(const char *first, const char *last, double &value,
                                               std::chars_format format);

// std::to_chars(first, last, value): the shortest text that reads back as the same double,
// in fixed or scientific form, whichever is shorter (fixed on a tie), the exponent with at
// least two digits ("1e+22", "1e-05"); "inf", "-inf", "nan", "-0". The shortest digits
// come from the Dragonbox algorithm of Debian's fmt (header-only: libfmt-dev), faster than
// the standard library's and in every build, written in std::to_chars's form here; the few
// texts it does not write itself (no finite nonzero value, a whole number written out
// beyond its shortest digits) are the standard library's, or where it has none for double
// (emscripten's libc++) DoubleToCharsByPrintf's.
std::to_chars_result DoubleToChars(char *first, char *last, double value);

// std::from_chars(first, last, value, format) for the general and the scientific format:
// an optional "-", digits with an optional "." (at least one digit), an exponent (required
// in the scientific format, else taken only where it is whole), or inf, infinity, nan,
// nan(chars) in any case; correctly rounded (ties to even). Out of range (beyond the
// largest double, or a nonzero number that rounds to 0) gives errc::result_out_of_range
// and leaves value as it was. The standard library's where it has one, else
// DoubleFromCharsByStrtod.
inline std::from_chars_result DoubleFromChars(
    const char *first, const char *last, double &value,
    std::chars_format format = std::chars_format::general) {
#if defined(__cpp_lib_to_chars)
  return std::from_chars(first, last, value, format);
#else
  return DoubleFromCharsByStrtod(first, last, value, format);
#endif
}
