// A batch table for the tests: rows observation pairs, some default-like, some with two
// solutions or none; with quotes every seventh row has a remark over two lines in quotes.
// The row numbered badRow has a field that is not a number.
#pragma once

#include <string>

namespace batchtable {

inline std::string ManyRows(int rows, int badRow, bool quotes) {
  std::string table = "azimuth1,altitude1,azimuth2,altitude2,distance,declination,remark\n";
  const char *const kinds[] = {"7.2,39.5,39.1,43.0,2035,1.13", "125,4,110,9,2035,20",
                               "90,5,39.1,43.0,2035,20"};
  for (int row = 0; row < rows; ++row) {
    table += row == badRow ? "7.2,39.5,39.1,x,2035,1.13" : kinds[row % 3];
    table += row % 7 || !quotes ? ",row " + std::to_string(row) + "\n"
                                : ",\"row " + std::to_string(row) + ",\nsecond line\"\n";
  }
  return table;
}

}  // namespace batchtable
