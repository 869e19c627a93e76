// What the processor offers beyond the build's baseline, for code that chooses its
// instructions when it runs.
#pragma once

// AVX2, with a system that saves the 256-bit registers: x86-64 only, asked of the
// processor once (cpuid, xgetbv) at the first call, not at every start.
bool ProcessorHasAvx2();
