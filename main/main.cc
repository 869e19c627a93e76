#include "Batch/batch.h"
#include "KernDos/kerndos.h"
#include "Runtime/fault.h"
#include "Runtime/report.h"
#include "main/dialog.h"
#include "main/options.h"

int main(int argc, char **argv) {
  RuntimeStart();
  KernDosStart();
  Options options;
  if (int status = ParseOptions(argc, argv, options); status >= 0)
    EndRun(status);
  if (options.Batch)
    EndRun(RunBatch({options.BatchFile, Threads(options), options.HasUncertainty,
                     options.Uncertainty}));
  int status;
  {
    DialogState dialog;  // its texts are released before the run ends
    status = RunDialog(options, dialog);
  }
  EndRun(status);
}
