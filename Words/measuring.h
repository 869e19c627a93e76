// The facts of each way of measuring (Compute/measuring.h): one table per kind, a row per
// kind, what every consumer words or names the same.
//
// Facts(kind) gives a kind's row: the dialogue's question, a table's columns, the
// picture's caption word, and what the sampling moves (its name in the spread's lines
// and the unit of its size). What differs between the consumers in structure (a question
// per site or per pass, a unit after the value or around it) is the consumers' switch.
#pragma once

#include <string_view>

#include "Compute/measuring.h"

// The unit an input's error is sampled in: degrees, a percent of a shadow's length, seconds.
enum class SampledUnit { Degrees, Percent, Seconds };

struct AzimuthFacts {
  std::string_view Question;    // the dialogue's, before " = "
  std::string_view Columns[2];  // a table's, site 1's and site 2's; none where a table gives
                                // the reading as the azimuth it is (AzimuthBy::Azimuth's)
  std::string_view Caption;     // the picture's, before the value in degrees
};

struct AltitudeFacts {
  std::string_view Question;    // the dialogue's, before its unit
  std::string_view Columns[2];  // a table's, site 1's and site 2's
  std::string_view PassColumn;  // a table's column for the pass besides, or none
  std::string_view Caption;     // the picture's, before the value; the spread's input
  SampledUnit Unit;
};

struct SunFacts {
  std::string_view Question;    // the dialogue's, before " = ": the pass's or each site's
  std::string_view Columns[2];  // a table's: the pass's one, or site 1's and site 2's
  std::string_view Caption;     // the picture's, before the value
  std::string_view SizeName;    // what is sampled besides the declination, as its size
  std::string_view ShareName;   // names it, and as its share of the spread; or none
  SampledUnit Unit;             // of that input
};

const AzimuthFacts &Facts(AzimuthBy by);
const AltitudeFacts &Facts(AltitudeBy by);
const SunFacts &Facts(SunBy by);
