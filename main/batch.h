// Observations without the dialogue: --batch[=FILE].
//
// RunBatch runs the batch mode for the parsed options and returns the exit status.
#pragma once

#include "main/options.h"

int RunBatch(const Options &options);
