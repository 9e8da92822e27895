#include "platform/FixMath.h"

#include <limits>

namespace mac {

namespace {

constexpr SInt64 kMax32 = std::numeric_limits<SInt32>::max();
constexpr SInt64 kMin32 = std::numeric_limits<SInt32>::min();

SInt32 Saturate(SInt64 x)
{
    if (x > kMax32) return SInt32(kMax32);
    if (x < kMin32) return SInt32(kMin32);
    return SInt32(x);
}

// n / d rounded to nearest, halves away from zero (d != 0).
SInt64 DivRound(SInt64 n, SInt64 d)
{
    bool negative = (n < 0) != (d < 0);
    UInt64 un = n < 0 ? UInt64(0) - UInt64(n) : UInt64(n);
    UInt64 ud = d < 0 ? UInt64(0) - UInt64(d) : UInt64(d);
    UInt64 q = (un + ud / 2) / ud;
    return negative ? -SInt64(q) : SInt64(q);
}

// floor(sqrt(n)) for any 64-bit unsigned n, bit by bit.
UInt64 ISqrt64(UInt64 n)
{
    UInt64 root = 0;
    UInt64 bit = UInt64(1) << 62;
    while (bit > n) bit >>= 2;
    while (bit != 0) {
        if (n >= root + bit) {
            n -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
        bit >>= 2;
    }
    return root;
}

// round(tan((k + 0.5) degrees) x 65536) for k = 0..89: the slopes at which the
// rounded angle steps from k to k + 1 degrees. Generated once with
//   [round(math.tan(math.radians(k + 0.5)) * 65536) for k in range(90)]
constexpr SInt32 kTanHalfDegrees[90] = {
    572,    1716,   2861,   4008,   5158,   6310,    7467,    8628,    9794,    10967,
    12146,  13333,  14529,  15734,  16949,  18175,   19413,   20663,   21928,   23208,
    24503,  25815,  27146,  28496,  29866,  31259,   32675,   34116,   35583,   37078,
    38604,  40161,  41751,  43377,  45042,  46746,   48494,   50288,   52130,   54024,
    55973,  57981,  60053,  62191,  64402,  66690,   69061,   71520,   74075,   76733,
    79502,  82390,  85408,  88567,  91878,  95355,   99014,   102871,  106945,  111258,
    115834, 120702, 125893, 131445, 137399, 143806,  150722,  158218,  166373,  175284,
    185068, 195866, 207854, 221246, 236315, 253409,  272977,  295614,  322120,  353601,
    391628, 438512, 497795, 575202, 680617, 832714, 1071504, 1501021, 2502719, 7509682,
};

// --- Sine and cosine --------------------------------------------------------
// Integer arithmetic only, so that every machine gives the same bits. The
// angle is reduced to the nearest quarter turn with a 128-bit 2/pi (the rest
// is good to about 2^-80 of a quarter turn for any 16.16 angle), and the sine and cosine of what
// is left (at most pi/4) are summed from their series in 2.62 fixed point.
// Both are then good to about 2^-58 before they are rounded to 2.30.

using Int128 = __int128;
using UInt128 = unsigned __int128;

constexpr int kQ = 62;                                    // the series' fixed point
constexpr SInt64 kOne = SInt64(1) << kQ;                  // 1.0 in 2.62
constexpr UInt64 kTwoOverPiHigh = 0xA2F9836E4E441529ull;  // 2/pi x 2^128, split
constexpr UInt64 kTwoOverPiLow = 0xFC2757D1F534DDC1ull;
constexpr SInt64 kHalfPi = 0x6487ED5110B4611All;  // round(pi/2 x 2^62)

SInt64 MulQ(SInt64 a, SInt64 b)
{
    return SInt64((Int128(a) * b) >> kQ);
}

struct SineCosine {
    SInt64 sin;  // of |radians|, 2.62
    SInt64 cos;
};

SineCosine SinCos(Fixed radians)
{
    // |radians| x 2/pi in quarter turns, 2^-80 units: below 2^96.
    const UInt64 magnitude = radians < 0 ? UInt64(0) - UInt64(SInt64(radians)) : UInt64(radians);
    const Int128 turns = Int128(UInt128(magnitude) * kTwoOverPiHigh + ((UInt128(magnitude) * kTwoOverPiLow) >> 64));
    const Int128 quarter = (turns + (Int128(1) << 79)) >> 80;     // the nearest quarter turn
    const SInt64 rest = SInt64((turns - (quarter << 80)) >> 20);  // -2^59 .. 2^59, 2^-60 units
    const SInt64 x = SInt64((Int128(rest) * kHalfPi) >> 60);      // the angle left, |x| <= pi/4, 2.62
    const SInt64 x2 = MulQ(x, x);

    // sin x = x (1 - x^2/(2 3) (1 - x^2/(4 5) (1 - ...))), to x^15; cos x
    // likewise from 1, to x^16. The first terms left out are below 2^-53.
    constexpr SInt64 kSinSteps[] = {14 * 15, 12 * 13, 10 * 11, 8 * 9, 6 * 7, 4 * 5, 2 * 3};
    constexpr SInt64 kCosSteps[] = {15 * 16, 13 * 14, 11 * 12, 9 * 10, 7 * 8, 5 * 6, 3 * 4, 1 * 2};
    SInt64 s = kOne;
    for (SInt64 d : kSinSteps) s = kOne - MulQ(x2, s) / d;
    s = MulQ(x, s);
    SInt64 c = kOne;
    for (SInt64 d : kCosSteps) c = kOne - MulQ(x2, c) / d;

    switch (int(quarter & 3)) {
    case 0: return {s, c};
    case 1: return {c, -s};
    case 2: return {-s, -c};
    default: return {-c, s};
    }
}

// 2.62 to 2.30, rounded to nearest, halves away from zero (so that the
// rounding is the same for a value and its negation).
Fract RoundToFract(SInt64 v)
{
    const SInt64 half = SInt64(1) << (kQ - 31);
    return v < 0 ? -Fract((-v + half) >> (kQ - 30)) : Fract((v + half) >> (kQ - 30));
}

}  // namespace

Fixed FixMul(Fixed a, Fixed b)
{
    return Saturate(DivRound(SInt64(a) * SInt64(b), SInt64(1) << 16));
}

Fixed FixRatio(SInt16 numer, SInt16 denom)
{
    if (denom == 0) return numer >= 0 ? SInt32(kMax32) : SInt32(kMin32);
    return Saturate(DivRound(SInt64(numer) * 65536, denom));
}

Fract Fix2Frac(Fixed x)
{
    return Saturate(SInt64(x) * 16384);
}

Fixed Frac2Fix(Fract x)
{
    return SInt32((SInt64(x) + 0x2000) >> 14);
}

Fract FracSqrt(Fract x)
{
    UInt64 wide = UInt64(UInt32(x)) << 30;
    return Fract(ISqrt64(wide));
}

Fract FracSin(Fixed radians)
{
    const SineCosine sc = SinCos(radians);
    return RoundToFract(radians < 0 ? -sc.sin : sc.sin);
}

Fract FracCos(Fixed radians)
{
    return RoundToFract(SinCos(radians).cos);
}

SInt16 AngleFromSlope(Fixed slope)
{
    if (slope == 0) return 0;
    SInt64 magnitude = slope < 0 ? -SInt64(slope) : SInt64(slope);
    // The rounded arctangent in whole degrees: how many half-degree steps the
    // slope has reached (0..90).
    SInt16 degrees = 0;
    while (degrees < 90 && magnitude >= kTanHalfDegrees[degrees]) ++degrees;
    return slope > 0 ? SInt16(180 - degrees) : degrees;
}

}  // namespace mac
