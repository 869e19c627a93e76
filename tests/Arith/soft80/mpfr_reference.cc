#include "mpfr_reference.h"

#include <cstdint>
#include <cstdlib>

#include <gmp.h>
#include <mpfr.h>

namespace {

constexpr mpfr_prec_t kPrecision = 64;
// MPFR's exponents belong to a significand in [1/2, 1): the smallest subnormal 2^-16445 of
// the extended format has exponent -16444 here, its largest finite number 16384.
constexpr mpfr_exp_t kMinExponent = -16444;
constexpr mpfr_exp_t kMaxExponent = 16384;
constexpr mpfr_exp_t kDoubleMinExponent = -1073;
constexpr mpfr_exp_t kDoubleMaxExponent = 1024;
constexpr mpfr_prec_t kDoublePrecision = 53;
constexpr mpfr_prec_t kReductionPrecision = 512;
constexpr const char *kHalfPi66 = "C90FDAA22168C234C";  // times 2^-67
constexpr long kHalfPi66Exponent = -67;

// The exponent range of one computation, the one before restored at the end.
class Range {
public:
  Range(mpfr_exp_t min, mpfr_exp_t max) : min_(mpfr_get_emin()), max_(mpfr_get_emax()) {
    mpfr_set_emin(min);
    mpfr_set_emax(max);
    mpfr_clear_flags();
  }
  ~Range() {
    mpfr_set_emin(min_);
    mpfr_set_emax(max_);
  }
  Range(const Range &) = delete;
  Range &operator=(const Range &) = delete;

private:
  mpfr_exp_t min_, max_;
};

bool Negative(Float80 x) { return (x.SignExponent & 0x8000) != 0; }

void Set(mpfr_ptr y, Float80 x) {
  const int biased = x.SignExponent & 0x7FFF;
  if (biased == 0x7FFF) {
    if (x.Significand != 0x8000000000000000)
      std::abort();  // NaNs are not modelled
    mpfr_set_inf(y, Negative(x) ? -1 : 1);
    return;
  }
  if (x.Significand == 0) {
    mpfr_set_zero(y, Negative(x) ? -1 : 1);
    return;
  }
  const long exponent = (biased == 0 ? 1 : biased) - 16383 - 63;
  mpz_t z;
  mpz_init(z);
  mpz_import(z, 1, 1, sizeof x.Significand, 0, 0, &x.Significand);
  if (mpfr_set_z_2exp(y, z, exponent, MPFR_RNDN) != 0)
    std::abort();
  mpz_clear(z);
  if (Negative(x))
    mpfr_neg(y, y, MPFR_RNDN);
}

// y holds a value of the format (rounded to 64 bits, subnormalized).
Float80 Get(mpfr_ptr y) {
  const std::uint16_t sign = mpfr_signbit(y) ? 0x8000 : 0;
  if (mpfr_inf_p(y))
    return {0x8000000000000000, static_cast<std::uint16_t>(sign | 0x7FFF)};
  if (mpfr_zero_p(y))
    return {0, sign};
  mpz_t z;
  mpz_init(z);
  long exponent = mpfr_get_z_2exp(z, y);
  mpz_abs(z, z);
  std::uint64_t m = 0;
  if (mpz_sizeinbase(z, 2) > 64)
    std::abort();
  mpz_export(&m, nullptr, 1, sizeof m, 0, 0, z);
  mpz_clear(z);
  while ((m & 0x8000000000000000) == 0) {
    m <<= 1;
    --exponent;
  }
  long biased = exponent + 63 + 16383;
  if (biased <= 0) {
    if (1 - biased >= 64 || (m & ((std::uint64_t{1} << (1 - biased)) - 1)) != 0)
      std::abort();  // not subnormalized
    m >>= 1 - biased;
    biased = 0;
  }
  return {m, static_cast<std::uint16_t>(sign | biased)};
}

Reference Outcome(mpfr_ptr r) {
  if (mpfr_nanflag_p())
    return {true, Soft80FaultKind::InvalidOperation, {}};
  if (mpfr_divby0_p())
    return {true, Soft80FaultKind::ZeroDivide, {}};
  if (mpfr_overflow_p())
    return {true, Soft80FaultKind::Overflow, {}};
  return {false, {}, Get(r)};
}

using Binary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);
using Unary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

Reference Compute(Binary f, Float80 a, Float80 b) {
  Range range(kMinExponent, kMaxExponent);
  MpfrNumber x(kPrecision), y(kPrecision), r(kPrecision);
  Set(*x, a);
  Set(*y, b);
  mpfr_clear_flags();
  const int inexact = f(*r, *x, *y, MPFR_RNDN);
  mpfr_subnormalize(*r, inexact, MPFR_RNDN);
  return Outcome(*r);
}

Reference Compute(Unary f, Float80 a) {
  Range range(kMinExponent, kMaxExponent);
  MpfrNumber x(kPrecision), r(kPrecision);
  Set(*x, a);
  mpfr_clear_flags();
  const int inexact = f(*r, *x, MPFR_RNDN);
  mpfr_subnormalize(*r, inexact, MPFR_RNDN);
  return Outcome(*r);
}

enum class Trig { Sine, Cosine };

