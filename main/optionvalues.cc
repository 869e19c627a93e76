/*
 * Turns option texts into numbers, sizes, air values and latitudes. The composite readers split at
 * commas or colons and hand the pieces to a number or coordinate reader, so syntax is judged there
 * and ranges here. The uncertainty readers return a message, empty on success; the others return a
 * bool. Results are stored as the pieces are read, so after a refusal the output of a composite
 * reader may be partly filled and must not be used.
 */
#include "main/optionvalues.h"

#include <charconv>

#include "KernDos/textreal.h"

namespace {

// A size the program resolves: 0 as written, or at least kSmallestSize; a smaller one would
// be rounded away unseen (1e-400 reads as 0).
constexpr double kSmallestSize = 1e-307;

// Tells a written zero from a number that underflowed to zero, by looking for a nonzero digit
// before the exponent. "0.00e5" passes; "1e-400" also reads as 0, but its 1 gives it away. Callers
// have already refused negative values.
bool Resolved(std::string_view text, double value) {
  if (value >= kSmallestSize)
    return true;
  return value == 0.0 && text.substr(0, text.find_first_of("eE")).find_first_of("123456789") ==
                             std::string_view::npos;
}

constexpr char kTooSmall[] =
    " is below the smallest size the program resolves: 0, or at least 1e-307";

bool Digits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

// The value is stored only when the error position is 0, so a refused text leaves the caller's
// number as it was.
bool ReadNumber(std::string_view text, double &value, bool decimalComma) {
  std::int32_t errorPosition;
  double read = 0.0;
  (decimalComma ? TypedToReal : TextToReal)(text, read, errorPosition);
  if (errorPosition != 0)
    return false;
  value = read;
  return true;
}

// from_chars takes neither blanks nor a sign for an unsigned type and reports overflow as an
// error. Comparing stop with end refuses trailing text: "12x" returns false, although value has
// then become 12.
bool ParseWhole(std::string_view text, std::uint64_t &value) {
  const char *end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  return !text.empty() && error == std::errc() && stop == end;
}

// Appended piece by piece: GCC 12 sees a false overlap in "'" + std::string(text). A
// control character (a line end, an escape) is written as \xHH: the message stays one
// line, and a terminal shows it rather than acting on it.
std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    // Without the unsigned cast, a byte from 0x80 up could be negative, pass the test below 0x20
    // and index hex out of range. As it is, such bytes, UTF-8 among them, are copied unchanged; a
    // line feed becomes \x0A.
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      const char hex[] = "0123456789ABCDEF";
      quoted += "\\x";
      quoted += hex[byte >> 4];
      quoted += hex[byte & 15];
    } else {
      quoted += c;
    }
  }
  quoted += '\'';
  return quoted;
}

std::string ParseUncertainty(std::string_view text, UncertaintyOptions &u) {
  std::size_t comma = text.find(',');
  std::string_view angle = text.substr(0, comma),
                   percent = comma == std::string_view::npos ? "" : text.substr(comma + 1);
  const std::string wrong =
      Quoted(text) + " is not DEG[,PERCENT] with DEG from 0 to 90 and PERCENT from 0 to 100";
  // The negated comparison also refuses a NaN, which a plain test for below zero would let
  // through.
  if (!ReadNumber(angle, u.AngleError) || !(u.AngleError >= 0.0) || u.AngleError > 90.0)
    return wrong;
  if (!Resolved(angle, u.AngleError))
    return Quoted(text) + kTooSmall;
  // Without a comma the percent already in u stays in force.
  if (comma == std::string_view::npos)
    return "";
  if (!ReadNumber(percent, u.DistancePercent) || !(u.DistancePercent >= 0.0) ||
      u.DistancePercent > 100.0)
    return wrong;
  if (!Resolved(percent, u.DistancePercent))
    return Quoted(text) + kTooSmall;
  return "";
}

