// The bytes earthradius writes for an empty input (STARTUP_BYTES, taken from the built
// program), linked into a start-up floor as read-only data: kStartup up to kStartupEnd.
#pragma once

extern const char kStartup[], kStartupEnd[];

__asm__(
    ".section .rodata\n"
    "kStartup:\n"
    ".incbin \"" STARTUP_BYTES
    "\"\n"
    "kStartupEnd:\n"
    ".previous\n");
