// Placeholder until the console text layer is written.
#include "KernDos/kerndos.h"
