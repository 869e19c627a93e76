// The start of a WebAssembly run: no x87 unit and no signals; the console streams.
#include "Runtime/fault.h"

#include "Runtime/console.h"

void RuntimeStart() { ConsoleStart(); }