// Both bounds are exclusive. The pressure is stored before the temperature is examined, so air can
// be half changed when the result is false.
bool ParseAir(std::string_view text, Air &air) {
  std::size_t comma = text.find(',');
  return comma != std::string_view::npos && ReadNumber(text.substr(0, comma), air.Pressure) &&
         air.Pressure > 0.0 && ReadNumber(text.substr(comma + 1), air.Temperature) &&
         air.Temperature > -273.0;
}

// Exactly one comma is accepted: the second search starts just after the first hit and must find
// nothing.
bool ParseLatitudes(std::string_view text, ApproxLatitudes &approx) {
  std::size_t comma = text.find(',');
  return comma != std::string_view::npos && text.find(',', comma + 1) == std::string_view::npos &&
         TypedToCoordinate(text.substr(0, comma), Coordinate::Latitude, approx.Has1,
                           approx.Latitude1) &&
         TypedToCoordinate(text.substr(comma + 1), Coordinate::Latitude, approx.Has2,
                           approx.Latitude2);
}

// "12,5" is ambiguous; "12.0,5" is not, because the point shows that the comma separates two
// values.
bool AmbiguousUncertainty(std::string_view text) {
  std::size_t comma = text.find(',');
  return comma != std::string_view::npos && Digits(text.substr(0, comma)) &&
         Digits(text.substr(comma + 1));
}

std::string ParseNamedUncertainty(std::string_view text, UncertaintyOptions &u, unsigned &named) {
  // Sizes from an earlier reading are dropped, while the sample count and the seed are carried
  // over.
  u = {0.0, 0.0, u.Samples, u.Seed};
  u.Named = true;
  named = 0;
  // Each turn takes one item off the front of text. A trailing comma leaves an empty item for the
  // next turn, which is refused for having no colon.
  for (;;) {
    std::size_t comma = text.find(',');
    std::string_view item = text.substr(0, comma);
    std::size_t colon = item.find(':');
    if (colon == std::string_view::npos)
      return Quoted(item) + " names no input: write NAME:SIZE with a decimal point, NAME " +
             "one of azimuth, altitude, declination, time, distance";
    std::string_view name = item.substr(0, colon), size = item.substr(colon + 1);
    // The unit is cut off before the number is read. An s is cut only for time, so in "azimuth:5s"
    // it stays and makes the number unreadable.
    bool percent = !size.empty() && size.back() == '%';
    if (percent || (name == "time" && !size.empty() && size.back() == 's'))
      size.remove_suffix(1);
    double value;
    if (!ReadNumber(size, value) || !(value >= 0.0))
      return Quoted(item) + " has no size: a number from 0 with a decimal point";
    double most = percent ? 100.0 : name == "time" ? 86400.0 : 90.0;
    if (value > most)
      return Quoted(item) + " is too large: at most " +
             (percent          ? "100%"
              : name == "time" ? "86400 s"
                               : "90 deg");
    // The order of the branches matters: distance and altitude must come before the general
    // refusal of percents, since they are the names that take one. For altitude the percent sign
    // selects the shadow's length instead of the angle.
    unsigned input;
    if (name == "distance" && percent)
      u.DistancePercent = value, input = kDistanceSize;
    else if (name == "distance")
      return Quoted(item) + ": the distance's size is a percent of it, distance:1%";
    else if (name == "altitude")
      (percent ? u.ShadowPercent : u.AltitudeError) = value, input = kAltitudeSize;
    else if (percent)
      return Quoted(item) + ": only the distance and a shadow's length take a percent";
    else if (name == "azimuth")
      u.AzimuthError = value, input = kAzimuthSize;
    else if (name == "declination")
      u.DeclinationError = value, input = kDeclinationSize;
    else if (name == "time")
      u.TimeError = value, input = kTimeSize;
    else
      return Quoted(item) + " names no input: NAME is one of azimuth, altitude, " +
             "declination, time, distance";
    // Both forms of altitude share one bit, so "altitude:0.5,altitude:2%" is refused as a
    // repetition.
    if (named & input)
      return Quoted(item) + ": " + std::string(name) + " has a size already";
    named |= input;
    if (!Resolved(size, value))
      return Quoted(item) + kTooSmall;
    if (comma == std::string_view::npos)
      return "";
    text.remove_prefix(comma + 1);
  }
}
