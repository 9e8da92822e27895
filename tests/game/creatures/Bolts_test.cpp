// Crossbow bolts: the flight in steps of at most 8 pixels with the walls and
// target switches tested after each, sticking, quivering and going, turning
// back at a barrier, flying out of a wall it started in, the sag, and the
// edges of the room and the view.
#include "game/creatures/Bolts.h"

#include <gtest/gtest.h>

#include "tests/game/creatures/HitTargets.h"
#include "tests/game/creatures/ProjectileRoom.h"

namespace {

using namespace projtest;

class Bolts : public ProjectileRoom {
protected:
    hittest::Targets targets;

    // A 16 x 16 bolt in the top slot with its top-left corner at (left,
    // top), flying at `speed` px a tick toward `facing`, its sag timer 10.
    static SpriteGH& Fire(SInt16 left, SInt16 top, SInt8 facing, SInt32 speed = 20)
    {
        SpriteGH& b = _ROCK[7];
        b.Reset();
        StartAction(b, arrowFRAME_ID);
        b.rect = Rect{top, left, SInt16(top + 16), SInt16(left + 16)};
        b.facing = facing;
        b.flipH = facing < 0 ? 1 : 0;
        b.velH = speed * facing;
        b.timer = 10;
        b.Activate();
        return b;
    }
};

// A bolt at 20 px a tick moves 8, 8 and 4, probing after each step: a wall
// 4 px thick that only the probe after the second step reaches stops it
// (one move of 20 would pass it); one that falls between two probes is
// passed (a walk pixel by pixel would find it), and so is one just beyond
// the third (a third step of 8 would find it). The stuck bolt quivers 8
// ticks, rests 11 and is gone on the 20th.
TEST_F(Bolts, ABoltAtTwentyStepsEightEightFourSticksQuiversRestsAndGoes)
{
    room.Put(3, 4, 5, projtest::kThin);  // solid at x 132 .. 135
    const struct {
        SInt16 left;
        bool sticks;
        SInt16 leftAfter;
    } cases[] = {
        // The front probe at left + 19: probed at left + 27, + 35, + 39.
        {100, true, 112},   // probes 127, 135: stuck, backed out to probe 131
        {101, false, 121},  // probes 128, 136, 140
        {92, false, 112},   // probes 119, 127, 131
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        Hush();
        const SpriteGH& b = Fire(c.left, 160, 1);
        MoveRocks();
        ASSERT_TRUE(b.on);
        EXPECT_EQ(b.rect.left, c.leftAfter);
        EXPECT_EQ(b.action, c.sticks ? arrowstickFRAME_ID : arrowFRAME_ID);
        EXPECT_EQ(b.velH, c.sticks ? 0 : 20);
        EXPECT_EQ(Played(vibrateSND), c.sticks);
    }

    const SpriteGH& b = _ROCK[7];
    Fire(100, 160, 1);
    MoveRocks();
    ASSERT_EQ(b.action, arrowstickFRAME_ID);
    EXPECT_EQ(b.timer, 19);
    std::vector<int> frames;
    for (int t = 0; t < 20 && b.on; ++t) {
        MoveRocks();
        frames.push_back(b.on ? b.frameIndex : -1);
    }
    const std::vector<int> expected = {1, 2, 1, 2, 1, 2, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1};
    EXPECT_EQ(frames, expected);
    EXPECT_EQ(b.rect, (Rect{160, 112, 176, 128}));
}

// A target switch under the bolt is worked and the bolt sticks with its tip
// at the piece's far edge (3365, 3366), or 16 px short of it (2852, 2855).
TEST_F(Bolts, ATargetSwitchIsWorkedAndHoldsTheBoltsTip)
{
    const struct {
        UInt16 piece;
        SInt8 facing;
        SInt16 left;     // the bolt's start
        SInt16 stuckAt;  // its left edge once stuck
    } cases[] = {
        {3365, 1, 236, 272},   // tip on x 288, column 8's right edge
        {2852, 1, 236, 256},   // tip on 272
        {3366, -1, 280, 256},  // tip on 256, its left edge
        {2855, -1, 280, 272},  // tip on 272
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.piece);
        Piece(8, 5, c.piece, 0);
        mainLEVEL.SetPiece(8, projtest::Cell(8, 5), UInt16(kSwitchMarkerFirst + 3));
        BarrierFor(1, 1, 3);
        const SpriteGH& b = Fire(c.left, 176, c.facing);
        MoveRocks();
        EXPECT_TRUE(BARRIER.on) << "the switch worked its action's barrier";
        EXPECT_EQ(b.action, arrowstickFRAME_ID);
        EXPECT_EQ(b.rect, (Rect{176, c.stuckAt, 192, SInt16(c.stuckAt + 16)}));
        EXPECT_EQ(b.timer, 19);
        EXPECT_EQ(b.velV, 0);
    }
}

