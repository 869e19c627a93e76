// The software extended arithmetic against the world: MPFR's correctly rounded results
// (every operation, 100 % identical) and, on x86-64, the x87 itself (the basic operations
// 100 % identical; fsin, fcos, fsincos and fpatan mostly identical, never more than 1 ulp
// apart).
#include "Arith/soft80.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <random>
#include <string>

#include "mpfr_reference.h"

#if defined(__x86_64__)
#include "Arith/x87.h"
#endif

namespace {

// Sanitizer builds run a twentieth of the random cases.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
constexpr int kScale = 20;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
// This query stands in a nested #if because a preprocessor that lacks __has_feature could not
// parse the call, even behind a defined() in the same condition.
constexpr int kScale = 20;
#else
constexpr int kScale = 1;
#endif
#else
constexpr int kScale = 1;
#endif
// A million cases in a plain build, 50000 under a sanitizer.
constexpr int kBasicCases = 1000000 / kScale;
// The sine and cosine tests divide this among their argument ranges: 100000 over 7 ranges gives
// 14285 arguments each.
constexpr int kTrigCases = 100000 / kScale;
// Failures beyond this number are still counted and still fail the test; only their operands are
// not printed.
constexpr int kShownFailures = 10;

// In this test the fault hook throws, so that a fault is one more outcome to compare.
struct Trap {
  Soft80FaultKind Kind;
};

}  // namespace

// Defined between two blocks of the unnamed namespace: inside one it would be a separate function
// with internal linkage, and the arithmetic's calls would not reach it. It must not return, so the
// throw leaves the operation at the point of the fault and no result comes back. Attempt turns the
// exception into an Outcome.
[[noreturn]] void Soft80Fault(Soft80FaultKind kind) { throw Trap{kind}; }

namespace {

// The format stores the leading 1 of the significand explicitly as bit 63. A number is Significand
// * 2^(biased exponent - 16383 - 63), so kThree is 0xC000000000000000 at 0x4000, which is 1.5 * 2.
constexpr std::uint64_t kIntegerBit = 0x8000000000000000;
// The initializers of Float80 give the significand first and the sign with the biased exponent
// second, the reverse of the order in which Text prints them.
constexpr Float80 kZero = {0, 0};
constexpr Float80 kNegativeZero = {0, 0x8000};
constexpr Float80 kOne = {kIntegerBit, 0x3FFF};
constexpr Float80 kNegativeOne = {kIntegerBit, 0xBFFF};
constexpr Float80 kTwo = {kIntegerBit, 0x4000};
constexpr Float80 kThree = {0xC000000000000000, 0x4000};
constexpr Float80 kInfinity = {kIntegerBit, 0x7FFF};
constexpr Float80 kNegativeInfinity = {kIntegerBit, 0xFFFF};
// A NaN has exponent 0x7FFF and a significand other than the integer bit alone. Bit 62 set makes
// it quiet, clear makes it signalling, as in the next constant.
constexpr Float80 kQuietNan = {0xC000000000000000, 0x7FFF};
constexpr Float80 kSignallingNan = {0x8000000000000001, 0x7FFF};
// A nonzero exponent without the integer bit. The processor refuses such an encoding as an invalid
// operation, and the software has to do the same.
constexpr Float80 kUnnormal = {0x4000000000000000, 0x3FFF};
constexpr Float80 kMax = {0xFFFFFFFFFFFFFFFF, 0x7FFE};
// An exponent field of 0 weighs as much as a field of 1, so this is 2^(1 - 16383 - 63) = 2^-16445.
constexpr Float80 kMinSubnormal = {1, 0};
// The processor's P has 66 significant bits and ends in hex ...234C; to 64 bits that rounds up to
// ...235. This constant is therefore 2^-65 above P, and kPi64 is 2^-64 above 2 P. The sine and
// cosine cases below rest on these differences.
constexpr Float80 kHalfPi64 = {0xC90FDAA22168C235, 0x3FFF};  // pi/2 rounded
constexpr Float80 kPi64 = {0xC90FDAA22168C235, 0x4000};

// What an operation did, from whichever side it came: software, MPFR or processor. Kind has a
// meaning only when Faults is set, Value only when it is not.
struct Outcome {
  bool Faults;
  Soft80FaultKind Kind;
  Float80 Value;
};

Outcome Value(Float80 x) { return {false, {}, x}; }
Outcome Fault(Soft80FaultKind kind) { return {true, kind, {}}; }
// These three are built by ordinary function calls, and the case tables below copy them. Within
// one source file such objects are initialized in the order of their definitions, so they have to
// stay above the tables.
const Outcome kInvalid = Fault(Soft80FaultKind::InvalidOperation);
const Outcome kZeroDivide = Fault(Soft80FaultKind::ZeroDivide);
const Outcome kOverflow = Fault(Soft80FaultKind::Overflow);

// Runs f and turns a Trap into a fault outcome. Other exceptions pass through and fail the test. f
// must return a Float80, so callers that only want to see a fault return kZero as a filler.
template <class F>
Outcome Attempt(F f) {
  try {
    return Value(f());
  } catch (const Trap &trap) {
    return Fault(trap.Kind);
  }
}

Outcome FromReference(const Reference &r) { return {r.Faults, r.Kind, r.Value}; }

// Compares encodings, not values: +0 and -0 differ here, a NaN equals itself, and a
// pseudo-denormal differs from the normal number of the same value. Soft80Equal answers
// differently in all three cases.
bool Identical(Float80 a, Float80 b) {
  return a.Significand == b.Significand && a.SignExponent == b.SignExponent;
}

// If either side faulted, both must have faulted, and with the same kind; Value is then left out
// of the comparison.
bool Same(const Outcome &a, const Outcome &b) {
  if (a.Faults || b.Faults)
    return a.Faults == b.Faults && a.Kind == b.Kind;
  return Identical(a.Value, b.Value);
}

// Prints the sign and exponent, a colon, then the significand: kNegativeOne gives
// BFFF:8000000000000000.
std::string Text(Float80 x) {
  char text[32];
  std::snprintf(text, sizeof text, "%04X:%016" PRIX64, x.SignExponent, x.Significand);
  return text;
}

std::string Text(const Outcome &o) {
  if (!o.Faults)
    return Text(o.Value);
  // There is no default label, so a compiler can warn when an enumerator is added to the fault
  // kinds and not handled here.
  switch (o.Kind) {
    case Soft80FaultKind::InvalidOperation: return "invalid operation";
    case Soft80FaultKind::ZeroDivide: return "zero divide";
    case Soft80FaultKind::Overflow: return "overflow";
  }
  return "?";
}

// Ordinals reach about 2^78, the 15-bit exponent shifted by 63, which 64 bits could not hold.
__extension__ typedef __int128 Ordinal;

// Position on the line of finite values, so that neighbours differ by 1.
Ordinal OrdinalOf(Float80 x) {
  const int biased = x.SignExponent & 0x7FFF;
  // Each exponent from 1 up covers 2^63 significands, hence the shift by 63. Subnormals share the
  // spacing of exponent 1 and take their significand as it is, so the line has no gap: the largest
  // subnormal is at 2^63 - 1, the smallest normal number at 2^63, and the first number of exponent
  // 2 at 2^64.
  const Ordinal magnitude =
      biased == 0 ? Ordinal(x.Significand) : (Ordinal(biased - 1) << 63) + Ordinal(x.Significand);
  // Both zeros land on 0, so the smallest subnormals of either sign are 2 apart.
  return (x.SignExponent & 0x8000) != 0 ? -magnitude : magnitude;
}

// Meaningful for finite values. The formula puts infinity one step past kMax and gives a NaN a
// position too, so callers sort out faults and identical encodings first.
Ordinal UlpsApart(Float80 a, Float80 b) {
  const Ordinal d = OrdinalOf(a) - OrdinalOf(b);
  return d < 0 ? -d : d;
}

// Random operands with the edges weighted in: significands with few bits, long runs of
// ones or zeros (ties and carries), exponents near the ends of the range and subnormals;
// partners whose exponent is near, or whose product or quotient lands near an end.
class Operands {
public:
  // A fixed seed makes a failure repeatable: the same build draws the same operands on the next
  // run.
  explicit Operands(std::uint64_t seed) : random_(seed) {}

