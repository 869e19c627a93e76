// session: the answers of a scripted run of PASSES passes, on standard output.
//
// session PASSES
// Passes come in rounds of ten; every other pass keeps all defaults (empty lines), the
// others type all six values, most with decimal commas:
//   0, 8  the default observation typed with commas
//   2     a rejected entry (1,000.5 reads as 1.000.5), then the default observation
//   4     two sites with two solutions each (" Two solutions!", phi1 and phi2 lines)
//   6     a site without a solution ("no solution!")
// A default pass repeats the pass before it. Typed passes answer y, default passes keep
// it; the last pass answers n. Line ends are LF.
#include <stdio.h>
#include <stdlib.h>

static const char *const kTyped[10] = {
    "7,2\n39,5\n39,1\n43,0\n2035\n1,13\n",
    "\n\n\n\n\n\n",
    "1,000.5\n7,2\n39,5\n39,1\n43,0\n2035\n1,13\n",
    "\n\n\n\n\n\n",
    "125\n4\n110\n9\n2035\n20\n",
    "\n\n\n\n\n\n",
    "90\n5\n39,1\n43,0\n2035\n20\n",
    "\n\n\n\n\n\n",
    "7,2\n39,5\n39,1\n43,0\n2035\n1,13\n",
    "\n\n\n\n\n\n",
};

int main(int argc, char **argv) {
  long passes = argc > 1 ? atol(argv[1]) : 0;
  if (passes < 1) {
    fprintf(stderr, "usage: session PASSES\n");
    return 2;
  }
  for (long pass = 0; pass < passes; ++pass) {
    fputs(kTyped[pass % 10], stdout);
    fputs(pass == passes - 1 ? "n\n" : pass % 2 ? "\n" : "y\n", stdout);
  }
  return ferror(stdout) || fflush(stdout) ? 1 : 0;
}
