// table: a batch table of ROWS observation pairs, on standard output.
//
// table DIALECT ROWS
// DIALECT "comma": comma separated, decimal points, LF; "semicolon": semicolon separated,
// decimal commas, CR LF; "tab": tab separated, decimal points, LF. A header row first.
// Rows come in rounds of ten, each value moved a little from row to row (its last digits
// change, so no two neighbouring rows are alike):
//   0-5, 7, 8  sites near the default observation, one triangle each
//   6          two sites with two solutions each
//   9          site 1 without a solution
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static const double kRows[10][6] = {
    {7.2, 39.5, 39.1, 43.0, 2035, 1.13}, {7.4, 39.1, 38.2, 43.5, 2010, 1.2},
    {6.9, 40.2, 39.7, 42.8, 2060, 1.05}, {8.1, 38.7, 40.3, 44.1, 1990, 0.9},
    {7.0, 39.9, 38.8, 42.6, 2045, 1.3},  {6.5, 41.0, 37.9, 43.9, 2080, 1.17},
    {125, 4, 110, 9, 2035, 20},          {7.7, 38.9, 39.5, 43.2, 2020, 1.01},
    {7.3, 39.6, 39.0, 42.9, 2040, 1.11}, {90, 5, 39.1, 43.0, 2035, 20},
};

int main(int argc, char **argv) {
  const char *dialect = argc > 2 ? argv[1] : "";
  long rows = argc > 2 ? atol(argv[2]) : 0;
  char sep = 0;
  const char *end = "\n";
  int comma = 0;
  if (strcmp(dialect, "comma") == 0)
    sep = ',';
  else if (strcmp(dialect, "semicolon") == 0)
    sep = ';', end = "\r\n", comma = 1;
  else if (strcmp(dialect, "tab") == 0)
    sep = '\t';
  if (!sep || rows < 1) {
    fprintf(stderr, "usage: table comma|semicolon|tab ROWS\n");
    return 2;
  }
  printf("azimuth1%caltitude1%cazimuth2%caltitude2%cdistance%cdeclination%s", sep, sep, sep, sep,
         sep, end);
  for (long row = 0; row < rows; ++row) {
    const double *v = kRows[row % 10];
    double shift = (double)((row / 10) % 1000) * 1e-4;
    for (int i = 0; i < 6; ++i) {
      char text[32];
      snprintf(text, sizeof text, i == 4 ? "%.1f" : "%.4f", v[i] + (i == 4 ? shift * 100 : shift));
      if (comma)
        for (char *c = text; *c; ++c)
          if (*c == '.')
            *c = ',';
      fputs(text, stdout);
      fputs(i < 5 ? (char[]){sep, 0} : end, stdout);
    }
  }
  return ferror(stdout) || fflush(stdout) ? 1 : 0;
}
