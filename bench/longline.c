// longline: a one-pass run whose first answer (the site-1 azimuth) is one long line.
//
// longline digits BYTES   BYTES - 1 zeros, then 7: the entry reads it as 7
// longline commas BYTES   7 and ",5" repeated: the copy reads 7.5.5..., which the entry
//                         rejects, so the question comes again with the whole line as its
//                         default; the answer 7,2 then ends it
// The other answers keep their defaults, and the run ends with n. Line ends are LF.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char **argv) {
  long long bytes = argc > 2 ? atoll(argv[2]) : 0;
  int commas = argc > 2 && strcmp(argv[1], "commas") == 0;
  if (bytes < 2 || (!commas && (argc < 2 || strcmp(argv[1], "digits") != 0))) {
    fprintf(stderr, "usage: longline digits|commas BYTES\n");
    return 2;
  }
  static char block[1 << 16];
  if (commas) {
    for (size_t i = 0; i < sizeof block; ++i)
      block[i] = i % 2 ? '5' : ',';
    putchar('7');
    bytes -= 1;
    if (bytes % 2)
      putchar('5'), bytes -= 1;
  } else {
    memset(block, '0', sizeof block);
    bytes -= 1;
  }
  while (bytes > 0) {
    size_t n = bytes < (long long)sizeof block ? (size_t)bytes : sizeof block;
    fwrite(block, 1, n, stdout);
    bytes -= (long long)n;
  }
  fputs(commas ? "\n7,2\n" : "7\n", stdout);
  fputs("\n\n\n\n\nn\n", stdout);
  return ferror(stdout) || fflush(stdout) ? 1 : 0;
}
