// The shield: taking it from its stand and hanging it back, raising it to
// the sky and the strike's flicker, and the power held up with the action
// key.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "engine/core/Appl.h"
#include "game/hero/HeroItems.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"
#include "platform/Events.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/RoomFixture.h"
#include "tests/game/hero/HeroTestSupport.h"

namespace {

using namespace herotest;

// A hero at (100..130, bottom 236) facing right, every frame 30 x 60, with
// no control held.
class HeroShieldTest : public ::testing::Test {
protected:
    static constexpr Rect kHome{176, 100, 236, 130};

    void SetUp() override
    {
        SizeEveryFrame(30, 60);
        APPL.level = &mainLEVEL;
        ClearRoomPieces();
        HERO.Reset();
        HERO.UnlinkWeapon();
        // The status bar's animation of an earlier power or weapon change has
        // run out: a new change is taken.
        statPOW.on = 0;
        // The hero bytes Reset keeps (the shield's ticks and strike among
        // them), whatever earlier tests left.
        std::fill(std::begin(HERO.conditionFlags), std::end(HERO.conditionFlags), 0);
        std::fill(std::begin(HERO.actionFlags), std::end(HERO.actionFlags), 0);
        HERO.on = 1;
        HERO.alive = 1;
        HERO.facing = 1;
        heroINPUT = InputData{};
        inputsLOCK = 0;
        stoneTABLE = nullptr;
        heroFILE.info = HeroInfo{};
        heroFILE.powers[0] = 0;
        heroUseSOUND = nullptr;
        mac::ResetEventsForTesting();
    }
    void TearDown() override
    {
        heroINPUT = InputData{};
        heroFILE.powers[0] = 0;
        Cond(kCondShieldStruck) = 0;
    }

    static void Start(SInt16 action, SInt8 frame, SInt8 animDir)
    {
        HERO.rect = kHome;
        SetHeroAction(action, frame, 0, -1);
        HERO.animDir = animDir;
    }
    static SInt32 Cell(SInt16 column, SInt16 row) { return SInt32(row) * mainLEVEL.sizeX + column; }
    static UInt16 Piece(SInt32 cell) { return mainLEVEL.GetPiece(4, cell); }
    // Animation ticks while the hero stays in the power's use; how many.
    static int TicksInUse(int limit = 100)
    {
        int n = 0;
        while (n < limit) {
            AnimateHero();
            if (HERO.action != shielduseFRAME_ID) break;
            ++n;
        }
        return n;
    }

