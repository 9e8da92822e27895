// Pounders: their speed and gain by skill, the pause, fall, bounce, rest
// and climb of one cycle, the one sound a tick however many strike, the
// groan over the dead hero, and the walk out of a floor.
#include "game/creatures/Pounders.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/creatures/Traps.h"
#include "game/hero/HeroShared.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/TestVoices.h"
#include "tests/game/creatures/EffectRoom.h"
#include "tests/game/hero/HeroTestSupport.h"

namespace {

// Pounders 32 x 64 in the effect room, whose floor's top is at y = 320; a
// shaft whose top is 128 makes a pounder rest with its bottom at 240.
class Pounders : public ::testing::Test {
protected:
    static constexpr SInt16 kFloor = EffectRoom::kFloorTop, kRest = 240;

    void SetUp() override
    {
        APPL.level = &mainLEVEL;
        SizeEveryFrame(16, 16);
        pounderFRAME[0].setFrame(0, 0, 32, 64);
        savedSkill = heroFILE.skill;
        savedSound = whichPounderSound;
        savedShake = shakeCOUNT;
        savedShakeDir = shakeDIR;
        herotest::AllOff(_TRAP);
        HERO.Reset();
        HERO.on = HERO.alive = 1;
        HERO.rect = HERO.realRect = Rect{-500, -500, -440, -470};
    }
    void TearDown() override
    {
        herotest::AllOff(_TRAP);
        trapNum = -1;
        HERO.Reset();
        heroFILE.skill = savedSkill;
        whichPounderSound = savedSound;
        shakeCOUNT = savedShake;
        shakeDIR = savedShakeDir;
        SizeEveryFrame(16, 16);
    }
    // A pounder in trap slot `slot` over `column`, its bottom at `bottom`,
    // falling at `speed` with no pause left; trapNum on it.
    static SpriteGH& Pounder(SInt8 slot, SInt16 column, SInt16 bottom, SInt32 speed = 0)
    {
        SpriteGH& p = _TRAP[UInt32(slot)];
        p.Reset();
        StartAction(p, pounderFRAME_ID);
        p.rect = Rect{SInt16(bottom - 64), SInt16(column * 32), bottom, SInt16(column * 32 + 32)};
        p.homeRect = Rect{SInt16(kRest - 112), p.rect.left, SInt16(kRest + 80), p.rect.right};
        p.vDirection = 1;
        p.velV = speed;
        p.Activate();
        trapNum = slot;
        return p;
    }

    EffectRoom room;
    herotest::SavedApplRoom savedAppl;
    TestVoices sounds{{&pounderSND[0], &pounderSND[1], &tripSND}};
    SInt8 savedSkill = 0;
    UInt8 savedSound = 0, savedShake = 0;
    Point savedShakeDir{};
};

// The gain grows with the skill, the limit does not: from a standstill 32
// px an iteration comes after 16, 11, 7 and 4 iterations, never more. A
// skill outside the table gives 0 for both.
TEST_F(Pounders, TheyReachTheirTopSpeedSoonerAtAHigherSkill)
{
    const struct {
        SInt8 skill;
        SInt32 accel;
        int iterations;
    } cases[] = {{0, 2, 16}, {1, 3, 11}, {2, 5, 7}, {3, 8, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.skill));
        heroFILE.skill = c.skill;
        EXPECT_EQ(PounderMaxSpeed(), 32);
        EXPECT_EQ(PounderMaxAccel(), c.accel);
        SpriteGH& p = Pounder(31, 6, 64);
        std::vector<SInt32> speeds, expected;
        for (int i = 1; i <= c.iterations; ++i) {
            EXPECT_EQ(MovePounder(1), 0);
            speeds.push_back(p.velV);
            expected.push_back(std::min<SInt32>(i * c.accel, 32));
        }
        EXPECT_EQ(speeds, expected);
        EXPECT_EQ(speeds.back(), 32);
        EXPECT_LT(speeds[speeds.size() - 2], 32);
    }
    for (const SInt8 skill : {SInt8(4), SInt8(-1)}) {
        heroFILE.skill = skill;
        EXPECT_EQ(PounderMaxSpeed(), 0) << int(skill);
        EXPECT_EQ(PounderMaxAccel(), 0) << int(skill);
    }
}