// sin(x) = sin(r + k pi/2) with r = x - k P exactly, k nearest x / P; cos likewise one
// quadrant on.
Reference Trigonometric(Float80 a, Trig which) {
  Range range(kMinExponent, kMaxExponent);
  MpfrNumber x(kPrecision);
  Set(*x, a);
  if (mpfr_inf_p(*x))
    return {true, Soft80FaultKind::InvalidOperation, {}};
  if (mpfr_zero_p(*x))
    return {false, {}, which == Trig::Sine ? a : Float80{0x8000000000000000, 0x3FFF}};
  if (mpfr_get_exp(*x) > 63)  // |x| >= 2^63
    return {false, {}, {0, 0}};
  MpfrNumber halfPi(kReductionPrecision), k(kReductionPrecision), product(kReductionPrecision),
      reduced(kReductionPrecision), r(kPrecision);
  mpz_t z;
  mpz_init_set_str(z, kHalfPi66, 16);
  mpfr_set_z_2exp(*halfPi, z, kHalfPi66Exponent, MPFR_RNDN);
  mpfr_div(*k, *x, *halfPi, MPFR_RNDN);
  mpfr_rint(*k, *k, MPFR_RNDN);
  if (mpfr_mul(*product, *k, *halfPi, MPFR_RNDN) != 0 ||
      mpfr_sub(*reduced, *x, *product, MPFR_RNDN) != 0)
    std::abort();  // the reduction is exact
  mpfr_get_z(z, *k, MPFR_RNDN);
  unsigned long quadrant = mpz_fdiv_ui(z, 4);
  mpz_clear(z);
  if (which == Trig::Cosine)
    quadrant = (quadrant + 1) % 4;
  mpfr_clear_flags();
  int inexact =
      (quadrant & 1) != 0 ? mpfr_cos(*r, *reduced, MPFR_RNDN) : mpfr_sin(*r, *reduced, MPFR_RNDN);
  if ((quadrant & 2) != 0) {
    mpfr_neg(*r, *r, MPFR_RNDN);
    inexact = -inexact;
  }
  mpfr_subnormalize(*r, inexact, MPFR_RNDN);
  return Outcome(*r);
}

// Up to 1 in magnitude atan q, correctly rounded; above, P - atan(1/q) with P the
// processor's pi/2, computed in 512 bits and rounded once (at 512 bits no value lies near
// enough to a half-way point of the format to round the other way).
Reference Arctangent(Float80 a) {
  Range range(kMinExponent, kMaxExponent);
  MpfrNumber x(kPrecision);
  Set(*x, a);
  if (mpfr_cmpabs_ui(*x, 1) <= 0)
    return Compute(mpfr_atan, a);
  MpfrNumber halfPi(kReductionPrecision), inverse(kReductionPrecision), angle(kReductionPrecision),
      r(kPrecision);
  mpz_t z;
  mpz_init_set_str(z, kHalfPi66, 16);
  mpfr_set_z_2exp(*halfPi, z, kHalfPi66Exponent, MPFR_RNDN);
  mpz_clear(z);
  if (mpfr_signbit(*x))
    mpfr_neg(*halfPi, *halfPi, MPFR_RNDN);
  mpfr_ui_div(*inverse, 1, *x, MPFR_RNDN);
  mpfr_atan(*angle, *inverse, MPFR_RNDN);
  mpfr_sub(*angle, *halfPi, *angle, MPFR_RNDN);
  mpfr_clear_flags();
  mpfr_set(*r, *angle, MPFR_RNDN);
  return Outcome(*r);
}

}  // namespace

Reference MpfrAdd(Float80 a, Float80 b) { return Compute(mpfr_add, a, b); }
Reference MpfrSub(Float80 a, Float80 b) { return Compute(mpfr_sub, a, b); }
Reference MpfrMul(Float80 a, Float80 b) { return Compute(mpfr_mul, a, b); }
Reference MpfrDiv(Float80 a, Float80 b) { return Compute(mpfr_div, a, b); }
Reference MpfrRemainder(Float80 x, Float80 y) { return Compute(mpfr_remainder, x, y); }
Reference MpfrFmod(Float80 x, Float80 y) { return Compute(mpfr_fmod, x, y); }
Reference MpfrSqrt(Float80 x) { return Compute(mpfr_sqrt, x); }
Reference MpfrAtan(Float80 x) { return Arctangent(x); }
Reference MpfrSin(Float80 x) { return Trigonometric(x, Trig::Sine); }
Reference MpfrCos(Float80 x) { return Trigonometric(x, Trig::Cosine); }

// Rounded to 53 bits in the wide range, then brought into the double's (MPFR's way to
// round once to a subnormal or overflow).
DoubleReference MpfrToDouble(Float80 a) {
  MpfrNumber x(kPrecision), r(kDoublePrecision);
  int inexact;
  {
    Range range(kMinExponent, kMaxExponent);
    Set(*x, a);
    inexact = mpfr_set(*r, *x, MPFR_RNDN);
  }
  Range range(kDoubleMinExponent, kDoubleMaxExponent);
  inexact = mpfr_check_range(*r, inexact, MPFR_RNDN);
  mpfr_subnormalize(*r, inexact, MPFR_RNDN);
  if (mpfr_overflow_p())
    return {true, Soft80FaultKind::Overflow, 0};
  return {false, {}, mpfr_get_d(*r, MPFR_RNDN)};
}
