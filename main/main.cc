#include "KernDos/kerndos.h"
#include "Runtime/fault.h"
#include "Runtime/report.h"
#include "main/batch.h"
#include "main/dialog.h"
#include "main/options.h"

int main(int argc, char **argv) {
  RuntimeStart();
  KernDosStart();
  Options options;
  if (int status = ParseOptions(argc, argv, options); status >= 0)
    EndRun(status);
  EndRun(options.Batch ? RunBatch(options) : RunDialog(options));
}
