// The extended format's results as MPFR computes them: 64-bit significand, round to
// nearest (ties to even), the format's exponent range with its subnormals, and in place
// of a result the fault that the processor raises under kX87ControlWord, read from
// MPFR's flags (NaN: invalid operation, division by zero, overflow).
//
// Operands are finite values, zeros and infinities; a NaN operand is not modelled.
// Sin and Cos reduce x exactly by the processor's pi/2, 0xC90FDAA22168C234C * 2^-67, in
// 512-bit arithmetic, and give +0 for |x| >= 2^63, as the program's X87Sin and X87Cos.
// Atan is atan x rounded for |x| <= 1 and P - atan(1/x) rounded above, P that pi/2.
#pragma once

#include <mpfr.h>

#include "Arith/soft80.h"

// An MPFR number of the given precision, cleared at the end of its scope.
class MpfrNumber {
public:
  explicit MpfrNumber(mpfr_prec_t precision) { mpfr_init2(x_, precision); }
  ~MpfrNumber() { mpfr_clear(x_); }
  MpfrNumber(const MpfrNumber &) = delete;
  MpfrNumber &operator=(const MpfrNumber &) = delete;
  mpfr_ptr operator*() { return x_; }

private:
  mpfr_t x_;
};

struct Reference {
  bool Faults;
  Soft80FaultKind Kind;  // when Faults
  Float80 Value;         // otherwise
};

struct DoubleReference {
  bool Faults;
  Soft80FaultKind Kind;
  double Value;
};

Reference MpfrAdd(Float80 a, Float80 b);
Reference MpfrSub(Float80 a, Float80 b);
Reference MpfrMul(Float80 a, Float80 b);
Reference MpfrDiv(Float80 a, Float80 b);
Reference MpfrRemainder(Float80 x, Float80 y);
Reference MpfrFmod(Float80 x, Float80 y);
Reference MpfrSqrt(Float80 x);
Reference MpfrSin(Float80 x);
Reference MpfrCos(Float80 x);
Reference MpfrAtan(Float80 x);
DoubleReference MpfrToDouble(Float80 x);
