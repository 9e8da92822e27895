#include "engine/core/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// ---- Directions and distances ----

TEST(Geometry, AngleFromCoordsFourDirectionsAndDiagonals)
{
    EXPECT_EQ(AngleFromCoords(0, 0, 10, 0), 0);
    EXPECT_EQ(AngleFromCoords(0, 0, 0, 10), 90);
    EXPECT_EQ(AngleFromCoords(0, 0, -10, 0), 180);
    EXPECT_EQ(AngleFromCoords(0, 0, 0, -10), 270);
    EXPECT_EQ(AngleFromCoords(0, 0, 0, 0), 0);  // on the spot
    EXPECT_EQ(AngleFromCoords(0, 0, 10, 10), 45);
    EXPECT_EQ(AngleFromCoords(0, 0, -10, 10), 135);
    EXPECT_EQ(AngleFromCoords(0, 0, -10, -10), 225);
    EXPECT_EQ(AngleFromCoords(0, 0, 10, -10), 315);
    // Away from the origin, and the point form.
    EXPECT_EQ(AngleFromCoords(100, 50, 100, 49), 270);
    EXPECT_EQ(AngleFromCoords(-7, 3, -2, 8), 45);
    EXPECT_EQ(AngleFromPoints(Point{50, 100}, Point{60, 110}), 45);  // Point is {v, h}
    EXPECT_EQ(AngleFromPoints(Point{0, 0}, Point{-10, 0}), 270);
}

TEST(Geometry, AngleFromCoordsNearTheAxesAndAcrossTheWrap)
{
    EXPECT_EQ(AngleFromCoords(0, 0, 1000, 1), 0);     // a hair below the right
    EXPECT_EQ(AngleFromCoords(0, 0, 1000, -1), 0);    // a hair above: 360 is reported as 0
    EXPECT_EQ(AngleFromCoords(0, 0, -1000, 1), 180);
    EXPECT_EQ(AngleFromCoords(0, 0, -1000, -1), 180);
    EXPECT_EQ(AngleFromCoords(0, 0, 1, 1000), 90);
    EXPECT_EQ(AngleFromCoords(0, 0, -1, 1000), 90);
    EXPECT_EQ(AngleFromCoords(0, 0, 1, -1000), 270);
    EXPECT_EQ(AngleFromCoords(0, 0, -1, -1000), 270);
    EXPECT_EQ(AngleFromCoords(0, 0, 100, 58), 30);    // atan(0.58) = 30.1
    EXPECT_EQ(AngleFromCoords(0, 0, 100, -58), 330);
    EXPECT_EQ(AngleFromCoords(0, 0, -100, -58), 210);
    EXPECT_EQ(AngleFromCoords(0, 0, -100, 58), 150);
    // -32768 x 65536 / -1 does not fit 32 bits: saturates (straight up, a hair right).
    EXPECT_EQ(AngleFromCoords(0, 0, 1, -32768), 270);
    // The differences are 16-bit: 32767 - (-32768) wraps to -1 (up, not down).
    EXPECT_EQ(AngleFromCoords(0, -32768, 1, 32767), 315);
}

TEST(Geometry, AngleFromCoordsAgreesWithAtan2WithinADegree)
{
    for (int dh = -60; dh <= 60; dh += 3) {
        for (int dv = -60; dv <= 60; dv += 1) {
            if (dh == 0 && dv == 0) continue;
            const SInt16 a = AngleFromCoords(5, -5, SInt16(5 + dh), SInt16(-5 + dv));
            ASSERT_GE(a, 0);
            ASSERT_LT(a, 360);
            double ref = std::atan2(double(dv), double(dh)) * 180.0 / M_PI;
            if (ref < 0) ref += 360.0;
            double diff = std::fabs(a - ref);
            if (diff > 180.0) diff = 360.0 - diff;
            ASSERT_LE(diff, 1.0) << dh << "," << dv << " -> " << a << " vs " << ref;
        }
    }
}

