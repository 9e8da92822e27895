// The lasers: a shot's flight from its emitter to the emitter opposite and
// back to idle, the timer's firing order and rhythm (one sound a shot),
// order entries naming no placed slot, and the hero burnt only by a lit beam.
#include "game/creatures/Lasers.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/ProgramUtils.h"
#include "game/creatures/HeroHits.h"
#include "game/rooms/MechanismPlacement.h"
#include "game/rooms/PieceTags.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/RoomFixture.h"
#include "tests/game/TestVoices.h"
#include "tests/game/hero/HeroTestSupport.h"

namespace {

constexpr SInt16 kLaserColumns = 20, kLaserRows = 8;
constexpr SInt16 kLaserRow = 3;  // the emitters' row: y 96 .. 128, centre 112

SInt32 LaserCell(SInt16 column, SInt16 row = kLaserRow)
{
    return SInt32(row) * kLaserColumns + column;
}

// A beam's hit rect: its rect inset 4 px left and right, 6 px top and bottom.
Rect HitRect(const Rect& r)
{
    return Rect{SInt16(r.top + 6), SInt16(r.left + 4), SInt16(r.bottom - 6), SInt16(r.right - 4)};
}

// A room of 20 x 8 cells (640 px wide), the lasers and their timer off; the
// beam's end frame 16 x 16, its segment frame 8 wide (the step); voices of
// the test's own.
class Lasers : public ::testing::Test {
protected:
    void SetUp() override
    {
        APPL.level = &mainLEVEL;
        SizeEveryFrame(16, 16);
        laserFRAME[1].setFrame(0, 0, 8, 16);
        herotest::AllOff(_LASER);
        laserTIMER = LaserTimer{};
        savedSeed = mainSEED;
        HERO.rect = HERO.realRect = Rect{-500, -500, -440, -470};
    }
    void TearDown() override
    {
        for (UInt32 i = 0; i < _LASER.Size(); ++i) {
            _LASER[i].Reset();
            _LASER[i].on = 0;
        }
        laserTIMER = LaserTimer{};
        mainSEED = savedSeed;
        SizeEveryFrame(16, 16);
    }
    static void Emitter(SInt16 column, UInt16 piece) { mainLEVEL.SetPiece(7, LaserCell(column), piece); }
    // Whether the laser was fired on the tick just run: lit, growing, and
    // still two end frames long.
    static bool JustFired(const SpriteGH& laser)
    {
        return laser.action == laserFRAME_ID && laser.mode == 0 && laser.rect.right - laser.rect.left == 32;
    }
    // The voices playing laserSND.
    int LaserSounds() const
    {
        int n = 0;
        for (const MixerChannel& v : sounds.voices) n += v.CurrentSound() == &laserSND ? 1 : 0;
        return n;
    }
    // One tick; the slots fired on it (-1: none), one sound for each.
    std::vector<int> Tick()
    {
        sounds.Hush();
        MoveLasers();
        std::vector<int> fired;
        for (UInt32 i = 0; i < _LASER.Size(); ++i)
            if (_LASER[i].on && JustFired(_LASER[i])) fired.push_back(int(i));
        EXPECT_EQ(LaserSounds(), int(fired.size()));
        return fired;
    }

