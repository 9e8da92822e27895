// The rats: what a running rat draws, which rope it takes, how it slides
// down and lets go, how it steps off a ledge and falls, the drop-off stamp,
// where a rat or a grub turns, a rope at the room's edge, and the game-over
// rats.
#include <gtest/gtest.h>

#include <vector>

#include "tests/game/creatures/WalkerRoom.h"

namespace {

using namespace walkertest;

class RatTest : public WalkerRoom {
protected:
    // A running rat on frame 0, its bottom on `bottom`, at 2 px a tick.
    static SpriteGH& Rat(SInt16 x, SInt16 bottom, SInt8 facing, SInt8 ropeCounter)
    {
        SpriteGH& rat = Pest(2, ratwalkFRAME_ID, 0, x, bottom, facing, 2);
        rat.ropeIndex = UInt8(ropeCounter);
        return rat;
    }
    // Ticks until the rat leaves its running action (at most `limit`).
    static void RunWhileRunning(int limit)
    {
        for (int t = 0; t < limit && _PEST[0].action == ratwalkFRAME_ID; ++t) Tick(MoveRats);
    }
};

// On open floor a rat draws one number for the drop-off chance, one for a
// random turn and one for its squeak, and runs 2 px on with its next frame;
// a rat with a rope counter never turns at random and draws one fewer.
TEST_F(RatTest, OnOpenFloorARatDrawsThreeNumbersATickAndTwoWithARopeCounter)
{
    Ledge(8, 0, 19);
    for (SInt8 counter : {0, 2}) {
        SCOPED_TRACE(testing::Message() << "rope counter " << int(counter));
        SpriteGH& rat = Rat(200, 256, 1, counter);
        const UInt32 seed = mainSEED;
        Tick(MoveRats);
        EXPECT_EQ(DrawsSince(seed), counter == 0 ? 3 : 2);
        EXPECT_EQ(CentreX(rat.rect), 202);
        EXPECT_EQ(rat.rect.bottom, 256);
        EXPECT_EQ(rat.frameIndex, 1);
        EXPECT_EQ(rat.realRect, rat.rect);
    }
}

// A rope hanging under the floor is found 24 px below the feet. A rope
// counter of 1 takes the first rope found, 2 passes it up (counting down;
// the check pauses for 4 ticks, 8 px, so the same rope is not found again)
// and takes the next, 3 passes both. Over a no-rope-descent stamp the rope
// is not even looked at, so the counter is kept for the next one. The rat
// hangs on frame 0 just behind the rope's left column, sliding at 10 px.
TEST_F(RatTest, TheRopeCounterAndTheNoDescentStampChooseTheRopeTaken)
{
    const struct {
        SInt8 counter;
        SInt8 facing;
        bool stampOnFirst;
        SInt16 column;  // the rope taken; -1 none
        SInt8 counterLeft;
    } cases[] = {
        {1, 1, false, 6, 1},  {2, 1, false, 10, 1}, {3, 1, false, -1, 1},
        {1, 1, true, 10, 1},  {1, -1, false, 10, 1}, {2, -1, false, 6, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "counter " << int(c.counter) << ", facing " << int(c.facing)
                                        << ", stamp " << c.stampOnFirst);
        EmptyRoom();
        Ledge(8, 0, 19);
        Rope(6, 8, 10);
        Rope(10, 8, 10);
        // The first rope on the rat's way.
        walkertest::Set(8, c.facing > 0 ? 6 : 10, 8, c.stampOnFirst ? kNoRopeDescentStamp : 0);
        SpriteGH& rat = Rat(c.facing > 0 ? 150 : 450, 256, c.facing, c.counter);
        RunWhileRunning(140);
        EXPECT_EQ(SInt8(rat.ropeIndex), c.counterLeft);
        if (c.column < 0) {
            EXPECT_EQ(rat.action, ratwalkFRAME_ID);
            EXPECT_GT(CentreX(rat.rect), RopeLeft(10) + 8);
            continue;
        }
        ASSERT_EQ(rat.action, ratfallFRAME_ID);
        EXPECT_EQ(rat.frameIndex, 0);
        EXPECT_EQ(CentreX(rat.rect), RopeLeft(c.column) - 1 + 5 - 6 * c.facing);
        EXPECT_EQ(rat.velV, 10);
        EXPECT_EQ(rat.timer2, 4);
    }
}

// A rat that took a rope slides 4 ticks at 10 px whatever the rope below
// holds; then it slows to 4 px once the rope 8 px under it ends and lets go
// once the rope 4 px above its bottom ends: 2 px back against its facing,
// falling at 8 px, its rope counter cleared. It lands running.
TEST_F(RatTest, ARatSlidesDownTheRopeSlowsNearItsEndAndDropsOff)
{
    const struct {
        SInt16 lastRow;
        std::vector<SInt32> speeds;  // after each tick on the rope
    } ropes[] = {
        {8, {10, 10, 10, 10, 8}},
        {9, {10, 10, 10, 10, 10, 10, 4, 4, 8}},
    };
    for (const auto& r : ropes) {
        SCOPED_TRACE(testing::Message() << "rope down to row " << r.lastRow);
        EmptyRoom();
        Ledge(8, 0, 19);
        Ledge(11, 0, 19);
        Rope(10, 8, r.lastRow);
        SpriteGH& rat = Rat(300, 256, 1, 1);
        RunWhileRunning(40);
        ASSERT_EQ(rat.action, ratfallFRAME_ID);
        for (size_t i = 0; i < r.speeds.size(); ++i) {
            const Rect before = rat.rect;
            Tick(MoveRats);
            const bool last = i + 1 == r.speeds.size();
            SCOPED_TRACE(testing::Message() << "tick " << i);
            EXPECT_EQ(rat.velV, r.speeds[i]);
            EXPECT_EQ(rat.rect.top - before.top, r.speeds[i]);
            EXPECT_EQ(rat.rect.left - before.left, last ? -2 : 0);
            EXPECT_EQ(rat.frameIndex, last ? 1 : 0);
        }
        EXPECT_EQ(rat.ropeIndex, 0);
        for (int t = 0; t < 20 && rat.action != ratwalkFRAME_ID; ++t) Tick(MoveRats);
        EXPECT_EQ(rat.action, ratwalkFRAME_ID);
        EXPECT_EQ(rat.rect.bottom, 352);
        EXPECT_EQ(rat.velV, 0);
    }
}

// A rat walking off a ledge is put 4 px ahead and 2 px down in its falling
// frame, falls 4 px, then 8, 12, 16 and 20 px a tick, never faster, and
// lands running on the floor below at a random frame, its speed 0.
TEST_F(RatTest, ARatSteppingOffALedgeFallsFasterUpToTwentyAndLandsRunning)
{
    Ledge(3, 0, 9);
    Ledge(10, 0, 19);
    SpriteGH& rat = Rat(300, 96, 1, 1);
    rat.leaving = 1;
    RunWhileRunning(20);
    ASSERT_EQ(rat.action, ratfallFRAME_ID);
    EXPECT_EQ(rat.frameIndex, 1);
    EXPECT_EQ(rat.rect.bottom, 98);
    EXPECT_EQ(rat.leaving, 0);
    EXPECT_EQ(CentreX(rat.rect), 314 + 4);

    const std::vector<SInt16> drops{4, 8, 12, 16, 20, 20, 20, 20, 20, 20, 20, 20, 20};
    for (size_t i = 0; i < drops.size(); ++i) {
        const SInt16 bottom = rat.rect.bottom;
        Tick(MoveRats);
        EXPECT_EQ(rat.rect.bottom - bottom, drops[i]) << "tick " << i;
        ASSERT_EQ(rat.action, ratfallFRAME_ID);
    }
    EXPECT_EQ(rat.rect.bottom, 318);
    const UInt32 seed = mainSEED;
    Tick(MoveRats);
    UInt32 s = seed;
    EXPECT_EQ(rat.action, ratwalkFRAME_ID);
    EXPECT_EQ(rat.frameIndex, SubRandom_Seed(&s) & 3);
    EXPECT_EQ(rat.rect.bottom, 320);
    EXPECT_EQ(rat.velV, 0);
    EXPECT_EQ(rat.realRect, rat.rect);
}

// Where the floor 12 px ahead ends over the drop-off stamp (in the cell 8 px
// behind the centre and 8 px below the feet), a draw of 0 modulo 3 makes the
// rat walk off the ledge; any other draw, no stamp or floor still ahead does
// not. A rat walking off keeps running to the edge and falls.
TEST_F(RatTest, TheDropOffStampMakesARatWalkOffTheLedgeOnOneDrawInThree)
{
    const struct {
        bool stamp;
        bool hit;
        SInt16 x;
        UInt8 leaving;
    } cases[] = {{true, true, 308, 1}, {true, false, 308, 0}, {false, true, 308, 0}, {true, true, 300, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stamp " << c.stamp << ", hit " << c.hit << ", x " << c.x);
        EmptyRoom();
        Ledge(3, 0, 9);
        Ledge(10, 0, 19);
        walkertest::Set(8, 9, 3, c.stamp ? kDropOffLedgeStamp : 0);
        SpriteGH& rat = Rat(c.x, 96, 1, 1);
        mainSEED = SeedWhere([&](UInt32 d) { return (d % 3 == 0) == c.hit; });
        Tick(MoveRats);
        EXPECT_EQ(rat.leaving, c.leaving);
        if (!c.leaving) continue;
        RunWhileRunning(10);
        EXPECT_EQ(rat.action, ratfallFRAME_ID);
        EXPECT_EQ(rat.leaving, 0);
    }
}

// A rat or a grub looking ahead turns at a wall 12 px before its feet, at
// the end of its floor and where its rect reaches past the room's edge (a
// wide one, whose feet still have floor ahead); on open floor, and facing
// away from each of them, it walks on. Each case also mirrored.
TEST_F(RatTest, ARatOrAGrubTurnsAtAWallALedgeEndOrTheRoomsEdge)
{
    enum Obstacle { kOpen, kWall, kLedgeEnd, kRoomEdge };
    const struct {
        const char* what;
        Obstacle obstacle;
    } cases[] = {
        {"open floor", kOpen}, {"a wall", kWall}, {"a ledge's end", kLedgeEnd}, {"the room's edge", kRoomEdge}};
    const struct {
        UInt8 kind;
        SInt16 action;
    } walkers[] = {{2, ratwalkFRAME_ID}, {11, grubFRAME_ID}};
    for (const auto& c : cases)
        for (const bool mirrored : {false, true}) {
            // Built facing right with the obstacle on the right of x 310,
            // then mirrored about the room's middle.
            EmptyRoom();
            if (c.obstacle == kLedgeEnd) {
                mirrored ? Ledge(8, 10, 19) : Ledge(8, 0, 9);
            } else {
                Ledge(8, 0, 19);
            }
            if (c.obstacle == kWall) Column(mirrored ? 9 : 10, 6, 7, movertest::kSolid);
            const SInt8 right = mirrored ? -1 : 1;
            for (const auto& walker : walkers)
                for (const bool towards : {true, false}) {
                    SCOPED_TRACE(testing::Message()
                                 << "kind " << int(walker.kind) << ", " << c.what << (mirrored ? ", mirrored" : "")
                                 << (towards ? ", facing it" : ", facing away"));
                    const SInt8 facing = towards ? right : SInt8(-right);
                    SpriteGH& pest = Pest(walker.kind, walker.action, 0, mirrored ? 330 : 310, 256, facing, 2);
                    if (c.obstacle == kRoomEdge) {
                        // 40 px wide, its outer edge past the room's.
                        pest.rect.left = mirrored ? SInt16(-1) : SInt16(600);
                        pest.rect.right = SInt16(pest.rect.left + 40);
                    }
                    pest.ropeIndex = 1;  // no random turn
                    WalkerLookAhead(pest);
                    const bool turns = towards && c.obstacle != kOpen;
                    EXPECT_EQ(pest.facing, turns ? SInt8(-facing) : facing);
                    EXPECT_EQ(pest.velH, 2 * pest.facing);
                    EXPECT_EQ(pest.leaving, 0);
                }
        }
}

// A rope reaching the room's left edge: the scan for the rope's left column
// stops one pixel outside the room instead of running on along the edge
// pixel the probes repeat there.
TEST_F(RatTest, ARopeAtTheRoomsLeftEdgeEndsTheScanForItsColumn)
{
    constexpr SInt16 kWideRope = 9;
    room->PaintMask(kWideRope, [](int, int y) { return y >= 16 ? 41 : 0; });
    Ledge(8, 0, 19);
    room->Put(4, 0, 8, kWideRope);
    SpriteGH& rat = Rat(24, 256, -1, 1);
    Tick(MoveRats);
    ASSERT_EQ(rat.action, ratfallFRAME_ID);
    EXPECT_EQ(CentreX(rat.rect), -1 + 5 + 6);
}

// The game-over rats run on a straight line at their speed, their draw
// rects made and frames stepped; each draws one number a call for a random
// turn (1 in 100), and one more than 96 px past the hero's centre turns
// when it faces away from him. The walk leaves pestNum at -1.
TEST_F(RatTest, TheGameOverRatsTurnOnceMoreThanNinetySixPixelsPastTheHero)
{
    HERO.rect = Rect{300, 390, 364, 410};  // centre 400
    const struct {
        SInt16 offset;  // rat centre - hero centre
        SInt8 facing;
        bool randomTurn;
        bool turns;
    } cases[] = {
        {-97, -1, false, true}, {-96, -1, false, false}, {-97, 1, false, false}, {97, 1, false, true},
        {96, 1, false, false},  {97, -1, false, false},  {20, 1, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << ", facing " << int(c.facing));
        SpriteGH& rat = Pest(2, ratwalkFRAME_ID, 3, SInt16(400 + c.offset), 360, c.facing, 2);
        const SInt16 top = rat.rect.top;
        mainSEED = SeedWhere([&](UInt32 d) { return (d % 100 == 0) == c.randomTurn; });
        const UInt32 seed = mainSEED;
        MoveDeathRats();
        const SInt8 facing = c.turns ? SInt8(-c.facing) : c.facing;
        EXPECT_EQ(DrawsSince(seed), 1);
        EXPECT_EQ(rat.facing, facing);
        EXPECT_EQ(rat.flipH, facing < 0 ? 1 : 0);
        EXPECT_EQ(rat.velH, 2 * facing);
        EXPECT_EQ(CentreX(rat.rect), 400 + c.offset + 2 * facing);
        EXPECT_EQ(rat.rect.top, top);
        EXPECT_EQ(rat.frameIndex, 0);
        EXPECT_EQ(rat.drawRect, rat.rect);  // the view is the whole room
        EXPECT_EQ(pestNum, -1);
    }
}

}  // namespace
