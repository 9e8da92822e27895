// Floating logs: bobbing on the water line, tipping over a lip with the
// hero, plunging, resurfacing at the new water line, leaving the room.
#include "game/rooms/Logs.h"

#include <gtest/gtest.h>

#include "game/rooms/Lifts.h"
#include "tests/game/rooms/LiftRoom.h"

namespace {

class Logs : public lifttest::LiftRoom {
protected:
    void SetUp() override
    {
        LiftRoom::SetUp();
        SizeFrame(logfloatFRAME[0], 64, 16);
        for (Frame& f : logfallFRAME) SizeFrame(f, 64, 16);
    }
    // A floating log as its generator makes it: drifting 2 px a tick toward
    // `facing`, its centre on the water line, cut 8 px below it.
    static SpriteGH& Float(SInt16 left, SInt16 waterLine, SInt8 facing)
    {
        liftNum = 15;
        SpriteGH& log = _LIFT[15];
        log.Reset();
        StartAction(log, logfloatFRAME_ID);
        log.rect = Rect{SInt16(waterLine - 8), left, SInt16(waterLine + 8), SInt16(left + 64)};
        log.Activate();
        log.facing = facing;
        log.flipH = facing == -1 ? 1 : 0;
        log.velH = 2 * facing;
        log.velV = 1;
        log.fallTop = waterLine;
        log.solid = 1;
        log.clipRect = mainLEVEL.bounds;
        log.clipRect.bottom = SInt16(waterLine + 8);
        SetSpriteReal(&log, 1);
        return log;
    }
};

// Above its water line a log is pulled down by 1 a tick, below it pushed up
// by up to 2; on the line it keeps its speed.
TEST_F(Logs, BobLogPullsTowardTheWaterLine)
{
    SpriteGH& log = Float(100, 200, 1);
    const struct {
        SInt16 centre;
        SInt32 speed, after;
    } cases[] = {
        {200, 3, 3}, {200, -2, -2}, {190, 0, 1}, {190, -1, 0}, {190, -3, -1}, {210, 3, 1}, {210, 1, 0}, {210, -2, -3},
    };
    for (const auto& c : cases) {
        log.rect.top = SInt16(c.centre - 8);
        log.rect.bottom = SInt16(c.centre + 8);
        log.velV = c.speed;
        BobLog();
        EXPECT_EQ(log.velV, c.after) << c.centre << ", " << c.speed;
    }
}

// The whole fall: the log drifts right with the hero on it until the lip
// piece lies 8 px behind its centre, tips over (no longer stood on), throws
// the hero off facing its way, falls, plunges into the water below with a
// splash, comes back up and floats on at the new water line.
TEST_F(Logs, ALogTipsAtALipPlungesAndFloatsAtTheNewWaterLine)
{
    mainLEVEL.SetPiece(6, lifttest::Cell(10, 8), 16188);                   // the lip: x 320..351
    for (SInt16 c = 0; c < 20; ++c) room.Put(3, c, 12, lifttest::kWater);  // water from y 384
    SpriteGH& log = Float(200, 256, 1);
    Ride(log);
    HERO.facing = -1;
    HERO.flipH = 1;

    int t = 0;
    while (log.action == logfloatFRAME_ID && t++ < 100) {
        const Rect rider = HERO.rect;
        const Rect before = log.rect;
        Tick();
        if (log.action == logfloatFRAME_ID) {
            ASSERT_EQ(HERO.rect.left - rider.left, log.rect.left - before.left) << "carried, tick " << t;
            ASSERT_EQ(HERO.rect.top - rider.top, log.rect.top - before.top) << "carried, tick " << t;
        }
    }
    ASSERT_EQ(log.action, logfallFRAME_ID);
    // Tested at centre 328 (the lip's cell 8 px behind), then moved twice.
    EXPECT_EQ(CentreX(log.rect), 332);
    EXPECT_EQ(log.solid, 0);
    EXPECT_EQ(log.clipRect, mainLEVEL.bounds);
    EXPECT_EQ(HERO.action, midairFRAME_ID);
    EXPECT_EQ(HERO.facing, 1);
    EXPECT_EQ(HERO.flipH, 0);
    EXPECT_EQ(HERO.velH, 8);
    EXPECT_EQ(HERO.platform, nullptr);
    EXPECT_EQ(CheckLifts(CentreX(log.rect), SInt16(log.rect.top + 2)), 0);

    while (log.animDir == 1 && t++ < 200) Tick();
    ASSERT_EQ(log.animDir, -1) << "plunged";
    const auto splashes = Splashes();
    ASSERT_EQ(splashes.size(), 1u);
    EXPECT_EQ(log.fallTop, 383) << "the water's surface";
    EXPECT_EQ(splashes[0].v, 391);
    EXPECT_EQ(splashes[0].kind, 0);
    EXPECT_EQ(splashes[0].scale, 65536);
    EXPECT_EQ(log.clipRect.bottom, 391);

    while (log.action == logfallFRAME_ID && t++ < 300) Tick();
    ASSERT_EQ(log.action, logfloatFRAME_ID);
    EXPECT_EQ(log.on, 1);
    EXPECT_EQ(log.solid, 1);
    EXPECT_EQ(log.animDir, 1);
    EXPECT_EQ(log.velH, 2);
    EXPECT_EQ(log.fallTop, 383);
    EXPECT_EQ(log.clipRect.bottom, 391);
    // It floats on: bobbing about the new line, found by the floor test.
    for (int i = 0; i < 40; ++i) Tick();
    EXPECT_EQ(log.action, logfloatFRAME_ID);
    EXPECT_NEAR(CentreY(log.rect), 383, 3);
    EXPECT_EQ(CheckLifts(CentreX(log.rect), SInt16(log.rect.top + 2)), 1);
}

// Moving left, the lip tips the log once it lies under the point 8 px
// behind (right of) its centre.
TEST_F(Logs, MovingLeftALipTipsTheLogFromBehindItsCentre)
{
    mainLEVEL.SetPiece(6, lifttest::Cell(5, 8), 16719);  // x 160..191
    SpriteGH& log = Float(300, 256, -1);
    int t = 0;
    while (log.action == logfloatFRAME_ID && t++ < 100) Tick();
    ASSERT_EQ(log.action, logfallFRAME_ID);
    // Tested at centre 182 (the lip 8 px ahead, at x 190), then moved twice.
    EXPECT_EQ(CentreX(log.rect), 178);
}

// A log leaving the room is switched off, unless a warp zone holds it; a
// falling log that misses the water goes off once it leaves the room.
TEST_F(Logs, LogsLeavingTheRoom)
{
    SpriteGH& log = Float(630, 256, 1);
    warpRectRIGHT = Rect{200, 640, 300, 960};
    for (int i = 0; i < 40; ++i) MoveLifts();
    EXPECT_EQ(log.on, 1) << "in the warp zone";
    warpRectRIGHT = Rect{0, 0, 0, 0};
    MoveLifts();
    EXPECT_EQ(log.on, 0);

    SpriteGH& falling = Float(300, 400, 1);
    AlignNextAction(&falling, logfallFRAME_ID, 0, 0, -1);
    falling.solid = 0;
    int t = 0;
    while (falling.on && t++ < 100) Tick();
    EXPECT_EQ(falling.on, 0);
    EXPECT_GE(falling.rect.top, 480);
}

// A room of water to its top edge: the plunging log's rise out of the water
// ends at the room's top, and the tick ends.
TEST_F(Logs, APlungeInARoomOfWaterEndsAtTheRoomsTop)
{
    for (SInt16 r = 0; r < 15; ++r)
        for (SInt16 c = 0; c < 20; ++c) room.Put(3, c, r, lifttest::kWater);
    SpriteGH& log = Float(300, 40, 1);
    AlignNextAction(&log, logfallFRAME_ID, 0, 0, -1);
    log.solid = 0;
    MoveLifts();
    EXPECT_EQ(log.animDir, -1);
    EXPECT_LE(log.rect.bottom, 8 + 8);
    EXPECT_GE(log.rect.bottom, 0);
}

}  // namespace