TEST(Geometry, DistFromCoordsIsTheFlooredRoot)
{
    EXPECT_EQ(DistFromCoords(0, 0, 3, 4), 5);
    EXPECT_EQ(DistFromCoords(3, 4, 0, 0), 5);
    EXPECT_EQ(DistFromCoords(0, 0, 1, 1), 1);
    EXPECT_EQ(DistFromCoords(0, 0, 0, 0), 0);
    EXPECT_EQ(DistFromCoords(0, 0, 4095, 0), 4095);
    EXPECT_EQ(DistFromCoords(-100, -100, 100, 100), 282);
    EXPECT_EQ(DistFromPoints(Point{10, 20}, Point{-20, -20}), 50);
    auto reference = [](long n) {  // floor(sqrt(n)), exactly
        long r = long(std::sqrt(double(n)));
        while (r * r > n) --r;
        while ((r + 1) * (r + 1) <= n) ++r;
        return r;
    };
    for (int dh = -200; dh <= 200; ++dh)
        for (int dv = -200; dv <= 200; dv += 7)
            ASSERT_EQ(DistFromCoords(7, -3, SInt16(7 + dh), SInt16(-3 + dv)),
                      reference(long(dh) * dh + long(dv) * dv))
                << dh << "," << dv;
    // Up to the edge of the valid range (dh^2 + dv^2 < 2^24), around squares.
    for (int d = 2000; d < 4096; d += 13) {
        for (int off = -1; off <= 1; ++off) {
            const long n = long(d) * d + off;
            // n = dh^2 + dv^2 with dv small: pick dh, then check the reference.
            const int dh = int(reference(n));
            const int dv = int(reference(n - long(dh) * dh));
            const long exact = long(dh) * dh + long(dv) * dv;
            EXPECT_EQ(DistFromCoords(0, 0, SInt16(dh), SInt16(dv)), reference(exact)) << dh << "," << dv;
        }
    }
}

TEST(Geometry, RotatePointFollowsTheFixedPointForm)
{
    Point out{};
    RotatePoint(&out, Point{0, 0}, 0, 1);
    EXPECT_EQ(out.h, 256);  // (0 + 1 x 1.0 as 16.16) >> 8
    EXPECT_EQ(out.v, 0);
    RotatePoint(&out, Point{0, 0}, 90, 1);
    EXPECT_EQ(out.v, 256);
    EXPECT_LE(std::abs(out.h), 1);
    RotatePoint(&out, Point{0, 0}, 180, 2);
    EXPECT_EQ(out.h, -512);
    RotatePoint(&out, Point{512, 1024}, 0, 0);  // center only
    EXPECT_EQ(out.h, 4);
    EXPECT_EQ(out.v, 2);
}

TEST(Geometry, ApproachAngle)
{
    EXPECT_EQ(ApproachAngle(10, 20, 360), 10);
    EXPECT_EQ(ApproachAngle(20, 10, 360), -10);
    EXPECT_EQ(ApproachAngle(5, 5, 360), 0);
    EXPECT_EQ(ApproachAngle(350, 10, 360), 20);   // across the wrap
    EXPECT_EQ(ApproachAngle(10, 350, 360), -20);
    EXPECT_EQ(ApproachAngle(0, 359, 360), -1);
    EXPECT_EQ(ApproachAngle(359, 0, 360), 1);
    EXPECT_EQ(ApproachAngle(0, 180, 360), 180);   // half a turn: full - d
    EXPECT_EQ(ApproachAngle(180, 0, 360), 180);
    EXPECT_EQ(ApproachAngle(3, 1, 32), -2);
    EXPECT_EQ(ApproachAngle(1, 30, 32), -3);
}

