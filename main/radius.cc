// Placeholder until the radius determination is written.
#include "main/radius.h"

bool ComputeRadius(double &) { return false; }
