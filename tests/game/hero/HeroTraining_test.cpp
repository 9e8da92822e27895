// The training lessons' marks the hero's moves make: the duck of the ducking
// and the weapon lessons, and the three kinds of jump of the jumping lesson.
#include <gtest/gtest.h>

#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroStates.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameRecords.h"
#include "game/shell/SpritesGH.h"
#include "tests/game/RoomFixture.h"

namespace {

// A standing hero in an empty room; training on at no stage yet, the marker
// fully shown.
class HeroTrainingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetupFrames();
        standFRAME[0].setFrame(0, 0, 30, 60);
        for (int i = 0; i < 3; ++i) duckFRAME[i].setFrame(0, 0, 30, 36);
        HERO.Reset();
        HERO.UnlinkWeapon();
        HERO.on = 1;
        HERO.alive = 1;
        HERO.health = 100;
        HERO.facing = 1;
        HERO.rect = Rect{176, 100, 236, 130};
        SetHeroAction(standFRAME_ID, 0, 0, -1);
        heroINPUT = InputData{};
        helpSYST = HelpSystem{};
        helpSYST.active = 1;
        trainMARK.spriteColor.Reset();
    }
    void TearDown() override
    {
        helpSYST = HelpSystem{};
        heroINPUT = InputData{};
    }

    RoomFixture room{20, 14};
};

TEST_F(HeroTrainingTest, EachKindOfJumpCountsOnceInTheJumpingLesson)
{
    const struct {
        UInt8 active, stage;
        SInt16 jump;  // the action the landing comes from
        UInt8 low;
        UInt8 doneBefore[3];  // standing, running, from a duck
        UInt8 doneAfter[3];
        UInt8 countAfter, stageAfter;
        bool signal;
    } cases[] = {
        {1, 9, jumpFRAME_ID, 0, {0, 0, 0}, {1, 0, 0}, 1, 9, true},
        {1, 9, runjumpFRAME_ID, 0, {0, 0, 0}, {0, 1, 0}, 1, 9, true},
        {1, 9, jumpFRAME_ID, 1, {0, 0, 0}, {0, 0, 1}, 1, 9, true},
        // The third kind ends the lesson: the next stage starts clear.
        {1, 9, jumpFRAME_ID, 1, {1, 1, 0}, {0, 0, 0}, 0, 10, true},
        {1, 9, jumpFRAME_ID, 0, {1, 0, 0}, {1, 0, 0}, 1, 9, false},  // counted already
        {1, 9, runFRAME_ID, 0, {0, 0, 0}, {0, 0, 0}, 0, 9, false},   // a walk off a ledge
        {1, 8, jumpFRAME_ID, 0, {0, 0, 0}, {0, 0, 0}, 0, 8, false},  // another lesson
        {0, 9, jumpFRAME_ID, 0, {0, 0, 0}, {0, 0, 0}, 0, 9, false},  // no training
    };
    for (const auto& c : cases) {
        SetUp();
        helpSYST.active = c.active;
        helpSYST.stage = c.stage;
        helpSYST.standJumpDone = c.doneBefore[0];
        helpSYST.runJumpDone = c.doneBefore[1];
        helpSYST.duckJumpDone = c.doneBefore[2];
        helpSYST.subCount = UInt8(c.doneBefore[0] + c.doneBefore[1] + c.doneBefore[2]);
        // A short fall at the end of the jump lands him standing.
        SetHeroAction(fallFRAME_ID, 0, 0, -1);
        HERO.prevAction = c.jump;
        HERO.actionFlags[kActLowJump] = c.low;
        HERO.fallTop = HERO.rect.bottom;
        HeroLand(6);
        const int row = int(&c - cases);
        EXPECT_EQ(helpSYST.standJumpDone, c.doneAfter[0]) << row;
        EXPECT_EQ(helpSYST.runJumpDone, c.doneAfter[1]) << row;
        EXPECT_EQ(helpSYST.duckJumpDone, c.doneAfter[2]) << row;
        EXPECT_EQ(helpSYST.subCount, c.countAfter) << row;
        EXPECT_EQ(helpSYST.stage, c.stageAfter) << row;
        EXPECT_EQ(trainMARK.spriteColor.alpha, c.signal ? 31 : 32) << row;
    }
}

TEST_F(HeroTrainingTest, TheDuckEndsTheDuckingLessonAndCountsOnceInTheWeaponLesson)
{
    const struct {
        UInt8 active, stage, doneBefore;
        UInt8 doneAfter, countAfter;
        UInt16 alphaAfter;
    } cases[] = {
        {1, 5, 0, 0, 0, 31},   // the signal alone; the lesson moves on
        {1, 19, 0, 1, 1, 31},  // counted
        {1, 19, 1, 1, 0, 32},  // counted already
        {1, 9, 0, 0, 0, 32},   // another lesson
        {0, 19, 0, 0, 0, 32},  // no training
    };
    for (const auto& c : cases) {
        SetUp();
        helpSYST.active = c.active;
        helpSYST.stage = c.stage;
        helpSYST.duckDone = c.doneBefore;
        heroINPUT.duck = 1;
        HeroActions();
        const int row = int(&c - cases);
        ASSERT_EQ(HERO.action, duckFRAME_ID) << row;
        EXPECT_EQ(helpSYST.duckDone, c.doneAfter) << row;
        EXPECT_EQ(helpSYST.subCount, c.countAfter) << row;
        EXPECT_EQ(trainMARK.spriteColor.alpha, c.alphaAfter) << row;
    }
}

}  // namespace
