#include "KernDos/kerndos.h"
#include "Runtime/fault.h"
#include "Runtime/report.h"
#include "main/dialog.h"

int main() {
  RuntimeStart();
  KernDosStart();
  EndRun(RunDialog());
}
