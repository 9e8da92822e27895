// Lifts turning back: at walls and floors, pulled out of a wall with their
// riders, at each other, and at the room's stoppers.
#include "game/rooms/LiftBounce.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/rooms/Levels.h"
#include "game/rooms/ExitZones.h"
#include "tests/game/rooms/LiftRoom.h"

namespace {

class LiftBounce : public lifttest::LiftRoom {
protected:
    void SetUp() override
    {
        LiftRoom::SetUp();
        heroFILE.skill = 1;  // 3 px a tick
    }
    static SpriteGH& Make(SInt16 column, SInt16 row, SInt16 stamp)
    {
        const Rect r = lifttest::CellRect(column, row);
        NewLift(lifttest::Cell(column, row), SInt16(r.left + 16), r.top, stamp);
        EXPECT_GE(liftNum, 0);
        return _LIFT[UInt32(std::max<SInt8>(liftNum, 0))];
    }
};

// Between two walls, or a ceiling and a floor, a platform goes back and
// forth for ever: it never enters a wall, a lift moving down turns 24 px
// above the floor, and its rider moves by its move in every tick, the pull
// out of the wall included.
TEST_F(LiftBounce, APlatformReversesAtWallsCarryingItsRider)
{
    const struct {
        const char* name;
        SInt16 column, row, stamp;
        std::function<void()> walls;
        SInt16 Rect::*low;
        SInt16 Rect::*high;
        SInt16 lowest, highest;  // the low edge's least, the high edge's most
    } cases[] = {
        {"sideways", 5, 5, 2305,
         [this] {
             WallColumn(2, 0, 14);
             WallColumn(12, 0, 14);
         },
         &Rect::left, &Rect::right, 96, 384},
        {"up and down", 5, 3, 2561,
         [this] {
             WallRow(1, 0, 19);
             WallRow(12, 0, 19);
         },
         &Rect::top, &Rect::bottom, 65, 359},
    };
    for (const auto& c : cases) {
        herotest::ClearRoomPieces();
        herotest::AllOff(_LIFT);
        c.walls();
        SpriteGH& lift = Make(c.column, c.row, c.stamp);
        Ride(lift);
        SInt16 lowest = 32767, highest = -32767;
        int turns = 0;
        for (int t = 0; t < 400; ++t) {
            const Rect liftBefore = lift.rect, heroBefore = HERO.rect;
            const SInt8 facing = lift.facing, vDirection = lift.vDirection;
            Tick();
            ASSERT_EQ(HERO.rect.left - heroBefore.left, lift.rect.left - liftBefore.left) << c.name << " tick " << t;
            ASSERT_EQ(HERO.rect.top - heroBefore.top, lift.rect.top - liftBefore.top) << c.name << " tick " << t;
            lowest = std::min(lowest, lift.rect.*c.low);
            highest = std::max(highest, lift.rect.*c.high);
            if (lift.facing != facing || lift.vDirection != vDirection) ++turns;
        }
        EXPECT_EQ(lowest, c.lowest) << c.name;
        EXPECT_EQ(highest, c.highest) << c.name;
        EXPECT_GE(turns, 4) << c.name;
        EXPECT_EQ(lift.velH * lift.facing + lift.velV * lift.vDirection, 3) << c.name << ": speed kept";
    }
}

// A lift whose leading edge went 3 px into a wall is pulled back 3 px with
// its rider, then moves the other way.
TEST_F(LiftBounce, ALiftInAWallIsPulledBackWithItsRider)
{
    WallColumn(12, 0, 14);  // from x 384
    SpriteGH& lift = Make(9, 5, 2305);
    OffsetSprite(lift, SInt16(387 - lift.rect.right), 0);
    Ride(lift);
    const Rect rider = HERO.rect;
    BounceLifts();
    EXPECT_EQ(lift.rect.right, 384);
    EXPECT_EQ(lift.realRect.right, 384);
    EXPECT_EQ(HERO.rect.left, rider.left - 3);
    EXPECT_EQ(lift.facing, -1);
    EXPECT_EQ(lift.velH, -3);
    Tick();
    EXPECT_EQ(lift.rect.right, 381);
}

// Two lifts meeting head on both turn; one catching up with a slower one
// going its way turns alone.
TEST_F(LiftBounce, LiftsTurnAtEachOther)
{
    for (bool headOn : {true, false}) {
        herotest::AllOff(_LIFT);
        SpriteGH& a = Make(4, 5, 2305);
        SpriteGH& b = Make(9, 5, headOn ? 2304 : 2305);
        if (!headOn) b.velH = 1;
        const SInt8 bFacing = b.facing;
        int t = 0;
        while (a.facing == 1 && t++ < 100) Tick();
        ASSERT_EQ(a.facing, -1) << headOn;
        EXPECT_EQ(a.velH, -3);
        EXPECT_EQ(b.facing, headOn ? 1 : bFacing) << headOn;
        EXPECT_LE(a.rect.right, b.rect.right);
    }
}

// Stamp 2568 stops only lifts moving left, 2569 only lifts moving right: a
// lift that meets its zone turns and is put beside it (its zone narrowed by
// 3 px for a lift moving sideways); one going the other way passes.
TEST_F(LiftBounce, OneWayStoppersTurnOnlyTheirWay)
{
    const struct {
        UInt16 stopper;
        SInt16 column, stamp;
        bool stops;
        SInt16 Rect::*edge;
        SInt16 at;
    } cases[] = {
        {2568, 14, 2304, true, &Rect::left, 349},
        {2568, 5, 2305, false, &Rect::left, 0},
        {2569, 5, 2305, true, &Rect::right, 323},
        {2569, 14, 2304, false, &Rect::left, 0},
    };
    for (const auto& c : cases) {
        herotest::AllOff(_LIFT);
        ClearStoppers();
        mainLEVEL.SetPiece(8, lifttest::Cell(10, 5), c.stopper);
        SetupStopper(lifttest::Cell(10, 5));
        SpriteGH& lift = Make(c.column, 5, c.stamp);
        const SInt8 facing = lift.facing;
        bool crossed = false;
        int t = 0;
        for (; t < 200 && lift.facing == facing; ++t) {
            Tick();
            crossed = crossed || (facing == 1 ? lift.rect.left > 352 : lift.rect.right < 320);
        }
        if (c.stops) {
            ASSERT_EQ(lift.facing, -facing) << c.stopper << " from " << c.column;
            EXPECT_EQ(lift.rect.*c.edge, c.at) << c.stopper;
            EXPECT_EQ(lift.rect.right - lift.rect.left, 64);
            EXPECT_FALSE(crossed);
        } else {
            EXPECT_TRUE(crossed) << c.stopper << " from " << c.column;
        }
    }
    mainLEVEL.SetPiece(8, lifttest::Cell(10, 5), 0);
}

// Moving left at 4 px a tick a lift looks 2 px further ahead for stoppers
// than at 3 or 5; and a lift in a stopper's zone (widened by 8 px) does not
// turn off other lifts.
TEST_F(LiftBounce, StopperLookAheadAndZones)
{
    mainLEVEL.SetPiece(8, lifttest::Cell(10, 5), 2568);  // leftStop x 336..352
    const struct {
        const char* name;
        bool stopper;
        SInt32 speed;
        SInt16 left;
        bool other, turns;
    } cases[] = {
        {"speed 3 short of it", true, -3, 351, false, false},
        {"speed 4 reaches it", true, -4, 351, false, true},
        {"speed 5 short of it", true, -5, 351, false, false},
        {"another lift in a zone", true, -3, 355, true, false},
        {"another lift, no stopper", false, -3, 355, true, true},
    };
    for (const auto& c : cases) {
        herotest::AllOff(_LIFT);
        ClearStoppers();
        if (c.stopper) SetupStopper(lifttest::Cell(10, 5));
        SpriteGH& lift = Make(12, 5, 2304);
        OffsetSprite(lift, SInt16(c.left - lift.rect.left), 0);
        lift.velH = c.speed;
        if (c.other) {
            SpriteGH& place = _LIFT[2];
            StartAction(place, platformFRAME_ID);
            place.rect = Rect{160, 300, 176, 364};
            place.Activate();
            place.solid = 1;
        }
        BounceLifts();
        EXPECT_EQ(lift.facing, c.turns ? 1 : -1) << c.name;
    }
    mainLEVEL.SetPiece(8, lifttest::Cell(10, 5), 0);
}

// The probe point of the leading edge.
TEST_F(LiftBounce, TheProbeLiesAheadOfTheLeadingEdge)
{
    SpriteGH& lift = _LIFT[0];
    lift.realRect = Rect{100, 200, 116, 263};
    const struct {
        SInt8 facing, vDirection;
        SInt16 h, v;
    } cases[] = {{-1, 0, 199, 108}, {1, 0, 263, 108}, {0, -1, 231, 99}, {0, 1, 231, 140}, {1, 1, 263, 140}};
    for (const auto& c : cases) {
        lift.facing = c.facing;
        lift.vDirection = c.vDirection;
        const Point p = CalcLiftCheck(&lift);
        EXPECT_EQ(p.h, c.h) << int(c.facing) << ", " << int(c.vDirection);
        EXPECT_EQ(p.v, c.v) << int(c.facing) << ", " << int(c.vDirection);
    }
}

}  // namespace
