#include "platform/FixMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using mac::fixed1;
using mac::fract1;

TEST(FixMath, FixMulRoundsAndSaturates)
{
    EXPECT_EQ(mac::FixMul(2 * fixed1, 3 * fixed1), 6 * fixed1);
    EXPECT_EQ(mac::FixMul(fixed1 / 2, -fixed1 / 2), -fixed1 / 4);
    EXPECT_EQ(mac::FixMul(1, fixed1 / 2), 1);   // 0.5 ulp rounds away from zero
    EXPECT_EQ(mac::FixMul(-1, fixed1 / 2), -1);
    EXPECT_EQ(mac::FixMul(0x7FFFFFFF, 2 * fixed1), 0x7FFFFFFF);
    EXPECT_EQ(mac::FixMul(0x7FFFFFFF, -2 * fixed1), std::numeric_limits<SInt32>::min());
}

TEST(FixMath, FixRatio)
{
    EXPECT_EQ(mac::FixRatio(1, 2), fixed1 / 2);
    EXPECT_EQ(mac::FixRatio(-3, 4), -3 * fixed1 / 4);
    EXPECT_EQ(mac::FixRatio(1, 3), 21845);  // 0.33333 x 65536 = 21845.33
    EXPECT_EQ(mac::FixRatio(2, 3), 43691);  // 43690.67
    EXPECT_EQ(mac::FixRatio(5, 0), 0x7FFFFFFF);
    EXPECT_EQ(mac::FixRatio(-5, 0), std::numeric_limits<SInt32>::min());
    EXPECT_EQ(mac::FixRatio(-32768, -1), 0x7FFFFFFF);  // 32768.0 does not fit
}

TEST(FixMath, FixFracConversions)
{
    EXPECT_EQ(mac::Fix2Frac(fixed1), fract1);
    EXPECT_EQ(mac::Fix2Frac(-fixed1), -fract1);
    EXPECT_EQ(mac::Fix2Frac(2 * fixed1), 0x7FFFFFFF);  // 2.0 is out of 2.30's range
    EXPECT_EQ(mac::Fix2Frac(-2 * fixed1), std::numeric_limits<SInt32>::min());
    EXPECT_EQ(mac::Frac2Fix(fract1), fixed1);
    EXPECT_EQ(mac::Frac2Fix(-fract1), -fixed1);
    EXPECT_EQ(mac::Frac2Fix(0x2000), 1);  // half a 16.16 ulp rounds up
    EXPECT_EQ(mac::Frac2Fix(0x1FFF), 0);
}

// floor(sqrt(x x 2^30)) checked with exact 128-bit squares.
void ExpectExactRoot(UInt32 x)
{
    const unsigned __int128 wide = static_cast<unsigned __int128>(x) << 30;
    const Fract r = mac::FracSqrt(Fract(x));
    ASSERT_GE(r, 0) << x;
    const unsigned __int128 lo = static_cast<unsigned __int128>(UInt32(r)) * UInt32(r);
    const unsigned __int128 hi = static_cast<unsigned __int128>(UInt32(r) + 1ull) * (UInt32(r) + 1ull);
    EXPECT_LE(lo, wide) << x;
    EXPECT_GT(hi, wide) << x;
}

TEST(FixMath, FracSqrtKnownValues)
{
    EXPECT_EQ(mac::FracSqrt(0), 0);
    EXPECT_EQ(mac::FracSqrt(fract1), fract1);               // sqrt(1) = 1
    EXPECT_EQ(mac::FracSqrt(fract1 / 4), fract1 / 2);       // sqrt(0.25) = 0.5
    EXPECT_EQ(mac::FracSqrt(Fract(0x80000000u)), 1518500249);  // 2.0 read unsigned: sqrt 2
    EXPECT_EQ(mac::FracSqrt(Fract(0xFFFFFFFFu)), 0x7FFFFFFF);  // just below 4: just below 2
    EXPECT_EQ(mac::FracSqrt(1), 32768);                     // 2^-30 -> 2^-15
}

TEST(FixMath, FracSqrtIsTheExactFloor)
{
    for (UInt32 x = 0; x < 5000; ++x) ExpectExactRoot(x);
    // Around perfect squares of the 2.30 result and across the whole range.
    UInt32 state = 12345;
    for (int i = 0; i < 200000; ++i) {
        state = state * 1664525u + 1013904223u;
        ExpectExactRoot(state);
    }
    // x = m^2 is the square of m x 2^-15: its root is m << 15 exactly, and
    // its neighbours fall just below and above.
    for (UInt32 m = 1; m < 65536; m += 7) {
        const UInt32 x = m * m;
        EXPECT_EQ(mac::FracSqrt(Fract(x)), Fract(m << 15)) << m;
        ExpectExactRoot(x - 1);
        ExpectExactRoot(x + 1);
    }
}

