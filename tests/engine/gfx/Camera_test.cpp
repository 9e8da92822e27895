#include "engine/gfx/Camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// One axis of a 640-pixel view over a 4000-pixel world, centred at 1000.
Viewer Axis(float pos = 1000)
{
    return Viewer(pos, /*maxStep*/ 12, /*easeEdges*/ 0, /*limitAtEdges*/ 0, /*lookAhead*/ 40, /*maxAccel*/ 2,
                  /*leadTime*/ 8, /*margin*/ 200, /*halfView*/ 320, /*extent*/ 4000);
}

TEST(Viewer, InitAndJumpToStartAtRest)
{
    Viewer v = Axis(500);
    EXPECT_EQ(v.pos, 500);
    EXPECT_EQ(v.minPoint, 500);
    EXPECT_EQ(v.maxPoint, 500);
    EXPECT_EQ(v.prevTarget, 500);
    EXPECT_EQ(v.vel, 0);
    EXPECT_EQ(v.pointCount, 0);
    v.vel = 3, v.lastMove = 2, v.targetVel = 1;
    v.JumpTo(800);
    EXPECT_EQ(v.pos, 800);
    EXPECT_EQ(v.prevTarget, 800);
    EXPECT_EQ(v.vel + v.lastMove + v.targetVel, 0);
}

TEST(Viewer, UpdateWithoutPointsChangesNothing)
{
    Viewer v = Axis();
    v.wantVel = 7;
    v.pointSum = 5;
    Viewer before = v;
    v.Update();
    EXPECT_EQ(std::memcmp(&before, &v, sizeof v), 0);
}

TEST(Viewer, PinPointLimitsTheAdjustmentOutsideTheWindow)
{
    struct Case {
        float x, targetVel, lastMove, adjust, expected;
    };
    // Window 800 .. 1200.
    const Case cases[] = {
        {700, 1, -3, -5, 0},     // below, target moving up: at least 0
        {700, 0, -3, -5, -3},    // below, target still: at least lastMove
        {700, 0, -3, -1, -1},    // already above lastMove
        {1300, -1, 4, 5, 0},     // above, target moving down: at most 0
        {1300, 0, 4, 5, 4},      // above: at most lastMove
        {1000, 0, 4, 9, 9},      // inside: unchanged
        {800, 0, -3, -5, -5},    // on the edge is inside
    };
    for (const Case& c : cases) {
        Viewer v = Axis();
        v.targetVel = c.targetVel;
        v.lastMove = c.lastMove;
        float a = c.adjust;
        v.PinPoint(c.x, &a);
        EXPECT_EQ(a, c.expected) << c.x << " " << c.targetVel;
        EXPECT_EQ(v.minPoint, std::min(1000.0f, c.x));
        EXPECT_EQ(v.maxPoint, std::max(1000.0f, c.x));
        EXPECT_EQ(v.pointCount, 0);
    }
    Viewer v = Axis();
    v.PinPoint(100, nullptr);  // no adjustment to write
    EXPECT_EQ(v.minPoint, 100);
}

TEST(Viewer, UpdateWantsLookAheadTowardTheTargetWithinTheBounds)
{
    Viewer v = Axis();
    v.AddPoint(1010);
    v.AddPoint(1030);
    v.Update();
    EXPECT_EQ(v.pointSum, 1020);  // the average
    // 40 x 20 / 8 = 100, then held to lookAhead - (t - minPoint) = 40 - 20.
    EXPECT_FLOAT_EQ(v.wantVel, 20);

    Viewer w = Axis();
    w.AddPoint(990);
    w.Update();
    EXPECT_FLOAT_EQ(w.wantVel, -40 - (990 - 1000));  // -50 held to min(-40 - (t - maxPoint), 0) = -30
}

TEST(SynchViewer, OneAxisChangesItsVelocityByAtMostMaxAccelAndItsPositionByAtMostMaxStep)
{
    Viewer v = Axis();
    float target = 1000;
    for (int frame = 0; frame < 60; ++frame) {
        target += 9;  // a steadily moving target, always inside the window
        v.AddPoint(target);
        v.Update();
        const float vel = v.vel, pos = v.pos;
        SynchViewer(&v, 1, 1);
        EXPECT_LE(std::fabs(v.vel - vel), v.maxAccel + 1e-4f) << frame;
        EXPECT_LE(std::fabs(v.pos - pos), v.maxStep + 1e-4f) << frame;
        EXPECT_FLOAT_EQ(v.lastMove, v.pos - pos);
        EXPECT_EQ(v.prevTarget, target);
        EXPECT_EQ(v.pointCount, 0);
    }
    EXPECT_GT(v.vel, 0);
}

TEST(SynchViewer, WithoutKeepAcceleratingAVelocityMayOnlyShrink)
{
    // The target stands still (targetVel 0): no keep-accelerating.
    struct Case {
        float vel, wantVel, expected;
    };
    const Case cases[] = {
        {0, 5, 0},     // 0 counts as positive: may not grow
        {0, -5, -2},   // toward negative: allowed, limited by maxAccel
        {6, 10, 6},    // growing: refused
        {6, 1, 4},     // slowing: allowed
        {-6, -9, -6},  // growing negative: refused
        {-6, 0, -4},   // slowing
    };
    for (const Case& c : cases) {
        Viewer v = Axis();
        v.vel = c.vel;
        v.AddPoint(1000);
        v.AveragePoints();
        v.wantVel = c.wantVel;
        SynchViewer(&v, 1, 1);
        EXPECT_FLOAT_EQ(v.vel, c.expected) << c.vel << " -> " << c.wantVel;
    }
}