    RoomFixture room{20, 14};
    SavedApplRoom savedAppl;
};

TEST_F(HeroShieldTest, AHeldUseEndsAfter35TicksAndAReleaseOneTickLater)
{
    const struct {
        int heldTicks;  // -1: held throughout
        int inUse;
    } cases[] = {{-1, 35}, {10, 11}, {0, 1}};
    for (const auto& c : cases) {
        SetUp();
        // The press that started the use: the turn to the viewer, latched.
        Start(shieldturnFRAME_ID, 0, 1);
        HERO.alive = 0;
        heroINPUT.action = 1;
        heroINPUT.actionLatch = 1;
        AnimateHero();
        ASSERT_EQ(HERO.action, shielduseFRAME_ID);
        EXPECT_EQ(HERO.rect.left, kHome.left - 2);
        int n = 0;
        const SInt8 frames[] = {0, 1, 1, 2, 2, 3, 3, 0};
        for (; n < 100; ++n) {
            if (c.heldTicks >= 0 && n == c.heldTicks) heroINPUT.action = 0;
            AnimateHero();
            if (HERO.action != shielduseFRAME_ID) break;
            if (c.heldTicks < 0 && n < 8) {
                EXPECT_EQ(HERO.frameIndex, frames[n]) << n;
            }
            EXPECT_EQ(HERO.alive, 0);
        }
        EXPECT_EQ(n, c.inUse) << c.heldTicks;
        EXPECT_EQ(SInt8(Cond(kCondShieldTicks)), c.inUse) << c.heldTicks;
        EXPECT_EQ(HERO.action, shieldturnFRAME_ID);
        EXPECT_EQ(HERO.animDir, -1);
        EXPECT_EQ(HERO.alive, 1);
        EXPECT_EQ(SInt8(HERO.fadeLevel), c.inUse >= 8 ? 24 : 32 - c.inUse - 1) << c.heldTicks;
        // Back to standing, 4 px behind where the turn back began.
        const SInt16 left = HERO.rect.left;
        AnimateHero();
        EXPECT_EQ(HERO.action, standFRAME_ID);
        EXPECT_EQ(HERO.rect.left, left - 4);
    }
}

TEST_F(HeroShieldTest, AStrikeShowsThePowerFor20TicksUnlessTheKeyIsHeld)
{
    for (bool held : {false, true}) {
        SetUp();
        Start(shieldstandFRAME_ID, 0, 1);
        Cond(kCondShieldStruck) = 1;
        Cond(kCondUntouchable) = 1;
        heroINPUT.action = held ? 1 : 0;
        AnimateHero();
        EXPECT_EQ(heroFILE.powers[0], 1);
        ASSERT_EQ(HERO.action, shielduseFRAME_ID);
        EXPECT_EQ(HERO.alive, 0);
        EXPECT_EQ(HERO.spriteColor.red + HERO.spriteColor.alpha, 64);
        EXPECT_EQ(TicksInUse(), held ? 0 : 20) << held;
        EXPECT_EQ(Cond(kCondShieldStruck), 0);
        EXPECT_EQ(Cond(kCondUntouchable), 0);
        EXPECT_EQ(HERO.alive, 1);
    }
    // Without a strike, standing with the shield does nothing.
    SetUp();
    Start(shieldstandFRAME_ID, 0, 1);
    AnimateHero();
    EXPECT_EQ(HERO.action, shieldstandFRAME_ID);
    EXPECT_EQ(heroFILE.powers[0], 0);
}

TEST_F(HeroShieldTest, TheStandEmptiesAtFrame1AndTakesTheShieldBackAtFrame0)
{
    const SInt32 cell = Cell(5, 5), above = Cell(5, 4);
    const struct {
        SInt8 animDir;
        UInt16 stand, standAfter, aboveAfter;
        SndCommand2* sound;
    } cases[] = {
        {1, 8360, 8358, 8102, nullptr},  // the left stand
        {1, 8361, 8359, 8103, nullptr},  // the right stand
        {-1, 8358, 8360, 8104, &keySND},
        {-1, 8359, 8361, 8105, &keySND},
    };
    for (const auto& c : cases) {
        SetUp();
        mainLEVEL.SetPiece(4, cell, c.stand);
        mainLEVEL.SetPiece(4, above, 1);
        Start(shieldgetFRAME_ID, c.animDir == 1 ? 0 : 3, c.animDir);
        HERO.cell = cell;
        const SInt8 writeFrame = c.animDir == 1 ? 1 : 0;
        for (int s = 0; s < 3; ++s) {
            HeroSteps_Shield();
            const bool written = HERO.frameIndex == writeFrame || c.animDir == 1;
            EXPECT_EQ(Piece(cell), written ? c.standAfter : c.stand) << c.stand << " step " << s;
            EXPECT_EQ(Piece(above), written ? c.aboveAfter : 1) << c.stand << " step " << s;
            EXPECT_EQ(HERO.rect.left, kHome.left - 3 * c.animDir * (s + 1)) << c.stand;
        }
        EXPECT_EQ(heroUseSOUND, c.sound);
        HeroSteps_Shield();
        if (c.animDir == 1) {
            EXPECT_EQ(HERO.action, shieldstandFRAME_ID);
            EXPECT_EQ(HERO.rect.left, kHome.left - 11);
        } else {
            // He turns away from the stand and stands.
            EXPECT_EQ(HERO.action, turnbackFRAME_ID);
            EXPECT_EQ(HERO.animDir, -1);
            EXPECT_EQ(HERO.prevAction, shieldgetFRAME_ID);
            EXPECT_EQ(HERO.nextAction, standFRAME_ID);
            EXPECT_EQ(HERO.rect.left, kHome.left + 9 - 2);
        }
    }
    // A stand cell outside the room changes nothing there.
    SetUp();
    Start(shieldgetFRAME_ID, 0, 1);
    HERO.cell = -1;
    HeroSteps_Shield();
    EXPECT_EQ(HERO.frameIndex, 1);
}

TEST_F(HeroShieldTest, TheRaisedShieldWaitsItsTicksAtFrame2AndAStrikeFlickersFromAnyFrame)
{
    // Raised with 24 ticks to wait: frames 1, 2, 24 ticks held, then down.
    Start(shieldholdFRAME_ID, 0, 1);
    Cond(kCondShieldTicks) = 24;
    int held = 0;
    for (int s = 0; s < 40 && HERO.animDir == 1; ++s) {
        HeroSteps_Shield();
        if (HERO.frameIndex == 2 && HERO.animDir == 1 && s >= 2) ++held;
    }
    EXPECT_EQ(held, 24);
    EXPECT_EQ(HERO.frameIndex, 2);
    for (SInt8 frame : {1, 0}) {
        HeroSteps_Shield();
        EXPECT_EQ(HERO.frameIndex, frame);
    }
    HeroSteps_Shield();
    EXPECT_EQ(HERO.action, shieldstandFRAME_ID);
    EXPECT_EQ(HERO.rect.left, kHome.left + 1);

    // Struck (as the storm leaves him): four ticks of flicker, then lowered
    // from wherever the shield was.
    for (SInt8 frame : {2, 1, 0}) {
        SetUp();
        Start(shieldholdFRAME_ID, frame, -1);
        HERO.timer2 = 4;
        Cond(kCondShieldStruck) = 1;
        for (UInt16 red : {40, 32, 40, 32}) {
            HeroSteps_Shield();
            EXPECT_EQ(HERO.spriteColor.red, red) << int(frame);
            EXPECT_EQ(HERO.spriteColor.blue, red) << int(frame);
            EXPECT_EQ(HERO.frameIndex, frame);
        }
        for (int s = 0; s < frame; ++s) HeroSteps_Shield();
        EXPECT_EQ(HERO.frameIndex, 0) << int(frame);
        EXPECT_EQ(HERO.action, shieldholdFRAME_ID);
        HeroSteps_Shield();
        EXPECT_EQ(HERO.action, shieldstandFRAME_ID) << int(frame);
        HeroSteps_Shield();
        EXPECT_EQ(HERO.action, shielduseFRAME_ID) << "the power shows at once";
    }
}

}  // namespace