// One cycle on Advanced, an iteration at a time: the pause of 2 at the top,
// the fall, the hard strike (the only true answer) with its 4 px bounce,
// the soft strike that sends it up, the climb at up to 32 and the snap back
// to its resting height with a new pause.
TEST_F(Pounders, OneCycleOnAdvanced)
{
    heroFILE.skill = 3;
    SpriteGH& p = Pounder(31, 6, kRest);
    p.timer = 2;
    std::vector<int> bottoms, speeds, struck;
    for (int i = 0; i < 15; ++i) {
        struck.push_back(MovePounder(1));
        bottoms.push_back(p.rect.bottom);
        speeds.push_back(p.velV);
    }
    EXPECT_EQ(bottoms, (std::vector<int>{240, 240, 240, 248, 264, 288, 320, 316, 320, 320, 312, 296, 272, 240, 240}));
    EXPECT_EQ(speeds, (std::vector<int>{0, 0, 8, 16, 24, 32, -4, 4, 0, -8, -16, -24, -32, -32, 0}));
    EXPECT_EQ(struck, (std::vector<int>{0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(p.vDirection, 1);
    EXPECT_EQ(p.timer, 2);

    // The same in one call of many iterations: one answer for them all.
    SpriteGH& q = Pounder(30, 8, kRest);
    q.timer = 2;
    EXPECT_EQ(MovePounder(15), 1);
    EXPECT_EQ(q.rect, (Rect{SInt16(kRest - 64), 256, kRest, 288}));
    EXPECT_EQ(q.timer, 2);
    EXPECT_EQ(MovePounder(0), 0);
    EXPECT_EQ(q.timer, 2) << "no iteration";
}

// At every skill the strike after the bounce is a soft one: one hard strike
// a cycle, resting on the floor's surface, then the climb to its height.
TEST_F(Pounders, EverySkillStrikesHardOnceACycle)
{
    for (const SInt8 skill : {0, 1, 2, 3}) {
        SCOPED_TRACE(int(skill));
        heroFILE.skill = skill;
        SpriteGH& p = Pounder(31, 6, kRest);
        int hard = 0, iterations = 0;
        while (p.vDirection == 1 && iterations < 100) {
            hard += MovePounder(1);
            ++iterations;
        }
        EXPECT_EQ(hard, 1);
        EXPECT_EQ(p.rect.bottom, kFloor) << "at rest on the floor's surface";
        while (p.vDirection == -1 && iterations < 200) {
            EXPECT_EQ(MovePounder(1), 0);
            ++iterations;
        }
        EXPECT_EQ(p.rect.bottom, kRest);
        EXPECT_EQ(p.timer, 2);
    }
}

// Two pounders striking in the same tick sound once, the first of the pair;
// the next strike sounds the second. The ticks between are silent.
TEST_F(Pounders, TwoStrikesInATickSoundOnce)
{
    heroFILE.skill = 3;
    whichPounderSound = 0;
    Pounder(31, 6, kFloor - 8, 32);
    Pounder(20, 8, kFloor - 8, 32);
    MoveTraps();
    EXPECT_TRUE(sounds.Playing(pounderSND[0]));
    EXPECT_FALSE(sounds.Playing(pounderSND[1]));
    EXPECT_EQ(whichPounderSound, 1);
    sounds.Hush();

    MoveTraps();
    EXPECT_FALSE(sounds.Playing(pounderSND[0]));
    EXPECT_FALSE(sounds.Playing(pounderSND[1]));
    EXPECT_EQ(whichPounderSound, 1);

    Pounder(31, 6, kFloor - 8, 32);
    MoveTraps();
    EXPECT_TRUE(sounds.Playing(pounderSND[1]));
    EXPECT_FALSE(sounds.Playing(pounderSND[0]));
    EXPECT_EQ(whichPounderSound, 0);
}

// The first hard strike that finds the dead hero under it groans on his
// voice and shakes the screen for 7 frames, once per pounder; a living hero
// (the squash test's) or one beside it hears nothing.
TEST_F(Pounders, AHardStrikeOnTheDeadHeroGroansOnce)
{
    heroFILE.skill = 3;
    const struct {
        const char* what;
        UInt8 alive;
        SInt16 left;
        bool groans;
    } cases[] = {
        {"dead under it", 0, 200, true},
        {"alive under it", 1, 200, false},
        {"dead beside it", 0, 232, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HERO.alive = c.alive;
        HERO.realRect = Rect{SInt16(kFloor - 16), c.left, kFloor, SInt16(c.left + 24)};
        shakeCOUNT = 0;
        sounds.Hush();
        SpriteGH& p = Pounder(31, 6, kFloor - 8, 32);
        EXPECT_EQ(MovePounder(1), 1);
        EXPECT_EQ(sounds.Playing(tripSND), c.groans);
        EXPECT_EQ(shakeCOUNT, c.groans ? 7 : 0);
        if (c.groans) {
            EXPECT_EQ(shakeDIR.v, 1);
        }
        EXPECT_EQ(p.marked, c.groans ? 1 : 0);

        // Struck hard again: no second groan.
        sounds.Hush();
        shakeCOUNT = 0;
        p.rect = Rect{SInt16(kFloor - 72), 192, SInt16(kFloor - 8), 224};
        p.velV = 32;
        EXPECT_EQ(MovePounder(1), 1);
        EXPECT_FALSE(sounds.Playing(tripSND));
        EXPECT_EQ(shakeCOUNT, 0);
    }
}

// A pounder sunk into the floor is walked up to the surface by the first
// iteration that finds the floor. In a column solid up to the room's top,
// where the mask never frees it, the walk gives up within the room's budget.
TEST_F(Pounders, APounderInTheFloorIsWalkedOutOfIt)
{
    heroFILE.skill = 3;
    SpriteGH& p = Pounder(31, 6, kFloor + 20);
    EXPECT_EQ(MovePounder(1), 0) << "a strike at 8";
    EXPECT_EQ(p.rect.bottom, kFloor);
    EXPECT_EQ(p.vDirection, -1);

    SpriteGH& walled = Pounder(30, 15, kFloor - 8, 32);
    EXPECT_EQ(MovePounder(1), 1);
    EXPECT_GE(walled.rect.bottom, kFloor + 24 - RoomWalkBudget(mainLEVEL));
}

}  // namespace