  std::uint64_t Bits() { return random_(); }
  // A number in 0..n-1. n must be positive, since 0 would divide by zero; the unevenness of the
  // modulo is negligible for the small n used here.
  int Below(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }

  // The patterns need not have the integer bit set, and case 0 can even give 0. Make repairs both,
  // so a significand should reach a Float80 through Make unless an odd encoding is wanted.
  std::uint64_t Significand() {
    const int shift = Below(64);
    switch (Below(6)) {
      // The shift binds tighter than the &, so this clears the lowest bits of a random number. Few
      // significant bits make exact results and ties frequent.
      case 0: return Bits() & ~std::uint64_t{0} << shift;  // trailing zeros
      case 1: return kIntegerBit | Bits() >> shift;        // leading zeros after the integer bit
      case 2: return ~std::uint64_t{0} << shift;           // ones, then zeros
      case 3:
        // The low part is 2^shift - 1, 2^shift or 2^shift + 1, on either side of a power of two,
        // where a carry runs through a long row of ones.
        return kIntegerBit |
               ((std::uint64_t{1} << shift) - 1 + static_cast<std::uint64_t>(Below(3)));
      default: return Bits();
    }
  }

  // A fifth of the draws covers the whole normal range, a fifth each the lowest and the highest
  // 140 exponents, and the remaining two fifths stay within 70 of the exponent of 1, where two
  // independent operands often overlap.
  int Exponent() {
    switch (Below(5)) {
      case 0: return 1 + Below(0x7FFE);
      case 1: return 1 + Below(140);
      case 2: return 0x7FFE - Below(140);
      default: return 0x3FFF - 70 + Below(141);
    }
  }

  // Builds a finite nonzero number from any exponent and significand. The branches keep the
  // encoding canonical: normal numbers get the integer bit, subnormals lose it, and the exponent
  // stops at 0x7FFE, short of infinity.
  Float80 Make(int biased, std::uint64_t significand, bool negative) {
    if (biased <= 0) {  // subnormal
      // Below the normal range the number is shifted right to exponent field 0, as a denormalized
      // result would be. A biased exponent of -2 shifts by 3, so 0x8000000000000000 becomes
      // 0x1000000000000000, still 2^-16385. Even the smallest shift, 1, clears the integer bit.
      // Shifting a 64-bit number by 64 or more is undefined in C++, so those shifts give 1
      // directly.
      const int shift = 1 - biased;
      significand = shift >= 64 ? 1 : significand >> shift;
      if (significand == 0)
        significand = 1;
      biased = 0;
    } else {
      significand |= kIntegerBit;
    }
    if (biased > 0x7FFE)
      biased = 0x7FFE;
    return {significand, static_cast<std::uint16_t>((negative ? 0x8000 : 0) | biased)};
  }

  bool Sign() { return (Bits() & 1) != 0; }

  // A finite nonzero number, about one in eight subnormal.
  Float80 Finite() {
    // Biased exponents 0 to -65, hence shifts of 1 to 66. The last three all give the smallest
    // subnormal, which adds weight to that edge.
    if (Below(8) == 0)
      return Make(-Below(66), Significand(), Sign());
    return Make(Exponent(), Significand(), Sign());
  }

  // Finite, or now and then a zero or an infinity.
  Float80 Number() {
    // One draw in forty is a zero and one an infinity; more would spend the cases on results that
    // need no rounding.
    switch (Below(40)) {
      case 0: return Sign() ? kNegativeZero : kZero;
      case 1: return Sign() ? kNegativeInfinity : kInfinity;
      default: return Finite();
    }
  }

  // A second operand for a: independent, of a near exponent (sums, remainders), or with a
  // product or quotient near the top or the bottom of the range.
  Float80 Partner(Float80 a) {
    const int biased = a.SignExponent & 0x7FFF;
    // The exponent sums below need the exponent of a normal number. For a zero, a subnormal, an
    // infinity or a NaN the partner is simply independent.
    if (biased == 0 || biased == 0x7FFF)
      return Number();
    // The exponent wanted for the result: 0x7FFC to 0x7FFE at the top, or -64 to 5 at the bottom,
    // which spans the subnormals and the lowest normal numbers.
    const int edge = Below(2) == 0 ? 0x7FFE - Below(3) : Below(70) - 64;
    switch (Below(6)) {
      case 0:
      case 1: {
        // Half of these partners take a's own significand moved by -2 to 2. With an equal
        // exponent, a sum or difference then cancels nearly all bits, and a quotient lies next to
        // a power of two.
        const std::uint64_t m = Below(2) == 0
                                    ? a.Significand + static_cast<std::uint64_t>(Below(5)) - 2
                                    : Significand();
        return Make(biased + Below(141) - 70, m, Sign());
      }
      // A product's biased exponent is about the sum of both less 0x3FFF. For a at 0x4001 and an
      // edge of 0x7FFE the partner gets 0x7FFC, and 0x4001 + 0x7FFC - 0x3FFF is 0x7FFE again; a
      // carry out of the significands then overflows. The quotient below solves a - b + 0x3FFF for
      // b in the same way. Where the partner would need an exponent outside the format, Make
      // limits it and the result misses the edge.
      case 2: return Make(edge - biased + 0x3FFF, Significand(), Sign());  // product near an end
      case 3: return Make(biased - edge + 0x3FFF, Significand(), Sign());  // quotient near an end
      default: return Number();
    }
  }

  // Every encoding the processor may be handed: NaNs, unsupported ones, pseudo-denormals.
  Float80 AnyBits() {
    // Meant for comparisons with the processor only: the MPFR reference aborts on a NaN operand. A
    // quarter of the draws are odd encodings, the rest come from Number.
    const auto sign = static_cast<std::uint16_t>(Sign() ? 0x8000 : 0);
    switch (Below(16)) {
      // Bits 63 and 62 set: a quiet NaN with a random payload.
      case 0:
        return {kIntegerBit | Significand() >> 1 | 0x4000000000000000,
                static_cast<std::uint16_t>(sign | 0x7FFF)};
      // The shift by 2 leaves bit 62 clear, which makes the NaN signalling. The lowest bit is
      // forced on because an empty payload would be infinity.
      case 1:
        return {kIntegerBit | (Significand() >> 2 | 1), static_cast<std::uint16_t>(sign | 0x7FFF)};
      // Entirely random bits. Half of these lack the integer bit and are, at nearly every
      // exponent, encodings that the processor refuses.
      case 2: return {Bits(), static_cast<std::uint16_t>(Bits())};
      case 3: return {Significand() | kIntegerBit, sign};  // pseudo-denormal
      default: return Number();
    }
  }

