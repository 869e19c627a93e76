// One table of approximate latitudes for every reader of them: TypedToLatitude itself,
// --latitudes (KernDos/textreal.h) and a table's approx_latitude1 and approx_latitude2.
// No case holds a comma, which --latitudes takes for the one between its two latitudes.
#pragma once

namespace testlatitude {

struct Case {
  const char *text;
  bool valid;
  bool has;         // a latitude, not none
  double latitude;  // degrees, north positive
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
    {"91S", false, false, 0.0},    {"48 N", false, false, 0.0},
    {"48.1 ", false, false, 0.0},  {"48NS", false, false, 0.0},
    {"N", false, false, 0.0},      {"48E", false, false, 0.0},
    {"nan", false, false, 0.0},    {"inf", false, false, 0.0},
    {"--", false, false, 0.0},     {"- ", false, false, 0.0},
};
// clang-format on

}  // namespace testlatitude
