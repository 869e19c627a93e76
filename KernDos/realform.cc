// Placeholder until the real forms are written.
#include "KernDos/realform.h"
