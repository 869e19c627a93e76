// The software arithmetic's constant tables: the processor's pi/2, the arctangents of
// sixteenths, and the coefficients of the series of sine, cosine and arctangent.
#pragma once

#include <cstdint>

#include "Arith/soft80/wide.h"

namespace soft80 {

// The processor's own pi/2 (kHalfPi66 below), from which fpatan takes atan q = P - atan(1/q)
// above 1.
inline constexpr WideConstant kHalfPiOfProcessor = {0xC90FDAA22168C234, 0xC000000000000000, 0};

// atan(i/16) for i = 1 .. 16, rounded to 128 bits.
inline constexpr WideConstant kAtanOfSixteenths[] = {
    {0xFFAADDB967EF4E36, 0xCB2792DC0E2E0D51, -5},  // atan(1/16)
    {0xFEADD4D5617B6E32, 0xC897989F3E888EF8, -4},  // atan(2/16)
    {0xBDCBDA5E72D81134, 0x7B0B4F881C9C7488, -3},  // atan(3/16)
    {0xFADBAFC96406EB15, 0x6DC79EF5F7A217E6, -3},  // atan(4/16)
    {0x9B13B9B83F5E5E69, 0xC5ABB498D27AF328, -2},  // atan(5/16)
    {0xB7B0CA0F26F78473, 0x8AA32122DCFE4483, -2},  // atan(6/16)
    {0xD327761E611FE5B6, 0x427C95E9001E7136, -2},  // atan(7/16)
    {0xED63382B0DDA7B45, 0x6FE445ECBC3A8D03, -2},  // atan(8/16)
    {0x832BF4A6D9867E2A, 0x4B6A09CB61A515C1, -1},  // atan(9/16)
    {0x8F005D5EF7F59F9B, 0x5C835E1665C43748, -1},  // atan(10/16)
    {0x9A2F80E671BDDA20, 0x4226F8E2204FF3BD, -1},  // atan(11/16)
    {0xA4BC7D1934F70924, 0x19A87F2A457DAC9F, -1},  // atan(12/16)
    {0xAEAC4C38B4D8C080, 0x14725E2F3E52070A, -1},  // atan(13/16)
    {0xB8053E2BC2319E73, 0xCB2DA55210A4443D, -1},  // atan(14/16)
    {0xC0CE85B8AC526640, 0x89DD62C46E92FA25, -1},  // atan(15/16)
    {0xC90FDAA22168C234, 0xC4C6628B80DC1CD1, -1},  // atan(16/16)
};

// The processor's pi/2: 0xC90FDAA22168C234C * 2^-67, 66 significant bits (the true value
// continues ...C234C4C6628B...).
inline constexpr U128 kHalfPi66 = U128(0xC) << 64 | 0x90FDAA22168C234C;
inline constexpr int kHalfPi66Exponent = -67;

// 1/3!, 1/5!, ..., 1/33! and 1/2!, 1/4!, ..., 1/34!, rounded to 2^-128.
inline constexpr FixedConstant kSineCoefficients[] = {
    {0x2AAAAAAAAAAAAAAA, 0xAAAAAAAAAAAAAAAB},  // 1/3!
    {0x0222222222222222, 0x2222222222222222},  // 1/5!
    {0x000D00D00D00D00D, 0x00D00D00D00D00D0},  // 1/7!
    {0x00002E3BC74AAD8E, 0x671F5583911CA003},  // 1/9!
    {0x0000006B99159FD5, 0x138E3F9D1F92E0DF},  // 1/11!
    {0x00000000B092309D, 0x43684BE51C198E92},  // 1/13!
    {0x0000000000D73F9F, 0x399DC0F88EC32B58},  // 1/15!
    {0x000000000000CA96, 0x3B81856A53593029},  // 1/17!
    {0x0000000000000097, 0xA4DA340A0AB92651},  // 1/19!
    {0x0000000000000000, 0x5C6E3BDB73D5C630},  // 1/21!
    {0x0000000000000000, 0x002EC368262C7034},  // 1/23!
    {0x0000000000000000, 0x000013F3CCDD1660},  // 1/25!
    {0x0000000000000000, 0x0000000746AC70B7},  // 1/27!
    {0x0000000000000000, 0x00000000024B3F31},  // 1/29!
    {0x0000000000000000, 0x000000000000A1A7},  // 1/31!
    {0x0000000000000000, 0x0000000000000027},  // 1/33!
};
inline constexpr FixedConstant kCosineCoefficients[] = {
    {0x8000000000000000, 0x0000000000000000},  // 1/2!
    {0x0AAAAAAAAAAAAAAA, 0xAAAAAAAAAAAAAAAB},  // 1/4!
    {0x005B05B05B05B05B, 0x05B05B05B05B05B0},  // 1/6!
    {0x0001A01A01A01A01, 0xA01A01A01A01A01A},  // 1/8!
    {0x0000049F93EDDE27, 0xD71CBBC05B4FA99A},  // 1/10!
    {0x00000008F76C77FC, 0x6C4BDAA26D4C3D68},  // 1/12!
    {0x000000000C9CBA54, 0x603E4E905D6F8A2F},  // 1/14!
    {0x00000000000D73F9, 0xF399DC0F88EC32B6},  // 1/16!
    {0x0000000000000B41, 0x3C31DCBECBBDD802},  // 1/18!
    {0x0000000000000007, 0x950AE900808941EA},  // 1/20!
    {0x0000000000000000, 0x04338E5B6DFE14A5},  // 1/22!
    {0x0000000000000000, 0x0001F2CF01972F57},  // 1/24!
    {0x0000000000000000, 0x000000C4742FE352},  // 1/26!
    {0x0000000000000000, 0x0000000042862899},  // 1/28!
    {0x0000000000000000, 0x000000000013932C},  // 1/30!
    {0x0000000000000000, 0x000000000000050D},  // 1/32!
    {0x0000000000000000, 0x0000000000000001},  // 1/34!
};

// 1/3, 1/5, ..., 1/27, rounded to 2^-128.
inline constexpr FixedConstant kAtanCoefficients[] = {
    {0x5555555555555555, 0x5555555555555555},  // 1/3
    {0x3333333333333333, 0x3333333333333333},  // 1/5
    {0x2492492492492492, 0x4924924924924925},  // 1/7
    {0x1C71C71C71C71C71, 0xC71C71C71C71C71C},  // 1/9
    {0x1745D1745D1745D1, 0x745D1745D1745D17},  // 1/11
    {0x13B13B13B13B13B1, 0x3B13B13B13B13B14},  // 1/13
    {0x1111111111111111, 0x1111111111111111},  // 1/15
    {0x0F0F0F0F0F0F0F0F, 0x0F0F0F0F0F0F0F0F},  // 1/17
    {0x0D79435E50D79435, 0xE50D79435E50D794},  // 1/19
    {0x0C30C30C30C30C30, 0xC30C30C30C30C30C},  // 1/21
    {0x0B21642C8590B216, 0x42C8590B21642C86},  // 1/23
    {0x0A3D70A3D70A3D70, 0xA3D70A3D70A3D70A},  // 1/25
    {0x097B425ED097B425, 0xED097B425ED097B4},  // 1/27
};

// A series' coefficients, and for z < 2^-zeros the last term c[k] z^k that reaches 2^-133,
// Last[zeros], decided here once for every zeros.
struct SeriesTable {
  const FixedConstant *C;
  std::uint8_t Last[129];
};

template <int N>
constexpr SeriesTable SeriesOf(const FixedConstant (&c)[N]) {
  SeriesTable table{c, {}};
  for (int zeros = 0; zeros <= 128; ++zeros) {
    int last = 0;
    while (last + 1 < N &&
           -zeros * (last + 1) - 1 - LeadingZeros(U128(c[last + 1].High) << 64 | c[last + 1].Low) >=
               -133)
      ++last;
    table.Last[zeros] = static_cast<std::uint8_t>(last);
  }
  return table;
}

inline constexpr SeriesTable kSineSeries = SeriesOf(kSineCoefficients);
inline constexpr SeriesTable kCosineSeries = SeriesOf(kCosineCoefficients);
inline constexpr SeriesTable kAtanSeries = SeriesOf(kAtanCoefficients);

// c[0] - z (c[1] - z (c[2] - ...)), 0 <= z < 1, to the last term that reaches 2^-133.
inline U128 Series(const SeriesTable &t, U128 z) {
  const int last = t.Last[LeadingZeros(z)];
  U128 s = FixedOf(t.C[last]);
  for (int k = last - 1; k >= 0; --k)
    s = FixedOf(t.C[k]) - MulHigh(z, s);
  return s;
}

// Two series at one z, side by side: each the value Series gives, in two chains that do not
// wait for each other, so the processor overlaps them.
inline void SeriesPair(const SeriesTable &c, const SeriesTable &d, U128 z, U128 &sc, U128 &sd) {
  const int zeros = LeadingZeros(z);
  const int lastC = c.Last[zeros], lastD = d.Last[zeros];
  sc = FixedOf(c.C[lastC]);
  sd = FixedOf(d.C[lastD]);
  for (int k = (lastC > lastD ? lastC : lastD) - 1; k >= 0; --k) {
    if (k < lastC)
      sc = FixedOf(c.C[k]) - MulHigh(z, sc);
    if (k < lastD)
      sd = FixedOf(d.C[k]) - MulHigh(z, sd);
  }
}

}  // namespace soft80
