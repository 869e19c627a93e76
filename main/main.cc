#include "Runtime/fault.h"
#include "Runtime/report.h"
#include "main/dialog.h"

int main() {
  RuntimeStart();
  EndRun(RunDialog());
}