TEST(SynchViewer, AnOutOfWindowPointLiftsTheAccelerationLimit)
{
    Viewer v = Axis();
    v.vel = 1;
    v.targetVel = 5;  // the target keeps moving the same way
    v.AddPoint(1005);
    v.AveragePoints();
    v.wantVel = 10;
    SynchViewer(&v, 1, 1);
    EXPECT_FLOAT_EQ(v.vel, 3);  // limited to maxAccel

    Viewer w = Axis();
    w.vel = 1;
    w.targetVel = 5;
    w.AddPoint(1005);
    w.AveragePoints();
    w.PinPoint(1300, nullptr);  // out of the window
    w.wantVel = 10;
    SynchViewer(&w, 1, 1);
    EXPECT_FLOAT_EQ(w.vel, 10);
}

TEST(SynchViewer, TwoAxesShareAnEllipseOfAcceleration)
{
    Viewer v[2] = {Axis(), Axis()};
    v[1].maxAccel = 1;
    for (Viewer& a : v) {
        a.targetVel = 1;  // both keep accelerating the same way
        a.AddPoint(1001);
        a.AveragePoints();
        a.wantVel = 10;
    }
    SynchViewer(v, 2, 1);
    // Direction (1, 1) through the ellipse with semi-axes 2 and 1.
    const float r = RadiusAtLineThroughElipse2D(2, 1, 10, 10);
    EXPECT_NEAR(std::sqrt(v[0].vel * v[0].vel + v[1].vel * v[1].vel), r, 1e-4);
    EXPECT_FLOAT_EQ(v[0].vel, v[1].vel);
}

TEST(SynchViewer, WithoutSynchOnlyThePositionFollows)
{
    Viewer v = Axis();
    v.vel = 1;
    v.AddPoint(1100);
    v.AveragePoints();
    v.wantVel = 10;
    SynchViewer(&v, 1, 0);
    EXPECT_EQ(v.vel, 1);
    EXPECT_EQ(v.pos, 1012);  // 1101 is more than maxStep away
    EXPECT_EQ(v.lastMove, 12);
    EXPECT_EQ(v.targetVel, 100);
}

TEST(SynchViewer, AnAxisGivenNoPointKeepsItsTarget)
{
    Viewer v = Axis();
    SynchViewer(&v, 1, 1);
    EXPECT_EQ(v.pos, 1000);  // it does not fly to the world's origin
    EXPECT_EQ(v.prevTarget, 1000);
    EXPECT_EQ(v.targetVel, 0);
}

TEST(ViewerGeometry, EllipseRadius)
{
    EXPECT_FLOAT_EQ(RadiusAtLineThroughElipse2D(4, 2, 1, 0), 4);
    EXPECT_NEAR(RadiusAtLineThroughElipse2D(4, 2, 1e-4f, 1), 2, 1e-3);
    EXPECT_FLOAT_EQ(RadiusAtLineThroughElipse2D(4, 2, 0, 1), 2);
    EXPECT_FLOAT_EQ(RadiusAtLineThroughElipse2D(3, 3, 1, 2), 3);
    // The 3-D radius is computed by its own formula; a sphere gives its radius.
    EXPECT_FLOAT_EQ(RadiusAtLineThroughElipsoid3D(2, 2, 2, 1, 1, 1), 2);
}

TEST(ViewerGeometry, PinVector3D)
{
    float x = 3, y = 4, z = 0;
    EXPECT_FLOAT_EQ(PinVector3D(&x, &y, &z, 10), 5);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
    EXPECT_FLOAT_EQ(PinVector3D(&x, &y, &z, 2.5f), 2.5f);
    EXPECT_FLOAT_EQ(x, 1.5f);
    EXPECT_FLOAT_EQ(y, 2);
    EXPECT_EQ(z, 0);
}

TEST(Viewer, EdgesSlowTheTargetAndTheWantedVelocity)
{
    // Near the low end, easing keeps the target from jumping away from the
    // previous one by more than maxAccel (t - halfView is 0 there).
    Viewer v(400, 12, /*ease*/ 1, /*limit*/ 0, 40, 2, 8, 200, 320, 4000);
    v.AddPoint(100);
    v.Update();
    EXPECT_FLOAT_EQ(v.pointSum, 398);

    // Without the edge limit the wanted velocity toward the low end is held
    // only by the look-ahead (-25); with it, by (t - halfView) x -lookAhead / d
    // with d = (maxStep - maxAccel) / maxAccel x lookAhead = 200.
    for (UInt8 limit : {UInt8(0), UInt8(1)}) {
        Viewer w(345, 12, 0, limit, 40, 2, 8, 200, 320, 4000);
        w.AddPoint(330);
        w.Update();
        EXPECT_FLOAT_EQ(w.wantVel, limit ? -2.0f : -25.0f);
    }
}

}  // namespace
