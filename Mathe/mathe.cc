// Placeholder until the angle functions are written.
#include "Mathe/mathe.h"
