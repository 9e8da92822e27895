// The hero of the main screen: the stance looking about (its facing on the
// resting frames, a look aside held for 20 steps, the turn to the chosen
// way), the run into the castle (49 steps, the footsteps fading out by step
// 40, the darkening once he is far enough) and the run off into training.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/app/Screens.h"
#include "engine/core/Appl.h"
#include "engine/core/ProgramUtils.h"
#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroItems.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/SpritesGH.h"
#include "game/shell/Startup.h"
#include "tests/game/HeroFrames.h"

namespace {

bool SameName(const unsigned char* a, const unsigned char* b)
{
    return std::memcmp(a, b, std::size_t(a[0]) + 1) == 0;
}

// The main screen, no game in play, the hero standing before the castle
// centred on (320, 400), every frame 30 x 60. Opening the game screen does
// nothing here: the room it would open is what the tests read.
class HeroMainScreenTest : public ::testing::Test {
protected:
    static constexpr Rect kHome{370, 305, 430, 335};

    void SetUp() override
    {
        SizeEveryFrame(30, 60);
        onlyUpdate = 1;
        gamePLAY = 0;
        HERO.Reset();
        HERO.on = 1;
        HERO.rect = kHome;
        HERO.entryChoice = 0;
        HERO.stanceTarget = 2;
        HERO.fadeLevel = 32;
        HERO.spriteColor.Reset();
        SetHeroAction(stanceFRAME_ID, 2, 0, -1);
        HERO.facing = 0;
        DOOR.on = 0;
        helpSYST = HelpSystem{};
        gotoLevelNAME[0] = 0;
        heroUseSOUND = nullptr;
        mainSEED = 12345;
    }
    void TearDown() override
    {
        onlyUpdate = savedOnlyUpdate;
        HERO.entryChoice = 0;
        HERO.spriteColor.Reset();
        DOOR.on = 0;
        helpSYST = HelpSystem{};
        gotoLevelNAME[0] = 0;
        mainScreenMode = 0;
        mainSEED = savedSeed;
        APPL.frameList = savedList;
        APPL.frameCount = savedCount;
    }

