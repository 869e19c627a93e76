// The software arithmetic's constant tables: the processor's pi/2, the arctangents of
// sixteenths, the sines and cosines of sixty-fourths, and the coefficients of the series
// of sine, cosine and arctangent.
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

// sin(i/64) and cos(i/64) for i = 1 .. 50, rounded to 2^-128: the points from which the
// table kernels take a reduced argument up to P/2 (50.3/64).
inline constexpr FixedConstant kSineOfSixtyFourths[] = {
    {0x03FFF5555DDDDA9D, 0xAA938CAC1F113DCA},  // sin(1/64)
    {0x07FFAAABBBBA1BA3, 0x2BF904DDB51E4656},  // sin(2/64)
    {0x0BFEE008197DD454, 0xCC841722CD0CC475},  // sin(3/64)
    {0x0FFD557776A76D5A, 0x5D259B2F692D4ACB},  // sin(4/64)
    {0x13FACB12D1755A9B, 0x79BAB59AE5D278C9},  // sin(5/64)
    {0x17F701032550E41A, 0xFC2D1800501A1008},  // sin(6/64)
    {0x1BF1B78568391D7A, 0x461077A9331F2958},  // sin(7/64)
    {0x1FEAAEEE86EE35CA, 0x069A86721F89F85A},  // sin(8/64)
    {0x23E1A7AF5F9D5D48, 0x8357B344B2DA517A},  // sin(9/64)
    {0x27D66258BACD96A3, 0xEB335B365C87D594},  // sin(10/64)
    {0x2BC89F9F424DE548, 0x5DE7CE03B2514953},  // sin(11/64)
    {0x2FB8205F75E56A2B, 0x56A1C4792F856258},  // sin(12/64)
    {0x33A4A5A19D862467, 0x10F602C44DF4FA51},  // sin(13/64)
    {0x378DF09DB8C332CE, 0x0D2B53D865582E45},  // sin(14/64)
    {0x3B73C2BF6B4B9F66, 0x8EF9499C81F0D965},  // sin(15/64)
    {0x3F55DDA9E62AED75, 0x13BD7B8E6A3D1636},  // sin(16/64)
    {0x4334033BCD90D660, 0x4F5F36C1D4B84452},  // sin(17/64)
    {0x470DF5931AE1D946, 0x076FE0DCFF47FE32},  // sin(18/64)
    {0x4AE37710FAD27C8A, 0xA9C4CF96C03519BA},  // sin(19/64)
    {0x4EB44A5DA74F6002, 0x07AAA090F0734E29},  // sin(20/64)
    {0x5280326C3CF48182, 0x3BA6BB08EAC82C21},  // sin(21/64)
    {0x5646F27E8BD65CBE, 0x3A5D61FF06572291},  // sin(22/64)
    {0x5A084E28E35FDA27, 0x76DFDBBB5531D74D},  // sin(23/64)
    {0x5DC40955D9084F48, 0xA94675A2498DE5D8},  // sin(24/64)
    {0x6179E84A09A5258A, 0x40E9B5FACE03E526},  // sin(25/64)
    {0x6529AFA7D51B1296, 0x31EC197C0A840A12},  // sin(26/64)
    {0x68D3247314332797, 0x3BC712BCC4CCDDC4},  // sin(27/64)
    {0x6C760C14C8585A51, 0xDBD34660AE6C52AC},  // sin(28/64)
    {0x70122C5EC5028C8C, 0xFF33ABF4FD340CCC},  // sin(29/64)
    {0x73A74B8F52947B68, 0x1BAF6928EB3FB021},  // sin(30/64)
    {0x77353054CA72690D, 0x4C6E171FD99E6B3A},  // sin(31/64)
    {0x7ABBA1D12C17BFA1, 0xD92F0D93F60DED9A},  // sin(32/64)
    {0x7E3A679DAAF25C67, 0x6542BCB4028D0964},  // sin(33/64)
    {0x81B149CE34CAA5A4, 0xE650F8D09FD4D6AA},  // sin(34/64)
    {0x852010F4F0800521, 0x378BD8DD614753D1},  // sin(35/64)
    {0x88868625B4E1DBB2, 0x3133101330225272},  // sin(36/64)
    {0x8BE472F9776D809A, 0xF2B88171243D63D6},  // sin(37/64)
    {0x8F39A191B2BA6122, 0xA3FA4F41D5A3FFD4},  // sin(38/64)
    {0x9285DC9BC45DD9EA, 0x3D02457BCCE59C41},  // sin(39/64)
    {0x95C8EF544210EC0B, 0x91C49BD2AA09E851},  // sin(40/64)
    {0x9902A58A45E27BED, 0x68412B426B675ED5},  // sin(41/64)
    {0x9C32CBA2B14156EF, 0x05256C4F857991CA},  // sin(42/64)
    {0x9F592E9B66A9CF90, 0x6A3C7AA3C1019985},  // sin(43/64)
    {0xA2759C0E79C35582, 0x527C32B55F5405C2},  // sin(44/64)
    {0xA587E23555BB0808, 0x6D02B9C662CDD293},  // sin(45/64)
    {0xA88FCFEBD9A8DD47, 0xE2F3C76EF9E24399},  // sin(46/64)
    {0xAB8D34B36ACD9872, 0x10ED343EC65D7E3B},  // sin(47/64)
    {0xAE7FE0B5FC786B2D, 0x966E1D6AF140A488},  // sin(48/64)
    {0xB167A4C90D63C424, 0x4CF5493B7CC23BD4},  // sin(49/64)
    {0xB44452709A597529, 0x05913765434A59D1},  // sin(50/64)
};
inline constexpr FixedConstant kCosineOfSixtyFourths[] = {
    {0xFFF8000AAAA4FA51, 0x4514074BDE6ACE45},  // cos(1/64)
    {0xFFE000AAA93E9589, 0x576DA4EC94946FB9},  // cos(2/64)
    {0xFFB8035FEFCCF674, 0xC4A9F9B72A141836},  // cos(3/64)
    {0xFF800AAA4FA69A65, 0x070F73284DE215B9},  // cos(4/64)
    {0xFF381A094F7B771A, 0x05E641B4834BE063},  // cos(5/64)
    {0xFEE035FBF35CDA63, 0x2056A6BF1B6B28E0},  // cos(6/64)
    {0xFE78640074CD88F5, 0x1EBC368C35611B2B},  // cos(7/64)
    {0xFE00AA93EADE9B6D, 0x1E6A129DF6F18CE5},  // cos(8/64)
    {0xFD791131E25E97AB, 0x54C7B317625D2CC1},  // cos(9/64)
    {0xFCE1A053E621438B, 0x6D60C76E8C45BF0B},  // cos(10/64)
    {0xFC3A6170F767AC73, 0x5D63D99A9D439E1E},  // cos(11/64)
    {0xFB835EFCF670DD2C, 0xE6FE7924697EEA14},  // cos(12/64)
    {0xFABCA467FB3CB8F1, 0xD069F01D8EA33ADE},  // cos(13/64)
    {0xF9E63E1D9E8B6F6F, 0x2E296BAE5B5ED9C1},  // cos(14/64)
    {0xF90039843324F9B9, 0x40416C1984B6CBED},  // cos(15/64)
    {0xF80AA4FBEF750BA7, 0x83D33CB95F94F8A4},  // cos(16/64)
    {0xF7058FDE0788DFC8, 0x05B8FE88789E4F42},  // cos(17/64)
    {0xF5F10A7BB77D3DFA, 0x0C1DA8B578427833},  // cos(18/64)
    {0xF4CD261D3E6C15BB, 0x369C8758630D2AC0},  // cos(19/64)
    {0xF399F500C9E9FD37, 0xAE9957263DAB8877},  // cos(20/64)
    {0xF2578A595224DD2E, 0x6BFA2EB2F99CC675},  // cos(21/64)
    {0xF105FA4D66B607A6, 0x7D44E04272520443},  // cos(22/64)
    {0xEFA559F5EC3AEC3A, 0x4EB03319278A2D42},  // cos(23/64)
    {0xEE35BF5CCAC89052, 0xCD91DDB734D3A47E},  // cos(24/64)
    {0xECB7417B8D4EE3FE, 0xC37ABA4073AA48F2},  // cos(25/64)
    {0xEB29F839F201FD13, 0xB93796827916A78F},  // cos(26/64)
    {0xE98DFC6C6BE031E6, 0x0DD3089CBDD18A76},  // cos(27/64)
    {0xE7E367D2956CFB16, 0xB6AA11E5419CD005},  // cos(28/64)
    {0xE62A551594B970A7, 0x70B15D41D4C0E484},  // cos(29/64)
    {0xE462DFC670D421AB, 0x3D1A15901228F147},  // cos(30/64)
    {0xE28D245C58BAEF72, 0x225E232ABC003C43},  // cos(31/64)
    {0xE0A94032DBEA7CED, 0xBDDD9DA2FAFAD985},  // cos(32/64)
    {0xDEB7518814A7A931, 0xBBCC88C109CD41C5},  // cos(33/64)
    {0xDCB7777AC4207051, 0x68F31E3EB780CE9D},  // cos(34/64)
    {0xDAA9D20860827063, 0xFDE51C09E855E993},  // cos(35/64)
    {0xD88E820B1526311D, 0xD561EFBC0C1A9A53},  // cos(36/64)
    {0xD665A937B4EF2B1F, 0x6D51BAD6D988A442},  // cos(37/64)
    {0xD42F6A1B9F0168CD, 0xF031C2F63C8D9305},  // cos(38/64)
    {0xD1EBE81A95EE752E, 0x48A26BCD32D6E923},  // cos(39/64)
    {0xCF9B476C897C25C5, 0xBFE750DD3F308EAF},  // cos(40/64)
    {0xCD3DAD1B5328A2E4, 0x59F993F4F510881A},  // cos(41/64)
    {0xCAD33F00658FE5E8, 0x204BBC0F3A66A0E7},  // cos(42/64)
    {0xC85C23C26ED7B6F0, 0x14EF546C47929682},  // cos(43/64)
    {0xC5D882D2EE48030C, 0x7C07D28E981E3480},  // cos(44/64)
    {0xC348846BBD363133, 0x8FFE2BFE9DD1381A},  // cos(45/64)
    {0xC0AC518C8B6AE710, 0xBA37A3EEB90CB15B},  // cos(46/64)
    {0xBE0413F84F2A771C, 0x614946A88CBF4DA2},  // cos(47/64)
    {0xBB4FF632A908F73E, 0xC151839CB9D993B5},  // cos(48/64)
    {0xB890237D3BB3C284, 0xB614A0539016BFA1},  // cos(49/64)
    {0xB5C4C7D4F7DAE915, 0xAC786CCF4B1A498D},  // cos(50/64)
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

// A short series, c[0] - W (c[1] - W (c[2] - ...)) in 0.128 fixed point for W <= 1/4,
// to the last term that reaches about 2^-115: its first terms in 0.128 fixed point
// (Fixed), the rest in 64-bit words, Word[0] = c[Fixeds] 2^Scale, each next word scaled
// Step places more (c[k + 1] < c[k] 2^-Step), so that each keeps 62 to 64 bits.
struct ShortSeries {
  FixedConstant Fixed[4];
  int Fixeds;
  int Scale, Step;
  int Words;
  std::uint64_t Word[7];
};

// For the table kernels, W = (64 d)^2, |d| <= 1/128: c[k] = 2^(-12 (k + 1)) / (2k + 3)!,
// and 2^(-12 (k + 1)) / (2k + 2)!, rounded, so that W^(k + 1) c[k] is d^(2k + 2) / (2k + 3)!
// and d^(2k + 2) / (2k + 2)!; the terms left out lie below 2^-123 in sin d and 1 - cos d.
inline constexpr ShortSeries kShortSineSeries = {
    {{0x0002AAAAAAAAAAAA, 0xAAAAAAAAAAAAAAAB}, {0x0000000222222222, 0x2222222222222222}},
    2,
    112,
    18,
    3,
    {0xD00D00D00D00D00D, 0xB8EF1D2AB6399C7D, 0x6B99159FD5138E40}};
inline constexpr ShortSeries kShortCosineSeries = {
    {{0x0008000000000000, 0x0000000000000000}, {0x0000000AAAAAAAAA, 0xAAAAAAAAAAAAAAAB}},
    2,
    109,
    18,
    4,
    {0xB60B60B60B60B60B, 0xD00D00D00D00D00D, 0x93F27DBBC4FAE397, 0x47BB63BFE3625ED5}};

// For the arctangent, W = (16 u)^2, |u| <= 1/32: c[k] = 2^(-8 (k + 1)) / (2k + 3), rounded,
// so that W^(k + 1) c[k] is u^(2k + 2) / (2k + 3); the terms left out lie below 2^-114.
inline constexpr ShortSeries kShortAtanSeries = {
    {{0x0055555555555555, 0x5555555555555555},
     {0x0000333333333333, 0x3333333333333333},
     {0x0000002492492492, 0x4924924924924925},
     {0x000000001C71C71C, 0x71C71C71C71C71C7}},
    4,
    107,
    8,
    7,
    {0xBA2E8BA2E8BA2E8C, 0x9D89D89D89D89D8A, 0x8888888888888889, 0x7878787878787878,
     0x6BCA1AF286BCA1AF, 0x6186186186186186, 0x590B21642C8590B2}};

// The value of a ShortSeries at W, within 2^-111 of the whole series' sum: each word
// truncates by 2^-Scale or less, W's top 64 bits serve them, each fixed step truncates by
// 3 2^-128 and W <= 1/4 damps what it passes on.
inline U128 ShortSeriesOf(const ShortSeries &s, U128 w) {
  const std::uint64_t top = High(w);
  std::uint64_t x = s.Word[s.Words - 1];
  for (int k = s.Words - 2; k >= 0; --k)
    x = s.Word[k] - (High(Mul64(top, x)) >> s.Step);
  U128 y = FixedOf(s.Fixed[s.Fixeds - 1]) - (MulWord(w, x) >> (s.Scale - 64));
  for (int k = s.Fixeds - 2; k >= 0; --k)
    y = FixedOf(s.Fixed[k]) - MulHighShort(w, y);
  return y;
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
