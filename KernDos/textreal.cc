// Placeholder until TextToReal is written.
#include "KernDos/textreal.h"