TEST(Geometry, CalcRotationTableRows)
{
    struct Row {
        SInt16 angle, rest;
        UInt8 flipH;
        SInt8 turns;
    };
    // full = 360: e = 45, q = 90, h = 180.
    const Row rows[] = {
        {0, 0, 0, 0},    {45, 45, 0, 0},  {46, 44, 1, 1},  {89, 1, 1, 1},   {90, 0, 0, 1},
        {135, 45, 0, 1}, {136, 44, 1, 0}, {179, 1, 1, 0},  {180, 0, 0, 2},  {225, 45, 0, 2},
        {226, 44, 1, 3}, {269, 1, 1, 3},  {270, 0, 0, 3},  {315, 45, 0, 3}, {316, 44, 1, 2},
        {359, 1, 1, 2},  {360, 0, 0, 0},  {-1, 0, 0, 0},   {400, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SInt16 rest = 99;
        UInt8 flipH = 99, flipV = 99;
        SInt8 turns = 99;
        CalcRotation(row.angle, 360, &rest, &flipH, &flipV, &turns);
        EXPECT_EQ(rest, row.rest) << row.angle;
        EXPECT_EQ(flipH, row.flipH) << row.angle;
        EXPECT_EQ(flipV, 0) << row.angle;
        EXPECT_EQ(turns, row.turns) << row.angle;
    }
    // A circle of 32 steps: e = 4, q = 8, h = 16.
    SInt16 rest;
    UInt8 flipH, flipV;
    SInt8 turns;
    CalcRotation(5, 32, &rest, &flipH, &flipV, &turns);
    EXPECT_EQ(rest, 3);
    EXPECT_EQ(flipH, 1);
    EXPECT_EQ(turns, 1);
    CalcRotation(28, 32, &rest, &flipH, &flipV, &turns);
    EXPECT_EQ(rest, 4);
    EXPECT_EQ(flipH, 0);
    EXPECT_EQ(turns, 3);
}

TEST(Geometry, LineInRect)
{
    Rect r{10, 10, 20, 20};  // top, left, bottom, right
    EXPECT_EQ(LineInRect(12, 12, 18, 15, &r), 1);  // inside
    EXPECT_EQ(LineInRect(0, 15, 30, 15, &r), 1);   // level, straight through
    EXPECT_EQ(LineInRect(15, 0, 15, 30, &r), 1);   // upright, straight through
    EXPECT_EQ(LineInRect(0, 5, 30, 5, &r), 0);     // level, above
    EXPECT_EQ(LineInRect(0, 15, 10, 15, &r), 1);   // touches the left edge
    EXPECT_EQ(LineInRect(0, 15, 9, 15, &r), 0);    // stops short
    EXPECT_EQ(LineInRect(0, 0, 30, 30, &r), 1);    // diagonal through
    EXPECT_EQ(LineInRect(0, 25, 25, 0, &r), 1);    // h + v = 25 crosses the corner area
    EXPECT_EQ(LineInRect(15, 0, 0, 15, &r), 0);    // h + v = 15 passes above left
    EXPECT_EQ(LineInRect(0, 30, 40, 28, &r), 0);   // shallow, below
    EXPECT_EQ(LineInRect(0, 16, 40, 26, &r), 1);   // shallow falling, enters at the left
    EXPECT_EQ(LineInRect(0, 18, 40, 28, &r), 0);   // passes just below the bottom-left corner
    EXPECT_EQ(LineInRect(40, 18, 0, 28, &r), 0);   // shallow rising, passes below
    EXPECT_EQ(LineInRect(40, 8, 0, 18, &r), 1);    // shallow rising, through
    EXPECT_EQ(LineInRect(0, 30, 40, 0, &r), 1);    // rising through
    EXPECT_EQ(LineInRect(25, 12, 30, 18, &r), 0);  // to the right
    EXPECT_EQ(LineInRect(30, 18, 25, 12, &r), 0);  // same, reversed
    EXPECT_EQ(LineInRect(5, 5, 5, 5, &r), 0);      // a point outside
    EXPECT_EQ(LineInRect(15, 15, 15, 15, &r), 1);  // a point inside
    Rect empty{10, 10, 10, 20};
    EXPECT_EQ(LineInRect(0, 10, 30, 10, &empty), 0);
}

// The exact answer by separating axes: the segment misses the closed
// rectangle when their extents do not overlap on an axis, or when all four
// corners lie strictly on one side of the segment's line.
int SegmentMeetsRect(int ha, int va, int hb, int vb, const Rect& r, bool* touching)
{
    *touching = false;
    if (std::max(ha, hb) < r.left || std::min(ha, hb) > r.right) return 0;
    if (std::max(va, vb) < r.top || std::min(va, vb) > r.bottom) return 0;
    const int corners[4][2] = {{r.left, r.top}, {r.right, r.top}, {r.left, r.bottom}, {r.right, r.bottom}};
    int above = 0, below = 0;
    for (const auto& c : corners) {
        const long cross = long(hb - ha) * (c[1] - va) - long(vb - va) * (c[0] - ha);
        if (cross > 0) ++above;
        if (cross < 0) ++below;
        if (cross == 0) *touching = true;
    }
    return (above == 4 || below == 4) ? 0 : 1;
}

TEST(Geometry, LineInRectAgreesWithSeparatingAxes)
{
    unsigned state = 77;
    auto next = [&](int lo, int hi) {
        state = state * 1103515245u + 12345u;
        return lo + int((state >> 8) % unsigned(hi - lo + 1));
    };
    int checked = 0;
    for (int i = 0; i < 50000; ++i) {
        Rect r;
        r.left = SInt16(next(-50, 50));
        r.top = SInt16(next(-50, 50));
        r.right = SInt16(r.left + next(1, 40));
        r.bottom = SInt16(r.top + next(1, 40));
        const int ha = next(-100, 100), va = next(-100, 100), hb = next(-100, 100), vb = next(-100, 100);
        bool touching = false;
        const int expected = SegmentMeetsRect(ha, va, hb, vb, r, &touching);
        if (touching) continue;  // a corner exactly on the line: float rounding may decide
        ++checked;
        ASSERT_EQ(LineInRect(SInt16(ha), SInt16(va), SInt16(hb), SInt16(vb), &r), expected)
            << "(" << ha << "," << va << ")-(" << hb << "," << vb << ") in " << r.left << ","
            << r.top << "," << r.right << "," << r.bottom;
    }
    EXPECT_GT(checked, 45000);
}

// ---- Floating-point vectors ----

TEST(Geometry, FloatVectors)
{
    EXPECT_FLOAT_EQ(Component_A_Along_B(3, 4, 2, 0), 3.0f);
    EXPECT_FLOAT_EQ(Component_A_Along_B(3, 4, 0, -5), -4.0f);
    EXPECT_FLOAT_EQ(Component_A_Along_B(3, 4, 0, 0), 0.0f);

    float x = 3, y = 4;
    EXPECT_FLOAT_EQ(PinVector(&x, &y, 10.0f), 5.0f);
    EXPECT_FLOAT_EQ(x, 3.0f);
    EXPECT_FLOAT_EQ(PinVector(&x, &y, 2.5f), 2.5f);
    EXPECT_FLOAT_EQ(x, 1.5f);
    EXPECT_FLOAT_EQ(y, 2.0f);

    x = 0.3f, y = 0.4f;
    EXPECT_FLOAT_EQ(ExtendVector(&x, &y, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(x, 0.6f);
    EXPECT_FLOAT_EQ(y, 0.8f);
    x = 0.0f, y = 0.0005f;
    EXPECT_FLOAT_EQ(ExtendVector(&x, &y, 2.0f), 2.0f);
    EXPECT_FLOAT_EQ(x, 2.0f);
    EXPECT_FLOAT_EQ(y, 0.0f);
    x = 3, y = 4;
    EXPECT_FLOAT_EQ(ExtendVector(&x, &y, 2.0f), 5.0f);
    EXPECT_FLOAT_EQ(x, 3.0f);

    SetVectorLength(&x, &y, 10.0f);
    EXPECT_FLOAT_EQ(x, 6.0f);
    EXPECT_FLOAT_EQ(y, 8.0f);
    x = 0, y = 0;
    SetVectorLength(&x, &y, 10.0f);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
}

TEST(Geometry, SineAndCosineTablesHold32Steps)
{
    for (int k = 0; k < 32; ++k) {
        const double a = k * 11.25 * M_PI / 180.0;
        EXPECT_NEAR(SINFloat[k], std::sin(a), 1e-7) << k;
        EXPECT_NEAR(COSFloat[k], std::cos(a), 1e-7) << k;
    }
    EXPECT_EQ(SINFloat[0], 0.0f);
    EXPECT_EQ(SINFloat[8], 1.0f);
    EXPECT_EQ(COSFloat[16], -1.0f);
    EXPECT_EQ(COSFloat[24], 0.0f);
}

TEST(Geometry, CalcReflection)
{
    // A normal pointing right (into a wall on the right): vx turns negative.
    float vx = 3, vy = 2;
    CalcReflection(&vx, &vy, 10, 0);
    EXPECT_FLOAT_EQ(vx, -3.0f);
    EXPECT_FLOAT_EQ(vy, 2.0f);
    vx = -3, vy = 2;  // already moving away: unchanged
    CalcReflection(&vx, &vy, 10, 0);
    EXPECT_FLOAT_EQ(vx, -3.0f);
    EXPECT_FLOAT_EQ(vy, 2.0f);
    // A wall on the left.
    vx = -3, vy = 2;
    CalcReflection(&vx, &vy, -10, 0);
    EXPECT_FLOAT_EQ(vx, 3.0f);
    EXPECT_FLOAT_EQ(vy, 2.0f);
    // A floor below (normal down, step 8).
    vx = 1, vy = 5;
    CalcReflection(&vx, &vy, 0, 10);
    EXPECT_NEAR(vx, 1.0f, 1e-5);
    EXPECT_NEAR(vy, -5.0f, 1e-5);
    // A diagonal wall (normal down-right, 45 degrees = step 4): (1, 1) bounces back.
    vx = 1, vy = 1;
    CalcReflection(&vx, &vy, 10, 10);
    EXPECT_NEAR(vx, -1.0f, 1e-5);
    EXPECT_NEAR(vy, -1.0f, 1e-5);
    // Speed is kept.
    vx = 2, vy = 7;
    CalcReflection(&vx, &vy, 3, 10);
    EXPECT_NEAR(std::sqrt(vx * vx + vy * vy), std::sqrt(53.0f), 1e-4);
}

// ---- 16-bit integer vectors ----

TEST(Geometry, SlowSqrtTable)
{
    const struct {
        SInt32 n, root;
    } rows[] = {{1, 1},       {2, 1},         {10, 3},   {10000, 100}, {1000000, 1000},
                {99999999, 10000}, {0, 0},    {-5, 0},   {4, 2},       {2147483647, 46340}};
    for (const auto& row : rows) EXPECT_EQ(SlowSqrt(row.n), row.root) << row.n;
}

TEST(Geometry, ShortPinVectorAndComponent)
{
    SInt16 x = 3, y = 4;
    EXPECT_EQ(PinVector(&x, &y, SInt16(10)), 5);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
    EXPECT_EQ(PinVector(&x, &y, SInt16(2)), 2);
    EXPECT_EQ(x, 1);  // 3 x 2 / 5
    EXPECT_EQ(y, 1);  // 4 x 2 / 5
    x = 30, y = -40;
    EXPECT_EQ(PinVector(&x, &y, SInt16(5)), 5);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, -4);

    SInt16 ax = 5, ay = 5;
    Component_A_Along_B_Vector(&ax, &ay, 10, 0);
    EXPECT_EQ(ax, 5);
    EXPECT_EQ(ay, 0);
    ax = -3, ay = 7;  // pointing against b: a negative component reverses b
    Component_A_Along_B_Vector(&ax, &ay, 10, 0);
    EXPECT_EQ(ax, -3);
    EXPECT_EQ(ay, 0);
    ax = 4, ay = 4;
    Component_A_Along_B_Vector(&ax, &ay, 30, 40);  // c = (120 + 160) / 50 = 5
    EXPECT_EQ(ax, 3);
    EXPECT_EQ(ay, 4);
    ax = 4, ay = 4;
    Component_A_Along_B_Vector(&ax, &ay, 0, 0);
    EXPECT_EQ(ax, 0);
    EXPECT_EQ(ay, 0);
}

// ---- Eased motion ----

TEST(Geometry, SummationAmountAndTotal)
{
    const SInt32 in[] = {0, 1, 2, 3, 4, 6, 7, 10, -3, 11, -10, 5050, 5051};
    const SInt32 out[] = {0, 1, 2, 2, 3, 3, 4, 4, -2, 5, -4, 100, 101};
    for (size_t i = 0; i < sizeof in / sizeof in[0]; ++i)
        EXPECT_EQ(SummationAmount(in[i]), out[i]) << in[i];
    EXPECT_EQ(SummationTotal(4), 10);
    EXPECT_EQ(SummationTotal(-4), -10);
    EXPECT_EQ(SummationTotal(0), 0);
    EXPECT_EQ(SummationTotal(1), 1);
    EXPECT_EQ(SummationTotal(100), 5050);
    for (SInt32 n = -300; n <= 300; ++n) {
        // The amount is the smallest k whose total reaches n.
        const SInt32 k = SummationAmount(n);
        const SInt32 a = std::abs(n);
        EXPECT_GE(std::abs(SummationTotal(k)), a) << n;
        if (k != 0) { EXPECT_LT(std::abs(SummationTotal(std::abs(k) - 1)), a) << n; }
        EXPECT_EQ(k < 0, n < 0);
    }
    EXPECT_EQ(SummationAmount(2147483647), 65536);
}

TEST(Geometry, MomentumCoordSteps)
{
    SInt16 velocity = 0, limit = 0;
    SInt8 state = 0;
    // Far away: limit = 2 x SummationAmount((100 / 2) / 2) = 2 x 7; speeds up by 2.
    MomentumCoord(0, 100, &velocity, &state, &limit, 2);
    EXPECT_EQ(limit, 14);
    EXPECT_EQ(velocity, 2);
    EXPECT_EQ(state, 1);
    // Target behind: the speed turns towards it by a step at a time.
    MomentumCoord(0, -100, &velocity, &state, &limit, 2);
    EXPECT_EQ(limit, -14);
    EXPECT_EQ(velocity, 0);
    EXPECT_EQ(state, 1);
    MomentumCoord(0, -100, &velocity, &state, &limit, 2);
    EXPECT_EQ(velocity, -2);
    EXPECT_EQ(state, 1);
    // Too fast the wrong way: braking, and only the lower clamp of a negative limit applies.
    velocity = 20;
    MomentumCoord(0, -100, &velocity, &state, &limit, 2);
    EXPECT_EQ(velocity, 20);
    EXPECT_EQ(state, -1);
    // Close: limit d / 2, step |d| / 2.
    velocity = 0;
    MomentumCoord(0, 3, &velocity, &state, &limit, 2);
    EXPECT_EQ(limit, 1);
    EXPECT_EQ(velocity, 1);
    // Braking: too fast for the limit.
    velocity = 10;
    MomentumCoord(0, 20, &velocity, &state, &limit, 2);  // limit 2 x SummationAmount(5) = 6
    EXPECT_EQ(limit, 6);
    EXPECT_EQ(state, -1);
    EXPECT_EQ(velocity, 6);
    // Arrived.
    velocity = 3;
    MomentumCoord(7, 8, &velocity, &state, &limit, 2);
    EXPECT_EQ(velocity, 0);
    EXPECT_EQ(state, 0);
    EXPECT_EQ(limit, 0);
}

TEST(Geometry, MomentumPointResetAndRest)
{
    MomentumPoint p;
    EXPECT_EQ(p.h, 0);
    EXPECT_EQ(p.v, 0);
    EXPECT_EQ(p.limitH, 0);
    EXPECT_EQ(p.limitV, 0);
    EXPECT_EQ(p.velH, 0);
    EXPECT_EQ(p.velV, 0);
    EXPECT_EQ(p.stateH, 0);
    EXPECT_EQ(p.stateV, 0);
    EXPECT_EQ(p.accelH, 2);
    EXPECT_EQ(p.accelV, 2);
    EXPECT_EQ(p.speedLimit, 32);

    p.h = 40, p.v = -12;
    Point target{-12, 40};
    EXPECT_EQ(p.Aligned(&target), 1);
    for (int i = 0; i < 10; ++i) {
        p.Update(&target);
        EXPECT_EQ(p.h, 40);
        EXPECT_EQ(p.v, -12);
        EXPECT_EQ(p.Aligned(&target), 1);
    }
    EXPECT_EQ(p.velH, 0);
    EXPECT_EQ(p.velV, 0);
    EXPECT_EQ(p.stateH, 0);
    EXPECT_EQ(p.stateV, 0);
    Point other{-12, 41};
    EXPECT_EQ(p.Aligned(&other), 0);
}

// Runs a MomentumPoint from start to target and checks, every update and per
// axis, that it moves towards the target and never past it, never faster than
// the speed limit, and that it ends aligned (then stays) within as many
// updates as the longer axis has units (it moves at least 1 per unaligned axis).
void GlideAndCheck(Point start, Point target, SInt16 accel = 2, SInt16 speedLimit = 32)
{
    MomentumPoint p;
    p.h = start.h, p.v = start.v;
    p.accelH = p.accelV = accel;
    p.speedLimit = speedLimit;
    const int bound = std::max(std::abs(target.h - start.h), std::abs(target.v - start.v));
    int updates = 0;
    while (!p.Aligned(&target)) {
        ASSERT_LE(updates, bound) << "no arrival from (" << start.h << "," << start.v << ") to ("
                                  << target.h << "," << target.v << ")";
        const int oldH = p.h, oldV = p.v;
        p.Update(&target);
        ++updates;
        const int beforeH = target.h - oldH, afterH = target.h - p.h;
        const int beforeV = target.v - oldV, afterV = target.v - p.v;
        // Never past the target, never back: the distance left keeps its sign and shrinks.
        ASSERT_TRUE(afterH == 0 || (afterH > 0) == (beforeH > 0)) << "overshoot h at " << updates;
        ASSERT_TRUE(afterV == 0 || (afterV > 0) == (beforeV > 0)) << "overshoot v at " << updates;
        ASSERT_LE(std::abs(afterH), std::abs(beforeH));
        ASSERT_LE(std::abs(afterV), std::abs(beforeV));
        // At least one unit per axis still to go.
        if (beforeH != 0) { ASSERT_LT(std::abs(afterH), std::abs(beforeH)); }
        if (beforeV != 0) { ASSERT_LT(std::abs(afterV), std::abs(beforeV)); }
        ASSERT_LE(std::abs(p.velH), speedLimit);
        ASSERT_LE(std::abs(p.velV), speedLimit);
        if (updates == 1) {  // it starts gently (the projection on the direction
                             // can exceed one step per axis, not two)
            ASSERT_LE(std::abs(p.h - oldH), 2 * accel);
            ASSERT_LE(std::abs(p.v - oldV), 2 * accel);
        }
    }
    for (int i = 0; i < 5; ++i) {
        p.Update(&target);
        ASSERT_EQ(p.Aligned(&target), 1);
    }
}

TEST(Geometry, MomentumPointReachesItsTargetWithoutOvershoot)
{
    const struct {
        Point start, target;  // {v, h}
    } table[] = {
        {{0, 0}, {0, 100}},          // right only
        {{0, 0}, {0, -100}},         // left only
        {{0, 0}, {100, 0}},          // down only
        {{0, 0}, {-100, 0}},         // up only
        {{0, 0}, {1, 0}},            // one unit
        {{0, 0}, {0, -1}},
        {{0, 0}, {1, 1}},
        {{0, 0}, {2, -3}},
        {{0, 0}, {-7, 3}},
        {{0, 0}, {100, 100}},        // diagonal
        {{0, 0}, {-100, -100}},
        {{50, 50}, {30, -200}},      // negative h, small v
        {{-300, -300}, {300, 300}},
        {{300, -300}, {-300, 300}},
        {{-20, 500}, {-25, -400}},   // long h, 5 units of v
        {{0, 0}, {1, 1000}},         // long h, 1 unit of v
        {{0, 0}, {-1000, -1}},
        {{240, 320}, {0, 0}},        // a camera sliding from centre to corner
        {{0, 0}, {480, 640}},
        {{10, 10}, {13, 11}},
        {{0, 0}, {-4000, 4000}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(testing::Message() << "(" << row.start.h << "," << row.start.v << ") -> ("
                                        << row.target.h << "," << row.target.v << ")");
        GlideAndCheck(row.start, row.target);
    }
}

TEST(Geometry, MomentumPointManyPairsAndSettings)
{
    unsigned state = 2024;
    auto next = [&](int range) {
        state = state * 1103515245u + 12345u;
        return int((state >> 8) % unsigned(2 * range + 1)) - range;
    };
    for (int i = 0; i < 3000; ++i) {
        const int range = i % 3 == 0 ? 8 : (i % 3 == 1 ? 200 : 2000);
        Point start{SInt16(next(range)), SInt16(next(range))};
        Point target{SInt16(next(range)), SInt16(next(range))};
        const SInt16 accel = SInt16(1 + (i / 3) % 4);
        const SInt16 speed = (i / 12) % 2 ? SInt16(32) : SInt16(8 + (i % 50));
        SCOPED_TRACE(testing::Message() << "(" << start.h << "," << start.v << ") -> (" << target.h
                                        << "," << target.v << ") accel " << accel << " speed "
                                        << speed);
        GlideAndCheck(start, target, accel, speed);
        if (HasFatalFailure()) return;
    }
}

TEST(Geometry, MomentumPointAcceleratesThenBrakes)
{
    MomentumPoint p;
    Point target{0, 2000};
    std::vector<int> steps;
    while (!p.Aligned(&target)) {
        const int old = p.h;
        p.Update(&target);
        steps.push_back(p.h - old);
        ASSERT_LT(steps.size(), 2000u);
    }
    // Speeds up by at most 2 per update, reaches the limit of 32 and slows
    // down again towards the end.
    int peak = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        if (i > 0) { ASSERT_LE(steps[i] - steps[i - 1], 2) << i; }
        peak = std::max(peak, steps[i]);
    }
    EXPECT_EQ(peak, 32);
    EXPECT_EQ(steps.front(), 2);
    EXPECT_LE(steps.back(), 2);
}

// ---- Bits ----

TEST(Geometry, CountBits)
{
    EXPECT_EQ(CountBits(0xF0F0), 8);
    EXPECT_EQ(CountBits(0), 0);
    EXPECT_EQ(CountBits(1), 1);
    EXPECT_EQ(CountBits(0x80000000u), 1);
    EXPECT_EQ(CountBits(0xFFFFFFFFu), 32);
    EXPECT_EQ(CountBits(0x12345678u), 13);
}

}  // namespace
