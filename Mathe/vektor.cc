// Placeholder until the vector operations are written.
#include "Mathe/vektor.h"
