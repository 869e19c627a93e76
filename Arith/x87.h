// The x87 unit: 80-bit extended arithmetic (long double), its own instructions for sine,
// cosine, square root and arctangent, and the control word that makes faults of some
// conditions.
//
// X87Sin/X87Cos are fsin/fcos, X87SinCos both at once through fsincos: they reduce the
// argument with the processor's 66-bit pi (glibc's sinl/cosl reduce exactly and differ in
// the last bits), and give 0 for |x| >= 2^63, where the instruction sets C2 and leaves x
// as it was. X87Sqrt is fsqrt,
// X87Atan is fpatan of (q, 1): atan q in (-pi/2, pi/2). X87Remainder is fprem1 and
// X87Fmod fprem, C's remainder and fmod without the library (whose static wrappers set
// errno through a symbol private to the shared glibc). Inline assembly is never folded
// at compile time, so these are the processor's results whatever the compiler knows.
// Every instruction that may fault is volatile: the optimiser may neither drop one whose
// result goes unused nor move it past the output that follows it. The control word's load
// is a memory barrier, so no arithmetic moves above it. Comparisons of long doubles are
// written with __builtin_isless and friends (quiet, the same in every compiler): a plain
// "<" is the signalling fcomi in one compiler and the quiet fucomi in another.
#pragma once

#if !defined(__x86_64__)
#error "earthradius computes in the x87 80-bit extended format: it builds for x86-64 only"
#endif

#include <cstdint>

// Invalid operation, zero divide and overflow unmasked; denormal, underflow and inexact
// masked; 64-bit significand; round to nearest. Read back, bit 6 (reserved) shows as 1.
inline constexpr std::uint16_t kX87ControlWord = 0x1332;

inline void X87SetControlWord(std::uint16_t word) {
  asm volatile("fnclex\n\tfldcw %0" : : "m"(word) : "memory");
}

inline std::uint16_t X87GetControlWord() {
  std::uint16_t word;
  asm volatile("fnstcw %0" : "=m"(word) : : "memory");
  return word;
}

inline long double X87Sin(long double x) {
  std::uint16_t status;
  asm volatile("fsin\n\tfnstsw %w1" : "+t"(x), "=a"(status));
  if (status & 0x400)  // C2: |x| >= 2^63, not reduced
    x = 0.0L;
  return x;
}

inline long double X87Cos(long double x) {
  std::uint16_t status;
  asm volatile("fcos\n\tfnstsw %w1" : "+t"(x), "=a"(status));
  if (status & 0x400)
    x = 0.0L;
  return x;
}

// fsincos gives both at once, the same bits as fsin and fcos; out of its range (|x| >= 2^63,
// an infinity, a NaN) the two single instructions decide.
inline void X87SinCos(long double x, long double &sine, long double &cosine) {
  if (__builtin_isless(__builtin_fabsl(x), 0x1p63L)) {
    asm volatile("fsincos" : "=t"(cosine), "=u"(sine) : "0"(x));
  } else {
    sine = X87Sin(x);
    cosine = X87Cos(x);
  }
}

inline long double X87Sqrt(long double x) {
  asm volatile("fsqrt" : "+t"(x));
  return x;
}

inline long double X87Atan(long double q) {
  long double r;
  asm volatile("fpatan" : "=t"(r) : "0"(1.0L), "u"(q) : "st(1)");
  return r;
}

// fprem1: the IEEE remainder x - n * y, n the integer nearest x / y (ties to even), exact.
// One step reduces the exponent by at most 63; C2 is set while the remainder is partial.
inline long double X87Remainder(long double x, long double y) {
  std::uint16_t status;
  do
    asm volatile("fprem1\n\tfnstsw %w1" : "+t"(x), "=a"(status) : "u"(y));
  while (status & 0x400);
  return x;
}

// fprem: x - n * y, n the integer quotient truncated toward zero, exact, with x's sign.
inline long double X87Fmod(long double x, long double y) {
  std::uint16_t status;
  do
    asm volatile("fprem\n\tfnstsw %w1" : "+t"(x), "=a"(status) : "u"(y));
  while (status & 0x400);
  return x;
}
