// The values of the options, read from their texts: numbers as the dialogue reads them,
// whole numbers, the sizes of the error margin, the air, the latitudes. A reader that
// refuses a value returns false, or the message that names what does not fit ("" when all
// fits), which the caller puts after the option's name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "Compute/observation.h"
#include "Compute/refraction.h"
#include "Compute/uncertainty.h"

// Every real number of an option, read as the dialogue reads an answer (TextToReal:
// blanks before it, a sign, "." alone for 0, a number too small for a double as 0 or a
// subnormal), with a decimal comma only where the value has no commas of its own.
bool ReadNumber(std::string_view text, double &value, bool decimalComma = false);

// A whole number from 0, in decimal digits alone.
bool ParseWhole(std::string_view text, std::uint64_t &value);

// text between single quotes for a message, a control character (a line end, an escape)
// as \xHH, so that the message stays one line and a terminal shows it rather than acting
// on it.
std::string Quoted(std::string_view text);

// DEG[,PERCENT], each a decimal number within its range. Two whole numbers could be
// one with a decimal comma: they are refused. The message names what does not fit; ""
// when all fit.
std::string ParseUncertainty(std::string_view text, UncertaintyOptions &u);

// Two whole numbers with a comma between them: DEG,PERCENT or one number with a decimal
// comma, which --uncertainty cannot tell apart.
bool AmbiguousUncertainty(std::string_view text);

// HPA,CELSIUS: the air of --refraction.
bool ParseAir(std::string_view text, Air &air);

// LAT1,LAT2, each as TypedToCoordinate reads a latitude; the one comma is the one between
// them (a decimal comma is a table's, whose fields need none between them).
bool ParseLatitudes(std::string_view text, ApproxLatitudes &approx);

// The inputs a size may be named for, as bits of NamedSizes.
enum NamedInput : unsigned {
  kAzimuthSize = 1,
  kAltitudeSize = 2,
  kDeclinationSize = 4,
  kTimeSize = 8,
  kDistanceSize = 16
};

// NAME:SIZE[,NAME:SIZE]...: each size a number with the point, its unit after it where
// the name takes one, each name once. named gets the inputs named. The message names what
// does not fit; "" when all fit.
std::string ParseNamedUncertainty(std::string_view text, UncertaintyOptions &u, unsigned &named);