// At a wall with a barrier piece 24 px ahead, the barrier breaks and the
// bolt turns back, marked so that creatures do not use it up.
TEST_F(Bolts, ABarrierAheadBreaksAndTurnsTheBoltBack)
{
    Piece(6, 4, 285);
    Piece(6, 5, 541);
    Piece(6, 6, 797);
    const SpriteGH& b = Fire(160, 176, 1);
    MoveRocks();
    EXPECT_TRUE(BARRIER.on);
    EXPECT_EQ(BARRIER.cell, projtest::Cell(6, 4));
    EXPECT_EQ(b.action, arrowFRAME_ID);
    EXPECT_EQ(b.rect.left, 172);  // backed out: front probe on x 191
    EXPECT_EQ(b.velH, -20);
    EXPECT_EQ(b.facing, -1);
    EXPECT_EQ(b.flipH, 1);
    EXPECT_EQ(b.mode, 1);
    EXPECT_FALSE(Played(vibrateSND));
    MoveRocks();
    EXPECT_EQ(b.rect.left, 152);
}

// Only a front probe entering a wall stops a bolt: one fired from inside a
// wall flies on out of it.
TEST_F(Bolts, ABoltFiredFromInsideAWallFliesOn)
{
    room.Put(3, 4, 5, projtest::kSolid);
    room.Put(3, 5, 5, projtest::kSolid);
    const SpriteGH& b = Fire(140, 160, 1);  // x 128 .. 191 solid, both probes inside
    MoveRocks();
    EXPECT_EQ(b.action, arrowFRAME_ID);
    EXPECT_EQ(b.rect.left, 160);
}

// The sag: one pixel a tick faster every 11 ticks, up to 8; each tick the
// bolt, where it now is, is tested against the creatures as a bolt.
TEST_F(Bolts, ItSagsOnePixelATickFasterEveryElevenTicksUpToEight)
{
    const SpriteGH& b = Fire(320, 100, 1, 0);
    std::vector<SInt32> sag;
    std::vector<SInt16> tops;
    for (int t = 0; t < 23; ++t) {
        if (t == 22) {
            // Just below the bolt, where this tick's sag of 2 px brings it:
            // a hopping bucket, which a bolt passes, and a rat, which it
            // kills.
            const Rect next{SInt16(b.rect.bottom + 1), b.rect.left, SInt16(b.rect.bottom + 17), b.rect.right};
            SpriteGH& bucket = _ENEMY[0];
            bucket.Reset();
            StartAction(bucket, buckethopFRAME_ID);
            bucket.rect = next;
            bucket.on = bucket.alive = 1;
            hittest::Targets::Rat(next);
        }
        MoveRocks();
        sag.push_back(b.velV);
        tops.push_back(b.rect.top);
    }
    std::vector<SInt32> expectedSag(23, 0);
    for (int t = 10; t < 23; ++t) expectedSag[size_t(t)] = t < 21 ? 1 : 2;
    EXPECT_EQ(sag, expectedSag);
    EXPECT_EQ(tops[10], 100);
    EXPECT_EQ(tops[11], 101);
    EXPECT_EQ(tops[22], 113);
    EXPECT_TRUE(_ENEMY[0].on && _ENEMY[0].alive && _ENEMY[0].velH == 0) << "a bolt passes a bucket";
    EXPECT_FALSE(_PEST[0].on);
    EXPECT_FALSE(b.on) << "spent on the rat";
    _ENEMY[0].on = 0;

    SpriteGH& fast = Fire(320, 100, 1, 0);
    fast.velV = 8;
    fast.timer = 0;
    MoveRocks();
    EXPECT_EQ(fast.velV, 8);
    EXPECT_EQ(fast.timer, 10);
}

// A bolt off the room (and its warp rects) or 32 px beyond the view goes.
TEST_F(Bolts, ABoltOffTheRoomOrFarFromTheViewGoes)
{
    const struct {
        Rect view;
        SInt16 left;
        bool on;
    } cases[] = {
        {Rect{0, 0, 384, 640}, 640, false},  // beyond the room, within the view's margin
        {Rect{0, 0, 384, 320}, 352, false},  // in the room, beyond the margin
        {Rect{0, 0, 384, 320}, 330, true},   // within the margin: its rect 330 .. 346
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        mainLEVEL.viewRect = c.view;
        const SpriteGH& b = Fire(c.left, 100, 1, 0);
        MoveRocks();
        EXPECT_EQ(b.on, c.on);
    }
}

}  // namespace