  // |x| in [2^lo, 2^hi)
  Float80 InBinades(int lo, int hi) { return Make(0x3FFF + lo + Below(hi - lo), Bits(), Sign()); }

private:
  // All draws share this one sequence, so adding, removing or reordering a draw changes every
  // operand after it.
  std::mt19937_64 random_;
};

// A count of cases and the first few failures shown in full.
class Tally {
public:
  explicit Tally(std::string name) : name_(std::move(name)) {}
  // The caller decides what counts as the same; got and want serve only for the message.
  void Check(bool same, const std::string &operands, const Outcome &got, const Outcome &want) {
    ++cases_;
    if (same)
      return;
    if (++failures_ <= kShownFailures)
      ADD_FAILURE() << name_ << "(" << operands << "): " << Text(got) << ", expected "
                    << Text(want);
  }
  // Fails once more with the totals, which tell a rare edge case from a broken operation when only
  // the first failures were printed.
  ~Tally() {
    EXPECT_EQ(failures_, 0) << name_ << ": " << failures_ << " of " << cases_ << " differ";
  }

private:
  std::string name_;
  long cases_ = 0, failures_ = 0;
};

using Binary = Float80 (*)(Float80, Float80);
using Unary = Float80 (*)(Float80);

// Special cases, each with its result by the rules of IEEE 754 and the processor's manual.
struct BinaryCase {
  const char *Name;
  Binary Function;
  Float80 A, B;
  Outcome Expected;
};

// Two rows worked out. Half an ulp of kMax is 2^16319, biased 0x7FFE - 64; the tie goes to the
// even neighbour, and as kMax's significand is odd that is 2^16384, an overflow. 2^-16382 * (1 -
// 2^-64) is 2^63 - 1/2 steps of 2^-16445; of 2^63 - 1 and 2^63 the latter is even, the smallest
// normal number. Of two quiet NaNs the larger significand wins, and between equal ones the
// positive.
const BinaryCase kBinaryCases[] = {
    {"inf + -inf", Soft80Add, kInfinity, kNegativeInfinity, kInvalid},
    {"inf - inf", Soft80Sub, kInfinity, kInfinity, kInvalid},
    {"-inf + 1", Soft80Add, kNegativeInfinity, kOne, Value(kNegativeInfinity)},
    {"0 + -0", Soft80Add, kZero, kNegativeZero, Value(kZero)},
    {"-0 + -0", Soft80Add, kNegativeZero, kNegativeZero, Value(kNegativeZero)},
    {"-0 - 0", Soft80Sub, kNegativeZero, kZero, Value(kNegativeZero)},
    {"1 - 1", Soft80Sub, kOne, kOne, Value(kZero)},
    {"max + max", Soft80Add, kMax, kMax, kOverflow},
    {"max + half its ulp (tie to even, up)",
     Soft80Add,
     kMax,
     {kIntegerBit, 0x7FFE - 64},
     kOverflow},
    {"max + a quarter ulp", Soft80Add, kMax, {kIntegerBit, 0x7FFE - 65}, Value(kMax)},
    {"1 + 2^-64 (tie, to even)", Soft80Add, kOne, {kIntegerBit, 0x3FFF - 64}, Value(kOne)},
    {"1 + 3 2^-64 (tie, to even)",
     Soft80Add,
     kOne,
     {0xC000000000000000, 0x3FFF - 63},
     Value({kIntegerBit + 2, 0x3FFF})},
    {"1 + 3 2^-65",
     Soft80Add,
     kOne,
     {0xC000000000000000, 0x3FFF - 64},
     Value({kIntegerBit + 1, 0x3FFF})},
    {"max * 2", Soft80Mul, kMax, kTwo, kOverflow},
    {"0 * inf", Soft80Mul, kZero, kInfinity, kInvalid},
    {"-0 * 3", Soft80Mul, kNegativeZero, kThree, Value(kNegativeZero)},
    {"min subnormal / 2 (tie, to 0)", Soft80Div, kMinSubnormal, kTwo, Value(kZero)},
    {"3 min subnormal / 2 (tie, to even)", Soft80Div, {3, 0}, kTwo, Value({2, 0})},
    {"min subnormal * 0.75",
     Soft80Mul,
     kMinSubnormal,
     {0xC000000000000000, 0x3FFE},
     Value(kMinSubnormal)},
    {"2^-16382 * (1 - 2^-64): subnormal, rounds up to normal",
     Soft80Mul,
     {kIntegerBit, 1},
     {0xFFFFFFFFFFFFFFFF, 0x3FFE},
     Value({kIntegerBit, 1})},
    {"0 / 0", Soft80Div, kZero, kNegativeZero, kInvalid},
    {"inf / inf", Soft80Div, kInfinity, kNegativeInfinity, kInvalid},
    {"1 / 0", Soft80Div, kOne, kZero, kZeroDivide},
    {"-1 / -0", Soft80Div, kNegativeOne, kNegativeZero, kZeroDivide},
    {"inf / 0", Soft80Div, kInfinity, kZero, Value(kInfinity)},
    {"-1 / inf", Soft80Div, kNegativeOne, kInfinity, Value(kNegativeZero)},
    {"1 / 3", Soft80Div, kOne, kThree, Value({0xAAAAAAAAAAAAAAAB, 0x3FFD})},
    {"max / 2^-1", Soft80Div, kMax, {kIntegerBit, 0x3FFE}, kOverflow},
    {"remainder(inf, 1)", Soft80Remainder, kInfinity, kOne, kInvalid},
    {"remainder(1, 0)", Soft80Remainder, kOne, kZero, kInvalid},
    {"remainder(0, 0)", Soft80Remainder, kZero, kZero, kInvalid},
    {"remainder(1, inf)", Soft80Remainder, kOne, kInfinity, Value(kOne)},
    {"remainder(-0, 3)", Soft80Remainder, kNegativeZero, kThree, Value(kNegativeZero)},
    {"remainder(5, 2) (2.5: n = 2)",
     Soft80Remainder,
     {0xA000000000000000, 0x4001},
     kTwo,
     Value(kOne)},
    {"remainder(7, 2) (3.5: n = 4)",
     Soft80Remainder,
     {0xE000000000000000, 0x4001},
     kTwo,
     Value(kNegativeOne)},
    {"remainder(-4, 2)", Soft80Remainder, {kIntegerBit, 0xC001}, kTwo, Value(kNegativeZero)},
    {"remainder(3, 2) (1.5: n = 2)", Soft80Remainder, kThree, kTwo, Value(kNegativeOne)},
    {"fmod(7, 2)", Soft80Fmod, {0xE000000000000000, 0x4001}, kTwo, Value(kOne)},
    {"fmod(-7, 2)", Soft80Fmod, {0xE000000000000000, 0xC001}, kTwo, Value(kNegativeOne)},
    {"fmod(1, 0)", Soft80Fmod, kOne, kZero, kInvalid},
    {"qnan + -qnan of a larger significand",
     Soft80Add,
     {0xC000000000000001, 0x7FFF},
     {0xC000000000000002, 0xFFFF},
     Value({0xC000000000000002, 0xFFFF})},
    {"-qnan * qnan of the same significand",
     Soft80Mul,
     {0xC000000000000001, 0xFFFF},
     {0xC000000000000001, 0x7FFF},
     Value({0xC000000000000001, 0x7FFF})},
    {"1 - qnan keeps its sign", Soft80Sub, kOne, kQuietNan, Value(kQuietNan)},
    {"qnan / 0", Soft80Div, kQuietNan, kZero, Value(kQuietNan)},
    {"inf - qnan", Soft80Sub, kInfinity, kQuietNan, Value(kQuietNan)},
    {"snan + 1", Soft80Add, kSignallingNan, kOne, kInvalid},
    {"qnan + snan", Soft80Add, kQuietNan, kSignallingNan, kInvalid},
    {"unnormal * 1", Soft80Mul, kUnnormal, kOne, kInvalid},
    {"pseudo-denormal + 0: exponent 1",
     Soft80Add,
     {0x8000000000000001, 0},
     kZero,
     Value({0x8000000000000001, 1})},
};

// EXPECT rather than ASSERT, so that one wrong row does not hide those after it.
TEST(Soft80, BinarySpecialCases) {
  for (const BinaryCase &c : kBinaryCases) {
    const Outcome got = Attempt([&] { return c.Function(c.A, c.B); });
    EXPECT_TRUE(Same(got, c.Expected))
        << c.Name << ": " << Text(got) << ", expected " << Text(c.Expected);
  }
}

struct UnaryCase {
  const char *Name;
  Unary Function;
  Float80 X;
  Outcome Expected;
};

// sin(pi64) with the processor's pi: pi64 - 2 P = 4 * 2^-66, so sin = -2^-64, not the true
// -5.0165e-20; cos(pi64 / 2) likewise -2^-65.
const UnaryCase kUnaryCases[] = {
    {"sqrt(-0)", Soft80Sqrt, kNegativeZero, Value(kNegativeZero)},
    {"sqrt(-1)", Soft80Sqrt, kNegativeOne, kInvalid},
    {"sqrt(-min subnormal)", Soft80Sqrt, {1, 0x8000}, kInvalid},
    {"sqrt(-inf)", Soft80Sqrt, kNegativeInfinity, kInvalid},
    {"sqrt(inf)", Soft80Sqrt, kInfinity, Value(kInfinity)},
    {"sqrt(-qnan)", Soft80Sqrt, {0xC000000000000000, 0xFFFF}, Value({0xC000000000000000, 0xFFFF})},
    {"sqrt(snan)", Soft80Sqrt, kSignallingNan, kInvalid},
    {"sqrt(2)", Soft80Sqrt, kTwo, Value({0xB504F333F9DE6484, 0x3FFF})},
    {"sqrt(min subnormal) = 2^-8222.5", Soft80Sqrt, kMinSubnormal,
     Value({0xB504F333F9DE6484, 0x3FFF - 8223})},
    {"sin(inf)", Soft80Sin, kInfinity, kInvalid},
    {"cos(-inf)", Soft80Cos, kNegativeInfinity, kInvalid},
    {"sin(snan)", Soft80Sin, kSignallingNan, kInvalid},
    {"sin(qnan)", Soft80Sin, kQuietNan, Value(kQuietNan)},
    {"sin(-0)", Soft80Sin, kNegativeZero, Value(kNegativeZero)},
    {"cos(-0)", Soft80Cos, kNegativeZero, Value(kOne)},
    {"sin(2^63): not reduced, 0", Soft80Sin, {kIntegerBit, 0x3FFF + 63}, Value(kZero)},
    {"cos(-2^63): not reduced, 0", Soft80Cos, {kIntegerBit, 0xBFFF + 63}, Value(kZero)},
    {"sin(min subnormal)", Soft80Sin, {1, 0x8000}, Value({1, 0x8000})},
    {"sin(pi64)", Soft80Sin, kPi64, Value({kIntegerBit, 0xBFFF - 64})},
    {"cos(pi64 / 2)", Soft80Cos, kHalfPi64, Value({kIntegerBit, 0xBFFF - 65})},
    {"cos(pi64)", Soft80Cos, kPi64, Value(kNegativeOne)},
    {"atan(inf)", Soft80Atan, kInfinity, Value(kHalfPi64)},
    {"atan(-inf)", Soft80Atan, kNegativeInfinity, Value({0xC90FDAA22168C235, 0xBFFF})},
    {"atan(1)", Soft80Atan, kOne, Value({0xC90FDAA22168C235, 0x3FFE})},
    {"atan(-0)", Soft80Atan, kNegativeZero, Value(kNegativeZero)},
    {"atan(qnan)", Soft80Atan, kQuietNan, Value(kQuietNan)},
    {"atan(snan)", Soft80Atan, kSignallingNan, kInvalid},
    {"atan(max)", Soft80Atan, kMax, Value(kHalfPi64)},
    // P - 2^-65 is half-way between two results; atan(2^-65) < 2^-65 puts P - it above.
    {"atan(2^65)", Soft80Atan, {kIntegerBit, 0x3FFF + 65}, Value(kHalfPi64)},
    {"atan(-2^65)", Soft80Atan, {kIntegerBit, 0xBFFF + 65}, Value({kHalfPi64.Significand, 0xBFFF})},
    {"atan(min subnormal)", Soft80Atan, kMinSubnormal, Value(kMinSubnormal)},
};

TEST(Soft80, UnarySpecialCases) {
  for (const UnaryCase &c : kUnaryCases) {
    const Outcome got = Attempt([&] { return c.Function(c.X); });
    EXPECT_TRUE(Same(got, c.Expected))
        << c.Name << ": " << Text(got) << ", expected " << Text(c.Expected);
  }
}

// Goes through memcpy because reading an integer through a double pointer would break the aliasing
// rules.
double DoubleOf(std::uint64_t bits) {
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

// Comparing these bits instead of the doubles tells -0 from 0 and lets NaN payloads be checked.
std::uint64_t BitsOf(double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  return bits;
}

TEST(Soft80, Conversions) {
  struct ToDoubleCase {
    const char *Name;
    Float80 X;
    bool Overflows;
    // The expected double's bits, left at 0 and not reached when the row expects an overflow.
    std::uint64_t Bits;
  };
  // An extended significand has 11 bits more than a double's. The last place of DBL_MAX is
  // therefore 0x800, half of it 0x400 (the row ending in FC00) and a quarter 0x200 (FA00). A NaN's
  // payload loses the same 11 bits: 0xFFF becomes 1.
  const ToDoubleCase toDouble[] = {
      {"DBL_MAX + half its ulp (tie, to even: up)", {0xFFFFFFFFFFFFFC00, 0x43FE}, true, 0},
      {"DBL_MAX + a quarter ulp", {0xFFFFFFFFFFFFFA00, 0x43FE}, false, 0x7FEFFFFFFFFFFFFF},
      {"2^1024", {kIntegerBit, 0x43FF}, true, 0},
      {"2^-1075 (tie, to 0)", {kIntegerBit, 0x3FFF - 1075}, false, 0},
      {"-1.5 2^-1075", {0xC000000000000000, 0xBFFF - 1075}, false, 0x8000000000000001},
      {"2^-1022 (1 - 2^-64): rounds up to normal",
       {0xFFFFFFFFFFFFFFFF, 0x3FFF - 1023},
       false,
       0x0010000000000000},
      {"min subnormal extended", kMinSubnormal, false, 0},
      {"-inf", kNegativeInfinity, false, 0xFFF0000000000000},
      {"qnan's fraction truncated", {0xC000000000000FFF, 0xFFFF}, false, 0xFFF8000000000001},
      {"1 + 2^-53 (tie, to even)", {0x8000000000000400, 0x3FFF}, false, 0x3FF0000000000000},
      {"1 + 3 2^-53 (tie, to even)", {0x8000000000000C00, 0x3FFF}, false, 0x3FF0000000000002},
  };
  // clang-format on
  for (const ToDoubleCase &c : toDouble) {
    // A row passes in one of two ways: the conversion returns and the bits agree, or it throws an
    // overflow that the row expects. An expected overflow that does not come is caught by the
    // first check after the call.
    try {
      const double d = Soft80ToDouble(c.X);
      EXPECT_FALSE(c.Overflows) << c.Name;
      EXPECT_EQ(BitsOf(d), c.Bits) << c.Name;
    } catch (const Trap &trap) {
      EXPECT_TRUE(c.Overflows && trap.Kind == Soft80FaultKind::Overflow) << c.Name;
    }
  }
  // The conversion's result is dropped; kZero only gives the lambda the type Attempt needs. Had no
  // fault come, the outcome would be a value and differ from kInvalid.
  EXPECT_TRUE(Same(Attempt([] {
                     Soft80ToDouble(kSignallingNan);
                     return kZero;
                   }),
                   kInvalid));

  struct FromDoubleCase {
    const char *Name;
    std::uint64_t Bits;
    Outcome Expected;
  };
  // Widening shifts the fraction left by 11 bits, so payload 1 becomes 0x800. Subnormal doubles
  // become normal numbers, since the extended range reaches far lower.
  const FromDoubleCase fromDouble[] = {
      {"signalling NaN", 0x7FF0000000000001, kInvalid},
      {"quiet NaN keeps its payload", 0xFFF8000000000001, Value({0xC000000000000800, 0xFFFF})},
      {"min subnormal double, normalized", 1, Value({kIntegerBit, 0x3FFF - 1074})},
      {"-0", 0x8000000000000000, Value(kNegativeZero)},
      {"DBL_MAX", 0x7FEFFFFFFFFFFFFF, Value({0xFFFFFFFFFFFFF800, 0x43FE})},
      {"-inf", 0xFFF0000000000000, Value(kNegativeInfinity)},
  };
  // clang-format on
  for (const FromDoubleCase &c : fromDouble) {
    const Outcome got = Attempt([&] { return Soft80FromDouble(DoubleOf(c.Bits)); });
    EXPECT_TRUE(Same(got, c.Expected)) << c.Name << ": " << Text(got);
  }

  // -2^63 needs only one significant bit, at biased exponent 0x3FFF + 63 = 0x403E, with the sign
  // 0xC03E.
  EXPECT_TRUE(Identical(Soft80FromInt64(INT64_MIN), {kIntegerBit, 0xC03E}));
  EXPECT_TRUE(Identical(Soft80FromInt64(-3), {0xC000000000000000, 0xC000}));
  EXPECT_TRUE(Identical(Soft80FromInt64(0), kZero));
  EXPECT_EQ(Soft80ToInt64({kIntegerBit, 0xC03E}), INT64_MIN);
  // (2^64 - 2) * 2^-1 = 2^63 - 1, the largest integer that still fits.
  EXPECT_EQ(Soft80ToInt64({0xFFFFFFFFFFFFFFFE, 0x403D}), INT64_MAX);
  EXPECT_EQ(Soft80ToInt64({0xE000000000000000, 0xBFFF}), -1);  // -1.75 truncated
  EXPECT_EQ(Soft80ToInt64(kMinSubnormal), 0);
  // The first two are the nearest misses on either side: 2^63 is one above INT64_MAX, and -(2^63 +
  // 1) one below INT64_MIN. NaN and infinity have no integer at all.
  for (Float80 x :
       {Float80{kIntegerBit, 0x403E}, Float80{0x8000000000000001, 0xC03E}, kQuietNan, kInfinity}) {
    EXPECT_TRUE(Same(Attempt([&] {
                       Soft80ToInt64(x);
                       return kZero;
                     }),
                     kInvalid))
        << Text(x);
  }
}

TEST(Soft80, QuietComparisons) {
  // Exponent fields 0 and 1 weigh the same, so these two encodings are one value and must compare
  // equal although their bits differ.
  const Float80 pseudoDenormal = {0x8000000000000001, 0}, twin = {0x8000000000000001, 1};
  EXPECT_FALSE(Soft80Less(kQuietNan, kOne));
  EXPECT_FALSE(Soft80GreaterEqual(kOne, kQuietNan));
  EXPECT_FALSE(Soft80Equal(kQuietNan, kQuietNan));
  EXPECT_TRUE(Soft80Unordered(kOne, kQuietNan));
  EXPECT_TRUE(Soft80Equal(kZero, kNegativeZero));
  EXPECT_FALSE(Soft80Less(kNegativeZero, kZero));
  EXPECT_TRUE(Soft80LessEqual(kNegativeZero, kZero));
  EXPECT_TRUE(Soft80Less(kMinSubnormal, {kIntegerBit, 1}));
  EXPECT_TRUE(Soft80Less(kNegativeInfinity, {kMax.Significand, 0xFFFE}));
  EXPECT_TRUE(Soft80Greater(kNegativeOne, {kIntegerBit, 0xC000}));
  EXPECT_TRUE(Soft80Equal(pseudoDenormal, twin));
  // Quiet refers to quiet NaNs only; a signalling one still faults in a comparison.
  EXPECT_TRUE(Same(Attempt([] {
                     Soft80Less(kOne, kSignallingNan);
                     return kZero;
                   }),
                   kInvalid));
  EXPECT_TRUE(Soft80IsNan(kQuietNan) && Soft80IsNan(kSignallingNan) && !Soft80IsNan(kInfinity));
  EXPECT_TRUE(Soft80IsInf(kNegativeInfinity) && !Soft80IsInf(kMax));
  // Negation only flips the sign bit, even of a signalling NaN. No Attempt surrounds the call, so
  // a fault here would escape as an exception and fail the test.
  EXPECT_TRUE(Identical(Soft80Negate(kSignallingNan), {kSignallingNan.Significand, 0xFFFF}));
  EXPECT_TRUE(Identical(Soft80Fabs(kNegativeZero), kZero));
}

// Against MPFR: every result and every fault identical.

struct BinaryOperation {
  // Also the end of the test's name, which GoogleTest limits to letters, digits and underscores
  // and wants unique within the suite, and part of the seed, so a new name means new operands.
  const char *Name;
  Binary Soft;
  Reference (*Mpfr)(Float80, Float80);
};

class AgainstMpfr : public ::testing::TestWithParam<BinaryOperation> {};

TEST_P(AgainstMpfr, Identical) {
  const BinaryOperation &op = GetParam();
  // The name's hash gives each operation its own sequence of operands.
  Operands operands(0x5eed0000 + std::hash<std::string>()(op.Name));
  Tally tally(op.Name);
  for (int i = 0; i < kBasicCases; ++i) {
    // a has to be drawn first, since Partner aims b at it. Neither generator gives a NaN, on which
    // the reference would abort.
    const Float80 a = operands.Number(), b = operands.Partner(a);
    const Outcome got = Attempt([&] { return op.Soft(a, b); });
    const Outcome want = FromReference(op.Mpfr(a, b));
    tally.Check(Same(got, want), Text(a) + ", " + Text(b), got, want);
  }
}

const BinaryOperation kBinaryOperations[] = {
    {"Add", Soft80Add, MpfrAdd},
    {"Sub", Soft80Sub, MpfrSub},
    {"Mul", Soft80Mul, MpfrMul},
    {"Div", Soft80Div, MpfrDiv},
    {"Remainder", Soft80Remainder, MpfrRemainder},
    {"Fmod", Soft80Fmod, MpfrFmod},
};

INSTANTIATE_TEST_SUITE_P(Soft80, AgainstMpfr, ::testing::ValuesIn(kBinaryOperations),
                         [](const auto &info) { return std::string(info.param.Name); });

TEST(Soft80AgainstMpfr, Sqrt) {
  Operands operands(0x5eed0001);
  Tally tally("Sqrt");
  for (int i = 0; i < kBasicCases; ++i) {
    Float80 x = operands.Number();
    // A negative nonzero operand only faults, so seven in eight are made positive and reach the
    // actual root.
    if (i % 8 != 0)
      x = Soft80Fabs(x);
    const Outcome got = Attempt([&] { return Soft80Sqrt(x); });
    const Outcome want = FromReference(MpfrSqrt(x));
    tally.Check(Same(got, want), Text(x), got, want);
  }
}

TEST(Soft80AgainstMpfr, ToDouble) {
  Operands operands(0x5eed0002);
  Tally tally("ToDouble");
  for (int i = 0; i < kBasicCases; ++i) {
    // Most near the double's range, its ends and its subnormals.
    Float80 x = operands.Number();
    // Three in four operands with a nonzero exponent field move to binades -1140 to 1139, around
    // the double's limits: results round to 0 below 2^-1075 and overflow from 2^1024 on.
    // Infinities are moved as well and become finite; the remaining quarter keeps some.
    if (i % 4 != 0 && (x.SignExponent & 0x7FFF) != 0)
      x = operands.Make(0x3FFF - 1140 + operands.Below(2 * 1140), x.Significand, operands.Sign());
    Outcome got, want;
    const DoubleReference r = MpfrToDouble(x);
    // The double's bits travel as a significand with exponent 0, so Same and Tally serve here
    // unchanged and compare the double bit for bit. Text then prints them after 0000 and a colon.
    want = r.Faults ? Fault(r.Kind) : Value({BitsOf(r.Value), 0});
    try {
      got = Value({BitsOf(Soft80ToDouble(x)), 0});
    } catch (const Trap &trap) {
      got = Fault(trap.Kind);
    }
    tally.Check(Same(got, want), Text(x), got, want);
  }
}

// sin, cos, sincos and atan over ranges of the argument, and near multiples of the
// processor's pi/2, where the reduced argument is tiny.

struct Range {
  const char *Name;
  // Lo must be at least -16382, the lowest normal binade, for InBinades to keep to the range. A
  // smaller Lo marks the subnormal row, for which TrigArgument does not use Hi.
  int Lo, Hi;  // |x| in [2^Lo, 2^Hi)
};

const Range kTrigRanges[] = {
    {"[2^-70, 2^-20)", -70, -20}, {"[2^-20, 1)", -20, 0},   {"[1, 16)", 0, 4},
    {"[16, 2^20)", 4, 20},        {"[2^20, 2^63)", 20, 63}, {"subnormal", -16446, -16445},
};

// The last index, kRangeCount - 1, has no row in the table and stands for the multiples of pi/2;
// TrigArgument and RangeName both test for it before they index the table.
constexpr int kRangeCount = static_cast<int>(std::size(kTrigRanges)) + 1;  // and near k P

// The Float80 nearest k P, moved by a few ulps: k < 2^40, so k * C fits 128 bits.
Float80 NearMultipleOfHalfPi(Operands &operands) {
  __extension__ typedef unsigned __int128 U128;
  const U128 c = U128(0xC) << 64 | 0x90FDAA22168C234C;
  // The shift varies from 24 to 63, so k has anything from a few bits to 40 and small multiples
  // turn up as often as large ones. Adding 1 keeps k from being 0.
  const std::uint64_t k = 1 + (operands.Bits() >> (24 + operands.Below(40)));
  U128 product = c * k;
  int exponent = -67;
  // Brings the product down to 64 bits. For k = 1 the 68-bit constant is shifted 4 times, the
  // exponent rises from -67 to -63, and m is 0xC90FDAA22168C234, one unit below kHalfPi64.
  while ((product >> 64) != 0) {
    product >>= 1;  // truncated: a few ulps away from the nearest, as wanted
    ++exponent;
  }
  std::uint64_t m = static_cast<std::uint64_t>(product);
  while ((m & kIntegerBit) == 0) {
    m <<= 1;
    --exponent;
  }
  // Moves by -3 to 3 units in the last place. At the ends of a binade that can wrap or drop the
  // integer bit, which would be an unnormal number; then the unmoved m stays.
  const std::uint64_t moved = m + static_cast<std::uint64_t>(operands.Below(7)) - 3;
  if ((moved & kIntegerBit) != 0)
    m = moved;
  // The format's exponent belongs to the leading bit, 63 places above the lowest, hence the 63 on
  // top of the bias. For k = 1 that makes -63 + 63 + 0x3FFF, the exponent of pi/2.
  return {m, static_cast<std::uint16_t>((operands.Sign() ? 0x8000 : 0) | (exponent + 63 + 0x3FFF))};
}

Float80 TrigArgument(Operands &operands, int range) {
  if (range == kRangeCount - 1)
    return NearMultipleOfHalfPi(operands);
  const Range &r = kTrigRanges[range];
  // 63 random bits under exponent field 0: the shift keeps the integer bit clear, so no
  // pseudo-denormal arises.
  if (r.Lo < -16382)
    return {operands.Bits() >> 1, static_cast<std::uint16_t>(operands.Sign() ? 0x8000 : 0)};
  return operands.InBinades(r.Lo, r.Hi);
}

std::string RangeName(int range) {
  return range == kRangeCount - 1 ? "near k pi/2" : kTrigRanges[range].Name;
}

TEST(Soft80AgainstMpfr, SinCos) {
  Operands operands(0x5eed0003);
  for (int range = 0; range < kRangeCount; ++range) {
    // Declared inside the loop so that each range reports its own totals when its turn ends.
    Tally sine("Sin " + RangeName(range)), cosine("Cos " + RangeName(range)),
        both("SinCos " + RangeName(range));
    for (int i = 0; i < kTrigCases / kRangeCount; ++i) {
      const Float80 x = TrigArgument(operands, range);
      const Outcome s = Attempt([&] { return Soft80Sin(x); }),
                    c = Attempt([&] { return Soft80Cos(x); });
      const Outcome wantS = FromReference(MpfrSin(x)), wantC = FromReference(MpfrCos(x));
      sine.Check(Same(s, wantS), Text(x), s, wantS);
      cosine.Check(Same(c, wantC), Text(x), c, wantC);
      Float80 bothS, bothC;
      // Called without Attempt because these arguments are all finite, where sine and cosine have
      // no fault to raise. The combined function must give exactly what the two single ones gave.
      Soft80SinCos(x, bothS, bothC);
      // Both halves are compared, but the message shows the sine pair, whichever half differs.
      both.Check(Identical(bothS, s.Value) && Identical(bothC, c.Value), Text(x), Value(bothS), s);
    }
  }
}

TEST(Soft80AgainstMpfr, Atan) {
  Operands operands(0x5eed0004);
  Tally tally("Atan");
  // The reference changes its formula above |x| = 1, so two ranges meet there. The last range
  // spreads over nearly all normal binades. The names stay empty because a single tally covers all
  // five.
  const Range ranges[] = {{"", -80, -5}, {"", -5, 0}, {"", 0, 5}, {"", 5, 80}, {"", -16382, 16383}};
  for (int i = 0; i < kTrigCases; ++i) {
    const Range &r = ranges[i % std::size(ranges)];
    Float80 x = operands.InBinades(r.Lo, r.Hi);
    // Brings in zeros, infinities and subnormals. 16 and the 5 ranges have no common factor, so
    // the replacements fall on every range in turn.
    if (i % 16 == 0)
      x = operands.Number();
    const Outcome got = Attempt([&] { return Soft80Atan(x); });
    const Outcome want = FromReference(MpfrAtan(x));
    tally.Check(Same(got, want), Text(x), got, want);
  }
}

#if defined(__x86_64__)

// Against the processor, its faults masked and read from the status word: the same
// operands under kX87ControlWord would fault where these flags show.
constexpr std::uint16_t kInvalidFlag = 0x01, kZeroDivideFlag = 0x04, kOverflowFlag = 0x08;
// C2 says that a partial remainder is not finished or that a trigonometric argument was out of
// range. After a comparison C0 alone means less, C3 alone equal, none greater, and all three
// unordered.
constexpr std::uint16_t kConditionC0 = 0x100, kConditionC2 = 0x400, kConditionC3 = 0x4000;
// Masks all exceptions, with 64-bit precision and rounding to nearest. A fault then only sets its
// flag in the status word and the program goes on.
constexpr std::uint16_t kMaskedControlWord = 0x037F;

// Copies the fields one by one, as a long double occupies 16 bytes of which 10 count. Moving
// 80-bit values does not convert them, so signalling NaNs and unsupported encodings reach the
// instruction under test unaltered.
long double LongDoubleOf(Float80 x) {
  long double y = 0;
  std::memcpy(&y, &x.Significand, 8);
  std::memcpy(reinterpret_cast<char *>(&y) + 8, &x.SignExponent, 2);
  return y;
}

Float80 Float80Of(long double y) {
  Float80 x;
  std::memcpy(&x.Significand, &y, 8);
  std::memcpy(&x.SignExponent, reinterpret_cast<const char *>(&y) + 8, 2);
  return x;
}

// The flags are sticky, so the caller must clear them with fnclex before its instruction.
// Underflow, inexact and denormal-operand flags are ignored: those cases give a value. y counts
// only when none of the three faults shows.
Outcome FromStatus(std::uint16_t status, long double y) {
  if (status & kInvalidFlag)
    return kInvalid;
  if (status & kZeroDivideFlag)
    return kZeroDivide;
  if (status & kOverflowFlag)
    return kOverflow;
  return Value(Float80Of(y));
}

// Clearing the flags, operating and reading the status sit in one asm statement, so the compiler
// cannot place another x87 instruction between them. a is in st(0), which receives the result, and
// b in st(1), which stays on the stack; subtraction and division are thus a - b and a / b.
#define X87_BINARY(name, instruction)                                    \
  Outcome name(Float80 a, Float80 b) {                                   \
    long double x = LongDoubleOf(a), y = LongDoubleOf(b);                \
    std::uint16_t status;                                                \
    asm volatile("fnclex\n\t" instruction " %%st(1), %%st\n\tfnstsw %w1" \
                 : "+t"(x), "=a"(status)                                 \
                 : "u"(y));                                              \
    return FromStatus(status, x);                                        \
  }
X87_BINARY(X87Add, "fadd")
X87_BINARY(X87Sub, "fsub")
X87_BINARY(X87Mul, "fmul")
X87_BINARY(X87Div, "fdiv")
#undef X87_BINARY

#define X87_PARTIAL_REMAINDER(name, instruction)                                   \
  Outcome name(Float80 a, Float80 b) {                                             \
    long double x = LongDoubleOf(a), y = LongDoubleOf(b);                          \
    std::uint16_t status, flags = 0;                                               \
    asm volatile("fnclex");                                                        \
    do {                                                                           \
      asm volatile(instruction "\n\tfnstsw %w1" : "+t"(x), "=a"(status) : "u"(y)); \
      flags |= status;                                                             \
    } while ((status & kConditionC2) != 0 && (status & kInvalidFlag) == 0);        \
    return FromStatus(flags, x);                                                   \
  }
X87_PARTIAL_REMAINDER(X87RemainderOf, "fprem1")
X87_PARTIAL_REMAINDER(X87FmodOf, "fprem")
#undef X87_PARTIAL_REMAINDER

Outcome X87SqrtOf(Float80 a) {
  long double x = LongDoubleOf(a);
  std::uint16_t status;
  asm volatile("fnclex\n\tfsqrt\n\tfnstsw %w1" : "+t"(x), "=a"(status));
  return FromStatus(status, x);
}

// The program's wrappers: 0 where C2 says the argument was not reduced.
Outcome X87Trig(Float80 a, bool cosine) {
  long double x = LongDoubleOf(a);
  std::uint16_t status;
  if (cosine)
    asm volatile("fnclex\n\tfcos\n\tfnstsw %w1" : "+t"(x), "=a"(status));
  else
    asm volatile("fnclex\n\tfsin\n\tfnstsw %w1" : "+t"(x), "=a"(status));
  // Out of range the instruction leaves its argument in st(0), which must not pass for a result.
  // With the invalid flag set, FromStatus reports the fault and x does not matter.
  if ((status & kConditionC2) != 0 && (status & kInvalidFlag) == 0)
    x = 0.0L;
  return FromStatus(status, x);
}

// Finite |x| < 2^63 only: out of its range fsincos leaves the stack as it was.
void X87SinCosOf(Float80 a, Float80 &sine, Float80 &cosine) {
  long double s, c;
  // fsincos replaces its argument by the sine and pushes the cosine on top, hence the cosine from
  // st(0) and the sine from st(1).
  asm volatile("fsincos" : "=t"(c), "=u"(s) : "0"(LongDoubleOf(a)));
  sine = Float80Of(s);
  cosine = Float80Of(c);
}

Outcome X87AtanOf(Float80 a) {
  long double r;
  std::uint16_t status;
  // fpatan computes the arctangent of st(1) / st(0) and pops one register. With 1 in st(0) that is
  // atan a, and the st(1) clobber tells the compiler that this operand is gone.
  asm volatile("fnclex\n\tfpatan\n\tfnstsw %w1"
               : "=t"(r), "=a"(status)
               : "0"(1.0L), "u"(LongDoubleOf(a))
               : "st(1)");
  return FromStatus(status, r);
}

// Conversions: a double or an integer result travels in Value's significand.
Outcome X87ToDouble(Float80 a) {
  double d;
  std::uint16_t status;
  // The store itself rounds to 53 bits and raises the overflow, so the status is read after it. It
  // also pops the operand, which the clobber declares.
  asm volatile("fnclex\n\tfstpl %0\n\tfnstsw %w1"
               : "=m"(d), "=a"(status)
               : "t"(LongDoubleOf(a))
               : "st");
  // The 0 is a filler: FromStatus is asked only about the fault, and the value comes from d.
  const Outcome o = FromStatus(status, 0.0L);
  return o.Faults ? o : Value({BitsOf(d), 0});
}

Outcome X87FromDouble(Float80 bits) {
  const double d = DoubleOf(bits.Significand);
  long double y;
  std::uint16_t status;
  // Loading from memory as a double is the conversion under test, and it is what raises the
  // invalid flag for a signalling NaN.
  asm volatile("fnclex\n\tfldl %2\n\tfnstsw %w1" : "=t"(y), "=a"(status) : "m"(d));
  return FromStatus(status, y);
}

// fisttp truncates, as a C++ conversion does.
Outcome X87ToInt64(Float80 a) {
  std::int64_t n;
  std::uint16_t status;
  // An integer out of range, a NaN or an infinity sets the invalid flag; the number stored then is
  // not looked at.
  asm volatile("fnclex\n\tfisttpll %0\n\tfnstsw %w1"
               : "=m"(n), "=a"(status)
               : "t"(LongDoubleOf(a))
               : "st");
  const Outcome o = FromStatus(status, 0.0L);
  return o.Faults ? o : Value({static_cast<std::uint64_t>(n), 0});
}

Outcome X87FromInt64(Float80 bits) {
  const auto n = static_cast<std::int64_t>(bits.Significand);
  long double y;
  // Every 64-bit integer fits the 64-bit significand exactly, so there is no status to read.
  asm volatile("fildll %1" : "=t"(y) : "m"(n));
  return Value(Float80Of(y));
}

// These four give the software conversions the shape of a Unary, with doubles and integers carried
// in the significand as on the processor's side. A fault thrown inside passes through to Attempt.
Float80 SoftToDouble(Float80 a) { return {BitsOf(Soft80ToDouble(a)), 0}; }
Float80 SoftFromDouble(Float80 bits) { return Soft80FromDouble(DoubleOf(bits.Significand)); }
Float80 SoftToInt64(Float80 a) { return {static_cast<std::uint64_t>(Soft80ToInt64(a)), 0}; }
Float80 SoftFromInt64(Float80 bits) {
  return Soft80FromInt64(static_cast<std::int64_t>(bits.Significand));
}

class AgainstX87 : public ::testing::Test {
protected:
  // With unmasked exceptions the first faulting operand would stop the test program by a signal
  // instead of leaving a flag. TearDown sets the same word again, whatever a test left behind.
  void SetUp() override { X87SetControlWord(kMaskedControlWord); }
  void TearDown() override { X87SetControlWord(kMaskedControlWord); }
};

struct X87Binary {
  const char *Name;
  Binary Soft;
  // Returns an Outcome directly because the processor's faults come from flags, while the
  // software's arrive as exceptions.
  Outcome (*Hard)(Float80, Float80);
  int Cases;
};

// Takes the parameter through WithParamInterface because the fixture already derives from Test;
// TestWithParam would bring in a second Test base.
class BinaryAgainstX87 : public AgainstX87, public ::testing::WithParamInterface<X87Binary> {};

TEST_P(BinaryAgainstX87, Identical) {
  const X87Binary &op = GetParam();
  Operands operands(0x5eed0010 + std::hash<std::string>()(op.Name));
  Tally tally(op.Name);
  for (int i = 0; i < op.Cases; ++i) {
    const Float80 a = operands.AnyBits();
    // Three in four second operands are aimed at a; the others bring odd encodings in the second
    // place and pairs of two NaNs.
    const Float80 b = i % 4 == 0 ? operands.AnyBits() : operands.Partner(a);
    const Outcome got = Attempt([&] { return op.Soft(a, b); });
    const Outcome want = op.Hard(a, b);
    tally.Check(Same(got, want), Text(a) + ", " + Text(b), got, want);
  }
}

// The processor's partial remainder takes up to 520 steps for exponents far apart.
const X87Binary kX87Binaries[] = {
    {"Add", Soft80Add, X87Add, kBasicCases},
    {"Sub", Soft80Sub, X87Sub, kBasicCases},
    {"Mul", Soft80Mul, X87Mul, kBasicCases},
    {"Div", Soft80Div, X87Div, kBasicCases},
    {"Remainder", Soft80Remainder, X87RemainderOf, kBasicCases / 4},
    {"Fmod", Soft80Fmod, X87FmodOf, kBasicCases / 4},
};

INSTANTIATE_TEST_SUITE_P(Soft80, BinaryAgainstX87, ::testing::ValuesIn(kX87Binaries),
                         [](const auto &info) { return std::string(info.param.Name); });

// Operands for the conversions: near the double's range or the integers', and every
// bit pattern of a double or an integer.
struct X87Unary {
  const char *Name;
  Unary Soft;
  Outcome (*Hard)(Float80);
  // Equal limits mean that the operand is the raw bit pattern of a double or an integer rather
  // than an extended number.
  int Lo, Hi;  // biased exponents favoured, or none
};

class UnaryAgainstX87 : public AgainstX87, public ::testing::WithParamInterface<X87Unary> {};

TEST_P(UnaryAgainstX87, Identical) {
  const X87Unary &op = GetParam();
  Operands operands(0x5eed0011 + std::hash<std::string>()(op.Name));
  Tally tally(op.Name);
  for (int i = 0; i < kBasicCases; ++i) {
    Float80 x = operands.AnyBits();
    if (op.Lo == op.Hi) {  // the bits of a double or an integer
      // The random shift yields numbers of every length, and the negation turns half of them into
      // negative integers: 3 becomes 0xFFFFFFFFFFFFFFFD, which is -3. Read as doubles, the short
      // ones are subnormals.
      const std::uint64_t bits = operands.Bits() >> operands.Below(64);
      x = {operands.Sign() ? 0 - bits : bits, 0};
    } else if (i % 2 == 0 && (x.SignExponent & 0x7FFF) != 0 && (x.SignExponent & 0x7FFF) != 0x7FFF)
      x = operands.Make(op.Lo + operands.Below(op.Hi - op.Lo), x.Significand, operands.Sign());
    const Outcome got = Attempt([&] { return op.Soft(x); });
    const Outcome want = op.Hard(x);
    tally.Check(Same(got, want), Text(x), got, want);
  }
}

// The limits surround the places where each conversion changes its behaviour. ToInt64 gets binades
// 50 to 65, with fractions to cut off below 2^63 and faults from there on.
const X87Unary kX87Unaries[] = {
    {"Sqrt", Soft80Sqrt, X87SqrtOf, 0x3FFF - 64, 0x3FFF + 64},
    {"ToDouble", SoftToDouble, X87ToDouble, 0x3FFF - 1140, 0x3FFF + 1030},
    {"FromDouble", SoftFromDouble, X87FromDouble, 0, 0},
    {"ToInt64", SoftToInt64, X87ToInt64, 0x3FFF + 50, 0x3FFF + 66},
    {"FromInt64", SoftFromInt64, X87FromInt64, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Soft80, UnaryAgainstX87, ::testing::ValuesIn(kX87Unaries),
                         [](const auto &info) { return std::string(info.param.Name); });

TEST_F(AgainstX87, QuietComparisonsIdentical) {
  Operands operands(0x5eed0012);
  Tally tally("Compare");
  for (int i = 0; i < kBasicCases; ++i) {
    const Float80 a = operands.AnyBits();
    // A third of the pairs are equal, which random operands would hardly ever be; a third are near
    // each other and a third independent.
    const Float80 b = i % 3 == 0 ? a : i % 3 == 1 ? operands.Partner(a) : operands.AnyBits();
    const long double x = LongDoubleOf(a), y = LongDoubleOf(b);
    std::uint16_t status;
    // fucom rather than fcom: it sets the invalid flag for signalling NaNs and unsupported
    // encodings but not for quiet NaNs, as the software's comparisons do.
    asm volatile("fnclex\n\tfucom %%st(1)\n\tfnstsw %w0" : "=a"(status) : "t"(x), "u"(y));
    const std::uint16_t codes = status & (kConditionC0 | kConditionC2 | kConditionC3);
    // Less, equal, greater, unordered as four bits of an outcome.
    const Outcome want = (status & kInvalidFlag) != 0 ? kInvalid
                                                      : Value({codes == kConditionC0   ? 1u
                                                               : codes == kConditionC3 ? 2u
                                                               : codes == 0            ? 4u
                                                                                       : 8u,
                                                               0});
    const Outcome got = Attempt([&] {
      // Each relation sets its own bit, so two true at once, or none, give a number that the
      // processor's side cannot produce. Bit 16 appears when LessEqual or GreaterEqual contradicts
      // the other three. Where an operand is invalid, the first comparison already throws.
      const bool less = Soft80Less(a, b), equal = Soft80Equal(a, b), greater = Soft80Greater(a, b),
                 unordered = Soft80Unordered(a, b);
      const bool consistent = Soft80LessEqual(a, b) == (less || equal) &&
                              Soft80GreaterEqual(a, b) == (greater || equal);
      return Float80{(less ? 1u : 0u) | (equal ? 2u : 0u) | (greater ? 4u : 0u) |
                         (unordered ? 8u : 0u) | (consistent ? 0u : 16u),
                     0};
    });
    tally.Check(Same(got, want), Text(a) + ", " + Text(b), got, want);
  }
}

// The faults of the transcendental instructions identical, their values mostly, never
// more than 1 ulp apart; the share identical is printed.
class Agreement {
public:
  // minimum is the least share of identical results, in percent, that still passes.
  explicit Agreement(std::string name, double minimum)
      : name_(std::move(name)), minimum_(minimum) {}
  void Check(Float80 x, const Outcome &soft, const Outcome &hard) {
    ++cases_;
    if (Same(soft, hard)) {
      ++identical_;
      return;
    }
    // A fault on one side only, or of another kind, counts as far, whatever the values. Results
    // that are near but not identical pass here and only lower the share.
    const bool near = !soft.Faults && !hard.Faults && UlpsApart(soft.Value, hard.Value) <= 1;
    if (!near && ++far_ <= kShownFailures)
      ADD_FAILURE() << name_ << "(" << Text(x) << "): " << Text(soft) << ", processor "
                    << Text(hard);
  }
  ~Agreement() {
    // Needs at least one case: 0 / 0 would be a NaN, and the comparison with the minimum would
    // fail.
    const double share = 100.0 * static_cast<double>(identical_) / static_cast<double>(cases_);
    std::printf("%-28s %8ld cases, %6.2f %% identical\n", name_.c_str(), cases_, share);
    EXPECT_EQ(far_, 0) << name_;
    EXPECT_GE(share, minimum_) << name_;
  }

private:
  std::string name_;
  double minimum_;
  long cases_ = 0, identical_ = 0, far_ = 0;
};

TEST_F(AgainstX87, SinCosWithinOneUlp) {
  Operands operands(0x5eed0013);
  for (int range = 0; range < kRangeCount; ++range) {
    Agreement sine("fsin " + RangeName(range), 98.0), cosine("fcos " + RangeName(range), 98.0),
        both("fsincos " + RangeName(range), 98.0);
    for (int i = 0; i < 4 * kTrigCases / kRangeCount; ++i) {
      const Float80 x = i % 64 == 0 ? operands.AnyBits() : TrigArgument(operands, range);
      const Outcome s = Attempt([&] { return Soft80Sin(x); }),
                    c = Attempt([&] { return Soft80Cos(x); });
      sine.Check(x, s, X87Trig(x, false));
      cosine.Check(x, c, X87Trig(x, true));
      // Keeps to the arguments that fsincos accepts. The first condition drops infinities,
      // signalling NaNs and unsupported encodings; the exponent limit drops |x| >= 2^63 and quiet
      // NaNs.
      if (!s.Faults && (x.SignExponent & 0x7FFF) < 0x3FFF + 63) {
        Float80 hardS, hardC, softS, softC;
        X87SinCosOf(x, hardS, hardC);
        Soft80SinCos(x, softS, softC);
        // Sine and cosine enter the same count, so each argument adds two cases.
        both.Check(x, Value(softS), Value(hardS));
        both.Check(x, Value(softC), Value(hardC));
      }
    }
  }
}

// Above 1 Soft80Atan is P - atan(1/q) with the processor's 66-bit pi/2, as fpatan's
// results are far more often than atan q (97.9 % below 2^5, 98.1 % beyond). Measured on
// 10^5 arguments a range: 99.99, 99.40, 99.20 and 100.00 % identical.
TEST_F(AgainstX87, AtanWithinOneUlp) {
  struct AtanRange {
    Range R;
    double Minimum;
  };
  // Each minimum lies slightly under the measured share. In the last range 99.99 % allows 10
  // differing results among 100000, but none among the 5000 of a sanitizer build.
  const AtanRange ranges[] = {{{"fpatan [2^-40, 2^-5)", -40, -5}, 99.9},
                              {{"fpatan [2^-5, 1)", -5, 0}, 99.2},
                              {{"fpatan [1, 2^5)", 0, 5}, 99.0},
                              {{"fpatan [2^5, 2^40)", 5, 40}, 99.99}};
  Operands operands(0x5eed0014);
  for (const auto &[r, minimum] : ranges) {
    Agreement agreement(r.Name, minimum);
    for (int i = 0; i < kTrigCases; ++i) {
      const Float80 x = i % 64 == 0 ? operands.AnyBits() : operands.InBinades(r.Lo, r.Hi);
      agreement.Check(x, Attempt([&] { return Soft80Atan(x); }), X87AtanOf(x));
    }
  }
}

#endif  // __x86_64__

}  // namespace
