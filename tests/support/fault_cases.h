// The floating-point fault net's cases, for both platforms' fault tests. Each case runs in
// a child process: RuntimeStart, kBuffered left in the console buffer, then the fault. Its
// standard output, read through a pipe, is the buffered text, then the two-line report
// "Exception KIND in Modul TEST_PROGRAM bei XXXXXXXX.\nMESSAGE\r\n" (the module
// TEST_PROGRAM.exe on Windows; XXXXXXXX the faulting instruction's offset in the
// image, in hexadecimal; in the software arithmetic the offset of the return address of
// the program's call to the operation that faulted), and its exit status is 1.
#pragma once

#include <gtest/gtest.h>
#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "Arith/extended.h"
#include "Mathe/mathe.h"
#include "Runtime/parallel.h"
#include "support/bits.h"
#include "support/run.h"

inline constexpr char kBuffered[] = "Site 1:\r\n azimuth (deg) ( 7.2) ? ";

// Faults raised by the program's own kind of code; the volatile operands keep the
// compiler from folding them.
inline void InvalidSquareRoot() {
  volatile double x = 1.5;
  (void)ArcSinus(x);
}

// A value rounded to double and stored, with any fault pending raised there: the x87
// raises a fault at its next instruction that waits, so the case waits at once.
inline double StoredDouble(Extended x) {
  volatile double stored = (double)x;
#if !EARTHRADIUS_SOFT_ARITHMETIC
  asm volatile("fwait" : : : "memory");
#endif
  return stored;
}

inline void ZeroDivide() {
  volatile double one = 1.0, zero = 0.0;
  (void)StoredDouble((Extended)one / zero);
}

inline void Overflow() {
  // 2^1024, the first power of two beyond the double range. The factor is volatile too: a
  // compiler that sees a product by 2 rounded to double may double in the SSE unit instead.
  volatile double largest = 0x1p1023, two = 2;
  (void)StoredDouble((Extended)largest * two);
}

// The same fault on a thread that ParallelFor started (on Windows a new thread starts with
// the control word 0x027F, faults masked): it computes with the program's control word,
// and its fault ends the run with the same report. The calling thread holds the first
// task meanwhile (10 s at most; then the run goes on and the case fails).
inline void InvalidSquareRootOnWorker() {
  const std::thread::id caller = std::this_thread::get_id();
  ParallelFor(2, 2, [caller](std::size_t) {
    if (std::this_thread::get_id() != caller)
      InvalidSquareRoot();
    else
      std::this_thread::sleep_for(std::chrono::seconds(10));
  });
}

inline bool IsFsqrt(const unsigned char *p) { return p[0] == 0xD9 && p[1] == 0xFA; }

// fdiv or fdivr, in any of their forms (ModRM reg field 6 or 7).
inline bool IsX87Division(const unsigned char *p) {
  return (p[0] == 0xD8 || p[0] == 0xDC || p[0] == 0xDE) && ((p[1] >> 3) & 7) >= 6;
}

// fstp to a 64-bit double in memory.
inline bool IsStoreDouble(const unsigned char *p) {
  return p[0] == 0xDD && ((p[1] >> 3) & 7) == 3 && (p[1] >> 6) != 3;
}

// Where the software arithmetic's fault is reported: just after a call, the return
// address of the call to the operation (or, where the operation was the last thing a
// function did and became a jump, of the call to that function).
inline bool IsAfterCall(const unsigned char *p) {
#if defined(__x86_64__)
  return p[-5] == 0xE8 ||                                                  // call rel32
         (p[-2] == 0xFF && ((p[-1] >> 3) & 7) == 2 && (p[-1] >> 6) == 3);  // call *%reg
#elif defined(__aarch64__)
  std::uint32_t word;
  std::memcpy(&word, p - 4, sizeof word);
  return (word & 0xFC000000) == 0x94000000 || (word & 0xFFFFFC1F) == 0xD63F0000;  // bl, blr
#else
  return p != nullptr;
#endif
}

#if EARTHRADIUS_SOFT_ARITHMETIC
#define FAULTING_INSTRUCTION(x87) IsAfterCall
#else
#define FAULTING_INSTRUCTION(x87) x87
#endif

