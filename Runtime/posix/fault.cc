// Placeholder until the fault trap is written.
#include "Runtime/fault.h"

void RuntimeStart() {}