    RoomFixture room{kLaserColumns, kLaserRows};
    herotest::SavedApplRoom savedAppl;
    TestVoices sounds{{&laserSND, &yellSND}};
    UInt32 savedSeed = 0;
};

// One shot from each kind of emitter, alone in the timer (fired on the
// first tick): it starts two end frames long, 12 px out of its emitter's
// centre (16 px further out of 911 and 912), grows four 8-px steps a tick
// until the piece opposite lies under its probe (8 px in from its leading
// end for 140/141 and 908/909, 24 px in for 911/912), then draws its tail
// after it four steps a tick until it is two end frames long again, shows
// its end frame for a tick and goes idle. Its hit rect is the rect inset 4
// by 6, lit or idle.
TEST_F(Lasers, AShotGrowsToTheEmitterOppositeThenItsTailFollowsAndItGoesIdle)
{
    const struct {
        const char* what;
        UInt16 emitter, farPiece;
        UInt16 lane;
        Rect fired;     // after the firing tick
        int reachTick;  // the tick it turns to shrinking
        Rect reached;   // its rect then
        int endTick;    // the tick it shows its end frame, two end frames long at its far end
    } cases[] = {
        // Centre 80 + 12: 84 .. 100, made 32 wide from its left. The probe
        // at right - 8 reaches column 12 (x 384) after 35 steps.
        {"140 to 141, right", 140, 141, 0, {104, 84, 120, 116}, 10, {104, 84, 120, 396}, 19},
        {"the lower lane, 16 px down", 140, 141, 1, {120, 84, 136, 116}, 10, {120, 84, 136, 396}, 19},
        // Centre 400 - 12: 380 .. 396, made 32 wide from its right.
        {"141 to 140, left", 141, 140, 0, {104, 364, 120, 396}, 10, {104, 84, 120, 396}, 19},
        {"909 to 908, left", 909, 908, 0, {104, 364, 120, 396}, 10, {104, 84, 120, 396}, 19},
        // 911 fires 16 px further left: 68 .. 100; the probe at right - 24
        // reaches 912 in column 12 after 39 steps.
        {"911 to 912, right", 911, 912, 0, {104, 68, 120, 100}, 11, {104, 68, 120, 412}, 21},
        {"912 to 911, left", 912, 911, 0, {104, 380, 120, 412}, 11, {104, 68, 120, 412}, 21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        herotest::ClearRoomPieces();
        herotest::AllOff(_LASER);
        laserTIMER = LaserTimer{};
        // Emitters 140, 908 and 911 stand in column 2, the others in column
        // 12; the marker two cells toward the room's middle.
        const bool fromLeft = c.emitter == 140 || c.emitter == 908 || c.emitter == 911;
        Emitter(fromLeft ? 2 : 12, c.emitter);
        Emitter(fromLeft ? 12 : 2, c.farPiece);
        PlaceLaser(LaserCell(fromLeft ? 4 : 10), fromLeft ? 3592 : 3591);
        ASSERT_EQ(laserTIMER.count, 2);
        laserTIMER.order[0] = laserTIMER.order[1] = UInt8(c.lane);  // this lane alone
        laserTIMER.step = 1;
        laserTIMER.spacing = laserTIMER.cyclePause = 100;
        laserTIMER.on = 1;
        SpriteGH& laser = _LASER[c.lane];
        const SInt16 facing = laser.facing;
        Rect end = c.reached;
        if (facing == 1)
            end.left = SInt16(end.right - 32);
        else
            end.right = SInt16(end.left + 32);

        EXPECT_EQ(Tick(), std::vector<int>{int(c.lane)});
        EXPECT_EQ(laser.rect, c.fired);
        EXPECT_EQ(laser.frameIndex, 1);
        EXPECT_EQ(laser.velH, 8);
        EXPECT_EQ(laser.flipH, facing == -1 ? 1 : 0);
        EXPECT_EQ(laser.glow, 32);
        EXPECT_EQ(laser.prevAction, -1);
        EXPECT_EQ(laser.realRect, HitRect(c.fired));
        for (int tick = 2; tick <= c.endTick + 1; ++tick) {
            SCOPED_TRACE(tick);
            const Rect before = laser.rect;
            const std::vector<int> fired = Tick();
            EXPECT_TRUE(fired.empty());
            if (tick < c.reachTick) {
                // Four steps at the leading end.
                EXPECT_EQ(laser.mode, 0);
                EXPECT_EQ(laser.rect.right - before.right, facing == 1 ? 32 : 0);
                EXPECT_EQ(before.left - laser.rect.left, facing == 1 ? 0 : 32);
            } else if (tick == c.reachTick) {
                EXPECT_EQ(laser.mode, 1);
                EXPECT_EQ(laser.rect, c.reached);
            } else if (tick < c.endTick) {
                // Four steps at the tail.
                EXPECT_EQ(laser.frameIndex, 1);
                EXPECT_EQ(laser.rect.left - before.left, facing == 1 ? 32 : 0);
                EXPECT_EQ(before.right - laser.rect.right, facing == 1 ? 0 : 32);
            } else if (tick == c.endTick) {
                EXPECT_EQ(laser.frameIndex, 0);
                EXPECT_EQ(laser.action, laserFRAME_ID);
                EXPECT_EQ(laser.rect, end);
            } else {
                EXPECT_EQ(laser.action, -1);
                EXPECT_EQ(laser.rect, end);
            }
        }
        EXPECT_EQ(laser.realRect, HitRect(end));
        EXPECT_EQ(_LASER[1 - c.lane].action, -1);  // the other lane never fired
    }
    EXPECT_EQ(mainSEED, savedSeed);  // no random draw
}

// A beam whose far end is reached on the first step of a tick turns to
// shrinking without growing; one that finds no far end grows four steps a
// tick up to the room's edge and stays lit there.
TEST_F(Lasers, ABeamTurnsOnItsFirstStepOrGrowsOnToTheRoomsEdge)
{
    Emitter(2, 140);
    Emitter(4, 141);  // x 128: the probe at right - 8 finds it after 3 steps
    PlaceLaser(LaserCell(3), 3592);
    laserTIMER.count = 1;
    laserTIMER.step = 1;
    laserTIMER.spacing = laserTIMER.cyclePause = 200;
    laserTIMER.on = 1;
    SpriteGH& laser = _LASER[0];
    Tick();
    Tick();
    EXPECT_EQ(laser.rect.right, 140);  // three steps: 116 + 24
    EXPECT_EQ(laser.mode, 1);
    // Growing again with the far end already under its probe: it turns
    // without a step.
    laser.rect.right = 136;
    laser.mode = 0;
    Tick();
    EXPECT_EQ(laser.rect.right, 136);
    EXPECT_EQ(laser.mode, 1);

    // No far end: 32 px a tick, then held at the room's right edge.
    mainLEVEL.SetPiece(7, LaserCell(4), 0);
    laserTIMER.countdown = 0;
    Tick();  // fired again from its emitter: 84 .. 116
    EXPECT_EQ(laser.rect.right, 116);
    Tick();
    EXPECT_EQ(laser.rect.right, 148);
    for (int i = 0; i < 40; ++i) Tick();
    EXPECT_EQ(laser.rect, (Rect{104, 84, 120, 640}));
    EXPECT_EQ(laser.action, laserFRAME_ID);
    EXPECT_EQ(laser.mode, 0);
}

// Two emitters, four slots, the order "1st" to "4th" given as 3, 1, 4, 2:
// a shot every spacing + 1 ticks, the cycle pause + 1 after the last entry,
// forwards from entry 0 or backwards from entry count - 1. A timer that is
// off fires nothing and one with no lasers switches itself off; idle beams'
// hit rects still follow their rects.
TEST_F(Lasers, TheTimerFiresTheOrderInItsRhythmForwardsOrBackwards)
{
    Emitter(2, 140);
    Emitter(12, 141);
    Emitter(4, 908);
    Emitter(14, 909);
    PlaceLaser(LaserCell(3), 3592);   // slots 0 and 1
    PlaceLaser(LaserCell(13), 3591);  // slots 2 and 3, from 909
    ASSERT_EQ(laserTIMER.count, 4);
    const UInt8 order[6] = {2, 0, 3, 1, 0, 0};
    const struct {
        SInt8 step, current;
        std::vector<std::vector<int>> shots;  // ticks 1 .. 20
    } cases[] = {
        {1, 0, {{}, {}, {2}, {}, {}, {0}, {}, {}, {3}, {}, {}, {1}, {}, {}, {}, {}, {}, {2}, {}, {}}},
        {-1, 3, {{}, {}, {1}, {}, {}, {3}, {}, {}, {0}, {}, {}, {2}, {}, {}, {}, {}, {}, {1}, {}, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.step));
        herotest::AllOff(_LASER);
        for (UInt32 i = 0; i < 4; ++i) {
            _LASER[i].on = 1;
            _LASER[i].action = -1;
        }
        std::copy(order, order + 6, laserTIMER.order);
        laserTIMER.step = c.step;
        laserTIMER.current = c.current;
        laserTIMER.spacing = laserTIMER.countdown = 2;
        laserTIMER.cyclePause = 5;
        laserTIMER.on = 1;
        for (size_t tick = 0; tick < c.shots.size(); ++tick) EXPECT_EQ(Tick(), c.shots[tick]) << "tick " << tick + 1;
    }

    // Off: nothing fires, and an idle beam's hit rect follows its rect.
    herotest::AllOff(_LASER);
    _LASER[0].on = 1;
    _LASER[0].action = -1;
    _LASER[0].rect = Rect{100, 200, 120, 240};
    laserTIMER.on = 0;
    laserTIMER.countdown = 0;
    EXPECT_TRUE(Tick().empty());
    EXPECT_EQ(_LASER[0].realRect, HitRect(_LASER[0].rect));
    EXPECT_EQ(laserTIMER.countdown, 0);
    // On with no lasers counted: switched off.
    laserTIMER.on = 1;
    laserTIMER.count = 0;
    EXPECT_TRUE(Tick().empty());
    EXPECT_EQ(laserTIMER.on, 0);
}

// An order entry naming a slot the room did not place (the count or past it,
// past the pool, or negative) fires nothing, and the rhythm goes on as if it had
// fired: so does an entry the timer reaches past its six order entries.
TEST_F(Lasers, AnOrderEntryOutsideThePlacedSlotsFiresNothing)
{
    const struct {
        const char* what;
        SInt8 count;
        UInt8 order[6];
        std::vector<std::vector<int>> shots;  // ticks 1 .. 8, spacing 0, pause 1
    } cases[] = {
        {"entry 4 of two lasers", 2, {1, 4, 0, 0, 0, 0}, {{1}, {}, {}, {1}, {}, {}, {1}, {}}},
        {"entry 2 of two lasers, the count itself", 2, {1, 2, 0, 0, 0, 0}, {{1}, {}, {}, {1}, {}, {}, {1}, {}}},
        {"entry -1", 2, {255, 0, 0, 0, 0, 0}, {{}, {0}, {}, {}, {0}, {}, {}, {0}}},
        {"slot 6, past the pool", 7, {6, 1, 2, 3, 4, 5}, {{}, {1}, {2}, {3}, {4}, {5}, {}, {}}},
        {"a seventh entry", 7, {0, 1, 2, 3, 4, 5}, {{0}, {1}, {2}, {3}, {4}, {5}, {}, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (UInt32 i = 0; i < _LASER.Size(); ++i) {
            _LASER[i].Reset();
            _LASER[i].on = 1;
            _LASER[i].action = -1;
            _LASER[i].homeIndex = LaserCell(2);
            _LASER[i].facing = 1;
        }
        laserTIMER = LaserTimer{};
        laserTIMER.count = c.count;
        std::copy(c.order, c.order + 6, laserTIMER.order);
        laserTIMER.step = 1;
        laserTIMER.cyclePause = 1;
        laserTIMER.on = 1;
        for (size_t tick = 0; tick < c.shots.size(); ++tick) {
            for (UInt32 i = 0; i < _LASER.Size(); ++i) _LASER[i].action = -1;
            EXPECT_EQ(Tick(), c.shots[tick]) << "tick " << tick + 1;
        }
    }
}

// HeroCheckHits: a hero inside an idle beam's hit rect is not burnt; the
// same beam, once fired, burns him.
TEST_F(Lasers, OnlyALitBeamBurnsTheHero)
{
    const auto savedExit = heroFILE.info.exitToLevel;
    heroFILE.info.exitToLevel = 0;
    Emitter(2, 140);
    Emitter(12, 141);
    PlaceLaser(LaserCell(3), 3592);
    laserTIMER.count = 1;
    laserTIMER.step = 1;
    laserTIMER.spacing = laserTIMER.cyclePause = 3;
    laserTIMER.countdown = 2;
    laserTIMER.on = 1;
    SpriteGH& laser = _LASER[0];
    laser.rect = Rect{100, 80, 120, 120};

    HERO.Reset();
    for (UInt8& c : HERO.conditionFlags) c = 0;
    herotest::StandHeroAt(Rect{88, 90, 120, 106});
    HERO.on = HERO.alive = 1;
    HERO.health = 100;
    HERO.realRect = HERO.rect;
    for (int tick = 1; tick <= 2; ++tick) {
        MoveLasers();
        HeroCheckHits();
        EXPECT_EQ(HERO.alive, 1) << tick;
        EXPECT_NE(HERO.action, burnFRAME_ID) << tick;
    }
    MoveLasers();
    ASSERT_EQ(laser.action, laserFRAME_ID);
    HeroCheckHits();
    EXPECT_EQ(HERO.action, burnFRAME_ID);
    EXPECT_EQ(HERO.alive, 0);

    HERO.Reset();
    HERO.on = HERO.alive = 0;
    heroFILE.info.exitToLevel = savedExit;
}

}  // namespace