    UInt8 savedOnlyUpdate = onlyUpdate;
    UInt32 savedSeed = mainSEED;
    Frame** savedList = APPL.frameList;
    SInt16* savedCount = APPL.frameCount;
};

// ---- The stance

TEST_F(HeroMainScreenTest, IdleHeFacesAboutOnRestingFramesAndHoldsALookAsideForTwentySteps)
{
    UInt8 lastRest = HERO.facing;
    int steps = 0;
    for (; steps < 400 && HERO.timer != 20; ++steps) {
        HeroSteps_Stance();
        if (HERO.frameIndex == 1 || HERO.frameIndex == 3) {
            EXPECT_EQ(HERO.facing, 0) << steps;
        } else {
            EXPECT_EQ(HERO.facing, lastRest == 0 ? 1 : 0) << steps;
            EXPECT_EQ(HERO.stepCount, 1) << steps;
            lastRest = UInt8(HERO.facing);
        }
        HERO.stepCount = 0;
    }
    ASSERT_EQ(HERO.timer, 20) << "no look aside in " << steps << " steps";
    ASSERT_TRUE(HERO.frameIndex == 1 || HERO.frameIndex == 3);
    const SInt8 side = HERO.frameIndex == 3 ? 4 : 0;
    for (int i = 0; i < 20; ++i) {
        HeroSteps_Stance();
        EXPECT_EQ(HERO.frameIndex, side) << i;
    }
    EXPECT_EQ(HERO.timer, 0);
    HeroSteps_Stance();
    EXPECT_EQ(HERO.frameIndex, side == 4 ? 3 : 1) << "back toward the viewer";
    HeroSteps_Stance();
    EXPECT_EQ(HERO.frameIndex, 2);
}

TEST_F(HeroMainScreenTest, AChoiceTurnsHimToTheOpenCastleDoorOrToTheLeft)
{
    const struct {
        UInt8 choice;
        SInt8 from;
        UInt8 doorOn;
        SInt8 doorFrame;
        SInt16 action;  // after four steps
        SInt8 frame;
    } cases[] = {
        {1, 4, 1, 10, runenterFRAME_ID, 0}, {1, 0, 1, 10, runenterFRAME_ID, 0},
        {1, 4, 1, 9, stanceFRAME_ID, 2},  // the door not yet open
        {1, 4, 0, 10, stanceFRAME_ID, 2},   {2, 4, 0, 0, runFRAME_ID, 0},
    };
    for (const auto& c : cases) {
        SetUp();
        HERO.frameIndex = c.from;
        HERO.entryChoice = c.choice;
        DOOR.on = c.doorOn;
        DOOR.frameIndex = c.doorFrame;
        for (int i = 0; i < 4 && HERO.action == stanceFRAME_ID; ++i) HeroSteps_Stance();
        const int row = int(&c - cases);
        EXPECT_EQ(HERO.action, c.action) << row;
        EXPECT_EQ(HERO.frameIndex, c.frame) << row;
        if (c.action != stanceFRAME_ID) {
            EXPECT_EQ(mainScreenMode, c.choice) << row;
        }
        if (c.action == runFRAME_ID) {
            EXPECT_EQ(HERO.flipH, 1) << row;
        }
    }
}

// ---- The run into the castle

TEST_F(HeroMainScreenTest, TheCastleRunTakesFortyNineStepsItsFootstepsSilentFromStepForty)
{
    helpSYST.StartTraining();
    helpSYST.active = 0;
    EnterCastle();
    ASSERT_EQ(HERO.action, runenterFRAME_ID);
    struct Step {
        UInt16 count;
        SInt16 bottomBefore;
        SInt8 frame;
        UInt16 volume;
        SndCommand2* sound;
        SInt8 fade;
    };
    std::vector<Step> steps;
    for (int i = 0; i < 60 && gotoLevelNAME[0] == 0; ++i) {
        const UInt16 n = HERO.counter;
        const SInt16 bottom = HERO.rect.bottom;
        heroUseSOUND = nullptr;
        AnimateHero();
        steps.push_back({n, bottom, HERO.frameIndex, HERO.stepVolume, heroUseSOUND, SInt8(HERO.fadeLevel)});
    }
    ASSERT_EQ(steps.size(), 49u);
    EXPECT_TRUE(SameName(gotoLevelNAME, "Ante Room ll"_p));
    EXPECT_EQ(HERO.counter, 48);
    EXPECT_EQ(OpenTrainingGates(helpSYST), kTrainingGates) << "every control allowed for the game";
    EXPECT_EQ(helpSYST.active, 0);

    int loud = 0, silent = 0;
    for (const Step& s : steps) {
        EXPECT_EQ(s.volume, std::max((40 - s.count) * 255 / 40, 0)) << s.count;
        if (s.frame != 2) {
            EXPECT_EQ(s.sound, nullptr) << s.count;
            continue;
        }
        // Wood on the bridge, dirt elsewhere.
        const bool bridge = s.bottomBefore >= 305 && s.bottomBefore < 353;
        EXPECT_EQ(s.sound, &stepSND[bridge ? 2 : 4]) << s.count;
        (s.volume ? loud : silent)++;
        EXPECT_EQ(s.volume == 0, s.count >= 40) << s.count;
    }
    EXPECT_EQ(steps.front().volume, 255);
    EXPECT_GT(loud, 0);
    EXPECT_GT(silent, 0);

    // Full brightness until he is above 328, then at once 20, then 2 less a
    // step down to black.
    SInt8 fade = 32;
    bool darkening = false;
    for (const Step& s : steps) {
        if (!darkening && s.bottomBefore >= 328) {
            EXPECT_EQ(s.fade, 32) << s.count;
            continue;
        }
        fade = darkening ? SInt8(std::max(fade - 2, 0)) : SInt8(20);
        darkening = true;
        EXPECT_EQ(s.fade, fade) << s.count;
    }
    EXPECT_TRUE(darkening);
    EXPECT_EQ(fade, 0);
    EXPECT_EQ(HERO.spriteColor.red, 0);
    EXPECT_EQ(HERO.spriteColor.blue, 0);
}

// ---- The run off into training

TEST_F(HeroMainScreenTest, TheRunOffSpeedsUpFadesAtTheLeftAndOpensTrainingOffTheScreen)
{
    HERO.entryChoice = 2;
    EnterTraining();
    ASSERT_EQ(HERO.action, runFRAME_ID);
    std::vector<SInt32> speeds;
    bool faded = false;
    int steps = 0;
    for (; steps < 200 && !helpSYST.active; ++steps) {
        const SInt8 fadeBefore = SInt8(HERO.fadeLevel);
        AnimateHero();
        speeds.push_back(HERO.velH);
        // The right edge as the run-off left it, before the run's bob.
        const SInt16 right = SInt16(HERO.rect.right - (HERO.frameIndex % 2 == 0 ? -2 : 2));
        if (right < 128) {
            faded = true;
            EXPECT_EQ(SInt8(HERO.fadeLevel), std::max(fadeBefore - 1, 0)) << steps;
        } else {
            EXPECT_EQ(HERO.fadeLevel, 32) << steps;
        }
        EXPECT_EQ(HERO.spriteColor.green, HERO.fadeLevel) << steps;
        EXPECT_EQ(HERO.stepVolume, std::clamp(right + 96, 0, 255)) << steps;
        EXPECT_EQ(helpSYST.active == 1, HERO.stepVolume == 0) << steps;
    }
    ASSERT_EQ(helpSYST.active, 1) << "still on the screen after " << steps << " steps";
    EXPECT_EQ(helpSYST.stage, 0);
    EXPECT_EQ(OpenTrainingGates(helpSYST), 0) << "the lesson opens the controls one by one";
    EXPECT_TRUE(faded);
    EXPECT_TRUE(SameName(gotoLevelNAME, "Perrin's House"_p));
    ASSERT_GE(speeds.size(), 2u);
    EXPECT_EQ(speeds[0], -4);
    for (size_t i = 1; i < speeds.size(); ++i) EXPECT_EQ(speeds[i], -9) << i;
}

}  // namespace
