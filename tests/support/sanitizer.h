// EARTHRADIUS_SANITIZER_ALLOCATOR: 1 where a sanitizer replaces the allocator. GCC names
// AddressSanitizer and ThreadSanitizer by macros, clang by __has_feature. Their runtimes
// reserve terabytes of address space, so a limit on it stops them at the start.
#pragma once

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define EARTHRADIUS_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define EARTHRADIUS_SANITIZER_ALLOCATOR 1
#endif
#endif
#ifndef EARTHRADIUS_SANITIZER_ALLOCATOR
#define EARTHRADIUS_SANITIZER_ALLOCATOR 0
#endif
