#include "main/batch.h"

// This build has no batch mode yet: --batch is a usage error.
int RunBatch(const Options &) { return UsageError("option '--batch' is not available in this build"); }
