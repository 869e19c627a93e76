// Why the computation found no triangle or no radius, in the words of each medium.
//
// A table indexed by the reason, a column per medium (SQLite's sqlite3ErrStr): the batch's
// note (Note), the details' lines (Details) and the picture (Picture, in the picture's
// Latin-1 letters) say it each in their own words, and those words are kept. None has
// no words ("").
#pragma once

#include <string_view>

#include "Compute/radius.h"

enum class Medium { Note, Details, Picture };

// After what was read, where ParseInstant (Compute/sun.h) reads no instant: an option's
// value, a table's date or instant.
inline constexpr std::string_view kNotAnInstant =
    "is not a date (and time) in ISO 8601 from 1900 to 2100";

std::string_view Words(NoTriangle reason, Medium medium);
// Site1 and Site2 have no words in a note: the site's own part of the note says it.
std::string_view Words(NoRadius reason, Medium medium);
