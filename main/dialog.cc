// Placeholder until the dialogue is written.
#include "main/dialog.h"

DialogState Dialog;

int RunDialog() { return 0; }
