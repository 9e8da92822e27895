// Stalactites: the shake before the fall, the fall's growing speed, the
// landing on floors and on lifts (a platform loses health and breaks, a log
// dips), and rooms where the fall or the rise would never end.
#include "game/creatures/Stalactites.h"

#include <gtest/gtest.h>

#include "game/rooms/RoomProbes.h"
#include "tests/game/rooms/BlastRoom.h"

namespace {

using namespace blasttest;

class Stalactites : public BlastRoom {
protected:
    // A hanging stalactite (16 x 16) in the top slot with its top-left
    // corner at (h, v).
    static SpriteGH& Hang(SInt16 h, SInt16 v, UInt16 timer, UInt32 slot = kStalacSlots - 1)
    {
        SpriteGH& s = _STALAC[slot];
        s.Reset();
        StartAction(s, stalacFRAME_ID);
        s.rect = Rect{v, h, SInt16(v + 16), SInt16(h + 16)};
        s.Activate();
        s.alive = 1;
        s.timer = timer;
        s.velV = 0;
        return s;
    }
    // Logic ticks until the stalactite is crushed or off (at most `limit`).
    static void FallUntilDone(const SpriteGH& s, int limit = 100)
    {
        for (int t = 0; t < limit && s.on && s.action != stalcrushFRAME_ID; ++t) MoveStalactites();
    }
};

// It hangs still until 20 ticks remain, then shakes right on even and left
// on odd timer values; once the timer is out it falls 4, 8, ... up to 24
// pixels a tick.
TEST_F(Stalactites, ItShakesForItsLastTwentyTicksThenFallsFasterUpToTwentyFour)
{
    const struct {
        UInt16 timer;
        SInt16 shift;
    } cases[] = {{21, 0}, {20, 1}, {19, -1}, {1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timer);
        const SpriteGH& s = Hang(160, 32, c.timer);
        MoveStalactites();
        EXPECT_EQ(s.rect.left, 160 + c.shift);
        EXPECT_EQ(s.rect.right, 176 + c.shift);
        EXPECT_EQ(s.rect.top, 32);
        EXPECT_EQ(s.timer, c.timer - 1);
    }

    const SpriteGH& s = Hang(160, 0, 0);
    const SInt16 tops[] = {4, 12, 24, 40, 60, 84, 108, 132};
    for (SInt16 top : tops) {
        MoveStalactites();
        EXPECT_EQ(s.rect.top, top);
    }
    EXPECT_EQ(s.velV, 24);
}

// Landing on a floor it is lifted until the point 2 pixels above its bottom
// is no longer floor: its lowest row lies on the floor's top row.
TEST_F(Stalactites, OnAFloorItBreaksWithItsLowestRowOnTheFloorsTop)
{
    Fill(8, 0, blasttest::kColumns - 1, kFloor);
    const SpriteGH& s = Hang(160, 40, 0);
    FallUntilDone(s);
    ASSERT_TRUE(s.on);
    EXPECT_EQ(s.action, stalcrushFRAME_ID);
    EXPECT_EQ(s.rect.bottom, 8 * 32 + 1);
    EXPECT_EQ(s.velV, 0);
    EXPECT_EQ(s.alive, 1);
}

// On a lift it breaks on the lift's top and rides it. A platform loses a
// point of health and breaks at 0 (stopped, no longer solid); one of -1
// never breaks; a floating log dips.
TEST_F(Stalactites, OnALiftItBreaksAndAPlatformLosesHealth)
{
    const struct {
        const char* what;
        SInt16 action;
        SInt8 health;
        SInt8 healthAfter;
        bool broken;
        SInt32 dvAfter;
    } cases[] = {
        {"platform of health 1", platformFRAME_ID, 1, 0, true, 0},
        {"platform of health 3", platformFRAME_ID, 3, 2, false, 0},
        {"platform that never breaks", platformFRAME_ID, -1, -1, false, 0},
        {"floating log", logfloatFRAME_ID, 1, 1, false, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PoolsOff();
        SpriteGH& lift = _LIFT[5];
        lift.Reset();
        StartAction(lift, c.action);
        lift.rect = Rect{200, 150, 216, 200};
        lift.Activate();
        lift.solid = 1;
        lift.health = c.health;
        lift.velH = 2;
        lift.velV = 0;
        const SpriteGH& s = Hang(160, 100, 0);

        FallUntilDone(s);

        ASSERT_TRUE(s.on);
        EXPECT_EQ(s.action, stalcrushFRAME_ID);
        EXPECT_EQ(s.rect.bottom, 201) << "the point 2 px above its bottom just above the lift";
        EXPECT_EQ(s.alive, 0);
        EXPECT_EQ(s.platform, &lift);
        EXPECT_EQ(s.heldSprite, &lift);
        EXPECT_EQ(lift.health, c.healthAfter);
        EXPECT_EQ(lift.solid, c.broken ? 0 : 1);
        EXPECT_EQ(lift.velH, c.broken ? 0 : 2);
        EXPECT_EQ(lift.velV, c.dvAfter);
        // Crushed, it falls no further.
        const Rect at = s.rect;
        MoveStalactites();
        EXPECT_EQ(s.rect.bottom, at.bottom);
    }
}

// Rooms where the fall or a rise finds no end: a stalactite inside rock
// rises out of it only to the room's top; one in water is gone; one
// falling through a room with no floor and a view reaching below it is
// switched off at the room's bottom. Each tick ends.
TEST_F(Stalactites, HostileRoomsEndTheirTicks)
{
    enum Ground { kRock, kWaterRoom, kBottomless };
    const struct {
        const char* what;
        Ground fill;
        bool on;
    } cases[] = {
        {"in rock", kRock, true},
        {"in water", kWaterRoom, false},
        {"through the room's bottom", kBottomless, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh(blasttest::kColumns, blasttest::kRows);
        if (c.fill != kBottomless)
            for (SInt16 row = 0; row < blasttest::kRows; ++row)
                Fill(row, 0, blasttest::kColumns - 1, c.fill == kRock ? kSolid : kWater);
        mainLEVEL.viewRect = Rect{0, 0, 30000, 640};
        const SpriteGH& s = Hang(160, 100, 0);

        for (int t = 0; t < 100; ++t) MoveStalactites();

        EXPECT_EQ(bool(s.on), c.on);
        if (c.fill == kRock) {
            EXPECT_EQ(s.action, stalcrushFRAME_ID);
            EXPECT_EQ(s.rect.bottom - 2, 0) << "risen to the room's top and no further";
        }
        if (c.fill == kBottomless) {
            EXPECT_LE(s.rect.top, blasttest::kRows * 32 + 24);
        }
    }
}

// Below the view it is switched off once its timer is out, not before.
TEST_F(Stalactites, BelowTheViewItGoesOnceItFalls)
{
    mainLEVEL.viewRect = Rect{0, 0, 64, 640};
    const SpriteGH& s = Hang(160, 100, 2);
    MoveStalactites();
    EXPECT_TRUE(s.on);
    MoveStalactites();
    MoveStalactites();
    EXPECT_FALSE(s.on);
}

}  // namespace