struct FaultCase {
  const char *name;  // one word: on Windows the child's case is fault:NAME
  void (*trigger)();
  const char *kind;
  const char *message;  // code page 1252, as the report writes it to a pipe
  bool (*isFaultingInstruction)(const unsigned char *);
};

inline constexpr FaultCase kFaultCases[] = {
    {"invalid", InvalidSquareRoot, "EInvalidOp",
     "Ung\xFC"
     "ltige Gleitkommaoperation.",
     FAULTING_INSTRUCTION(IsFsqrt)},
    {"zerodivide", ZeroDivide, "EZeroDivide", "Gleitkommadivision durch Null.",
     FAULTING_INSTRUCTION(IsX87Division)},
    {"overflow", Overflow, "EOverflow",
     "Gleitkomma\xFC"
     "berlauf.",
     FAULTING_INSTRUCTION(IsStoreDouble)},
    {"worker", InvalidSquareRootOnWorker, "EInvalidOp",
     "Ung\xFC"
     "ltige Gleitkommaoperation.",
     FAULTING_INSTRUCTION(IsFsqrt)},
};
#undef FAULTING_INSTRUCTION

// Only the three faults are armed: inexact, underflow and denormal results pass silently,
// and the SSE unit, which the library's conversions use, stays fully masked. Run after
// RuntimeStart; 0 when all is as it should be, 3 or 4 for the x87 or the SSE unit.
inline int ArmedOnlyForTheThreeFaults() {
#if !EARTHRADIUS_SOFT_ARITHMETIC
  if (X87GetControlWord() != 0x1372)
    return 3;
#endif
#if defined(__x86_64__)
  if ((_mm_getcsr() & 0x1F80) != 0x1F80)
    return 4;
#endif
  const Extended tiny = ExtendedOfBits(0x8000000000000000, 0x3FFF - 16000);  // 2^-16000
  volatile double three = 3;
  // underflow, inexact
  volatile double stored = StoredDouble(tiny * tiny + 1 / (Extended)three);
  volatile double sse = 1e308;
  volatile double sseResult = sse * 10 + 1e-320 / sse;  // SSE overflow and underflow
  (void)stored;
  (void)sseResult;
  return 0;
}

inline std::string Escaped(const std::string &bytes) {
  std::string text;
  for (unsigned char c : bytes) {
    char hex[8];
    if (c >= 0x20 && c < 0x7F) {
      text += static_cast<char>(c);
    } else {
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      text += hex;
    }
  }
  return text;
}

struct ChildRun {
  std::string output;
  int status;
};

// Checks that run is kBuffered, then the report of kind with message, and exit status 1;
// digits receives the report's eight hexadecimal digits of the address.
inline void ExpectFaultReport(const ChildRun &run, const std::string &kind,
                              const std::string &message, std::string &digits) {
  EXPECT_EQ(run.status, 1);
  std::string head = std::string(kBuffered) + "Exception " + kind + " in Modul " TEST_PROGRAM +
                     testrun::kExecutableSuffix + " bei ";
  std::string tail = ".\n" + message + "\r\n";
  ASSERT_EQ(run.output.size(), head.size() + 8 + tail.size()) << Escaped(run.output);
  EXPECT_EQ(run.output.substr(0, head.size()), head) << Escaped(run.output);
  EXPECT_EQ(run.output.substr(head.size() + 8), tail) << Escaped(run.output);
  digits = run.output.substr(head.size(), 8);
  ASSERT_EQ(digits.find_first_not_of("0123456789ABCDEF"), std::string::npos) << digits;
}

// The instruction at a reported offset in this test executable's image, after any REX
// prefix; null outside the program's code. Each platform's fault test has its own, as
// the images are laid out differently.
const unsigned char *InstructionAt(std::uint32_t offset);

// The report of case c, and the address it names: the faulting x87 instruction itself,
// not the later one where the deferred fault was delivered.
inline void ExpectFaultCase(const FaultCase &c, const ChildRun &run) {
  std::string digits;
  ASSERT_NO_FATAL_FAILURE(ExpectFaultReport(run, c.kind, c.message, digits));
  const unsigned char *instruction =
      InstructionAt(static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16)));
  ASSERT_NE(instruction, nullptr) << digits;
  EXPECT_TRUE(c.isFaultingInstruction(instruction)) << digits;
}