// Demos replay the game's arithmetic, so the sine and cosine are the same
// bits on every machine: these values are pinned. Each is the true value
// rounded to nearest, worked out to 80 digits; the last five rows lie within
// 1e-7 of a half, where a double-precision sine rounded to 2.30 lands on the
// other side on some machines.
TEST(FixMath, FracSinAndCosArePinned)
{
    struct Case {
        Fixed radians;
        Fract sin, cos;
    };
    const Case cases[] = {
        {0, 0, fract1},
        {1, 16384, fract1},
        {fixed1, 903522590, 580145183},
        {102944, fract1, -4783},  // pi/2, the angle rounded to 2^-16
        {205887, 6818, -fract1},  // pi
        {411775, 2748, fract1},   // 2 pi
        {1144, 18742344, 1073578236},
        {51480, 759344492, 759155746},
        {3 * fixed1, 151526455, -1062996349},
        {7 * fixed1, 705433989, 809496382},
        {-1000000, -466242109, -967233064},
        {12345678, -123701929, 1066592395},
        {0x7FFFFFFF, 996272042, 400454147},
        {-0x7FFFFFFF - 1, -996278152, 400438945},
        {4779164, -664777337, -843203769},
        {30143597, 1029355068, 305531746},
        {33496112, 885407718, -607432858},
        {77900234, 976182069, 447202496},
        {86556276, 1027123016, 312953373},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mac::FracSin(c.radians), c.sin) << c.radians;
        EXPECT_EQ(mac::FracCos(c.radians), c.cos) << c.radians;
    }
}

// Tolerance: one unit of 2.30 (2^-30) from the true value: the rounding's
// half unit, and a hair more where the true value lies next to a half.
// Sine is odd and cosine even, exactly.
TEST(FixMath, FracSinAndCosStayWithinOneUnitOfTheTrueValue)
{
    auto check = [](Fixed a) {
        const double x = a / 65536.0;
        EXPECT_LE(std::fabs(mac::FracSin(a) - std::sin(x) * 1073741824.0), 1.0) << a;
        EXPECT_LE(std::fabs(mac::FracCos(a) - std::cos(x) * 1073741824.0), 1.0) << a;
        if (a != std::numeric_limits<Fixed>::min()) {
            EXPECT_EQ(mac::FracSin(-a), -mac::FracSin(a)) << a;
            EXPECT_EQ(mac::FracCos(-a), mac::FracCos(a)) << a;
        }
    };
    // The whole range coarsely, a few turns finely, and both ends.
    for (SInt64 a = std::numeric_limits<Fixed>::min(); a <= std::numeric_limits<Fixed>::max(); a += 104729)
        check(Fixed(a));
    for (Fixed a = -7 * fixed1; a <= 7 * fixed1; a += 97) check(a);
    check(std::numeric_limits<Fixed>::max());
    check(std::numeric_limits<Fixed>::min());
}

TEST(FixMath, AngleFromSlopeExamples)
{
    EXPECT_EQ(mac::AngleFromSlope(-fixed1), 45);
    EXPECT_EQ(mac::AngleFromSlope(fixed1), 135);
    EXPECT_EQ(mac::AngleFromSlope(1), 180);   // tiny positive
    EXPECT_EQ(mac::AngleFromSlope(-1), 0);    // tiny negative
    EXPECT_EQ(mac::AngleFromSlope(0), 0);
    EXPECT_EQ(mac::AngleFromSlope(0x7FFFFFFF), 90);
    EXPECT_EQ(mac::AngleFromSlope(-0x7FFFFFFF), 90);
    EXPECT_EQ(mac::AngleFromSlope(std::numeric_limits<SInt32>::min()), 90);
    // tan(30) = 0.57735, tan(60) = 1.73205
    EXPECT_EQ(mac::AngleFromSlope(-37837), 30);
    EXPECT_EQ(mac::AngleFromSlope(37837), 150);
    EXPECT_EQ(mac::AngleFromSlope(-113512), 60);
    EXPECT_EQ(mac::AngleFromSlope(113512), 120);
}

TEST(FixMath, AngleFromSlopeMatchesTheRoundedArcTangent)
{
    // Every slope from a sweep: the rounded arctangent in degrees, except
    // within a hair of a half-degree step where the 16.16 table decides.
    for (SInt64 s = -40 * 65536; s <= 40 * 65536; s += 37) {
        if (s == 0) continue;
        const double degrees = std::atan(std::fabs(double(s) / 65536.0)) * 180.0 / M_PI;
        const double frac = degrees - std::floor(degrees);
        if (std::fabs(frac - 0.5) < 1e-3) continue;
        const int rounded = int(std::lround(degrees));
        const int expected = s > 0 ? 180 - rounded : rounded;
        ASSERT_EQ(mac::AngleFromSlope(Fixed(s)), expected) << s;
    }
    // Monotonic in the slope on each side.
    SInt16 last = 0;
    for (SInt64 s = -1; s >= -0x7FFFFFFF; s = s * 2 - 1) {
        const SInt16 a = mac::AngleFromSlope(Fixed(s));
        EXPECT_GE(a, last);
        last = a;
    }
    EXPECT_EQ(last, 90);
}

}  // namespace
