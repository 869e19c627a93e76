// Placeholder until the number entry is written.
#include "ModulDos/moduldos.h"
