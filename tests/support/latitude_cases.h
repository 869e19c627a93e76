// One table of coordinates for every reader of them: TypedToCoordinate itself
// (KernDos/textreal.h), --latitudes, a table's approx_latitude1 and approx_latitude2, and a
// campaign's latitude; and its longitude rows, for TypedToCoordinate and a campaign's
// longitude. No latitude holds a comma, which --latitudes takes for the one between its
// two latitudes.
#pragma once

namespace testlatitude {

struct Case {
  const char *text;
  bool valid;
  bool has;         // a latitude, not none
  double latitude;  // degrees, north (a longitude: east) positive
};

// clang-format off: a case a line
inline constexpr Case kCases[] = {
    {"48.1", true, true, 48.1},    {"-33.9", true, true, -33.9},
    {"+48.1", true, true, 48.1},  // a sign as every typed number may have it
    {" 48.1", true, true, 48.1},  // blanks before it, as before any typed number
    {"4.81e1", true, true, 48.1},  {"48.1N", true, true, 48.1},
    {"48.1n", true, true, 48.1},   {"33.9S", true, true, -33.9},
    {"33.9s", true, true, -33.9},  {"90", true, true, 90.0},
    {"-90", true, true, -90.0},    {"90N", true, true, 90.0},
    {"0S", true, true, -0.0},      {"-", true, false, 0.0},
    {"", true, false, 0.0},        {"   ", true, false, 0.0},
    {"+48.1N", false, false, 0.0},  // with N or S, no sign
    {"-48N", false, false, 0.0},   {" -48S", false, false, 0.0},
    {"90.5", false, false, 0.0},   {"-90.5", false, false, 0.0},
    {"91S", false, false, 0.0},    {"48 N", true, true, 48.0},  // blanks before the letter
    {" 8.5  s", true, true, -8.5}, {"48 +N", false, false, 0.0},
    {"48.1 ", false, false, 0.0},  {"48NS", false, false, 0.0},
    {"N", false, false, 0.0},      {"48E", false, false, 0.0},
    {"nan", false, false, 0.0},    {"inf", false, false, 0.0},
    {"--", false, false, 0.0},     {"- ", false, false, 0.0},
};

inline constexpr Case kLongitudeCases[] =
    {
        {"11.6", true, true, 11.6},        {"-46.6", true, true, -46.6},
        {"46.6W", true, true, -46.6},      {"11.6e", true, true, 11.6},
        {"34,877 W", true, true, -34.877},  // a decimal comma, as a table's
        {"180", true, true, 180.0},        {"-180E", false, false, 0.0},
        {"180E", true, true, 180.0},       {"0W", true, true, -0.0},
        {"-", true, false, 0.0},           {"", true, false, 0.0},
        {"180.5", false, false, 0.0},      {"181W", false, false, 0.0},
        {"+11E", false, false, 0.0},       {"48N", false, false, 0.0},
        {"11E ", false, false, 0.0},       {"E", false, false, 0.0},
};
// clang-format on

}  // namespace testlatitude
