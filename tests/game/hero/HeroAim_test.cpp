// Aiming and throwing: the mouse's height sets the arm's frame, the aim angle
// and the head; holding fire takes a rock or makes a ball of it; letting go
// throws, and the arm's animation lets the rock go once. The crossbow fires
// one bolt at a time; bombs are laid from a duck.
#include <gtest/gtest.h>

#include "engine/core/Appl.h"
#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroItems.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/InputHooks.h"
#include "game/shell/SpritesGH.h"
#include "platform/Events.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/RoomFixture.h"
#include "tests/game/hero/HeroTestSupport.h"

namespace {

using namespace herotest;

// A standing hero with his arms hanging, facing right, five rocks, no powers;
// every frame 30 x 60. The mouse rests at (0, 0).
class HeroAimTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SizeEveryFrame(30, 60);
        APPL.level = &mainLEVEL;
        AllOff(_WEAP);
        AllOff(_ROCK);
        AllOff(_BOMB);
        HERO.Reset();
        HERO.UnlinkWeapon();
        HERO.heldSprite = nullptr;
        HERO.on = 1;
        HERO.alive = 1;
        HERO.health = 100;
        HERO.facing = 1;
        HERO.flipH = 0;
        HERO.rect = Rect{176, 100, 236, 130};
        HeroStand();
        heroINPUT = InputData{};
        helpSYST = HelpSystem{};
        heroFILE.info = HeroInfo{};
        heroFILE.info.rocks = 5;
        for (UInt8& p : heroFILE.powers) p = 0;
        levelEXTRA.noMarkers = 0;
        CHOP = ChopInfo{};
        theMOUSE = oldMOUSE = Point{0, 0};
        upKey = duckKey = 0;
        inputsLOCK = 0;
        heroUseSOUND = nullptr;
        mac::ResetEventsForTesting();
    }
    void TearDown() override
    {
        HERO.UnlinkWeapon();
        HERO.heldSprite = nullptr;
        AllOff(_WEAP);
        AllOff(_ROCK);
        AllOff(_BOMB);
        heroINPUT = InputData{};
    }

    static void MouseAt(SInt16 v) { theMOUSE = Point{v, SInt16(theMOUSE.h + 1)}; }
    static void AimTick(bool fire)
    {
        heroINPUT.shoot = fire ? 1 : 0;
        HeroAimMouse();
    }
    static const SpritePart& Arm() { return HERO.parts[0]; }
    static int Arrows()
    {
        int n = 0;
        for (UInt32 i = 0; i < _ROCK.Size(); ++i) n += _ROCK[i].on && _ROCK[i].action == arrowFRAME_ID;
        return n;
    }

    RoomFixture room{20, 14};
    SavedApplRoom savedAppl;
};

TEST_F(HeroAimTest, TheMousesHeightSetsTheArmFrameTheAngleAndTheHead)
{
    const struct {
        SInt16 v;
        SInt16 frame, angle;
        SInt8 head;
    } cases[] = {
        {479, 15, 180, 2}, {200, 6, 72, 0}, {0, 0, 0, 0},   {210, 7, 84, 1},   {329, 10, 120, 1},
        {330, 11, 132, 2}, {240, 8, 96, 1}, {-45, 0, 0, 0}, {900, 15, 180, 2},  // out of the screen: the arm's last
                                                                                // frames
    };
    for (const auto& c : cases) {
        SetUp();
        MouseAt(c.v);
        AimTick(false);
        EXPECT_EQ(HERO.aimFrame, c.frame) << c.v;
        EXPECT_EQ(HERO.aimAngle, c.angle) << c.v;
        EXPECT_EQ(SInt8(HERO.subFrame), c.head) << c.v;
        EXPECT_EQ(Arm().action, armaimFRAME_ID);
        EXPECT_EQ(Arm().frameIndex, c.frame);
        EXPECT_EQ(HERO.aimTimer, 30);
        EXPECT_EQ(oldMOUSE.v, c.v);
    }

    // The flying machine's lever countdown keeps the head; a still mouse
    // with fire up does not aim, and the arm drops after 30 ticks.
    SetUp();
    Act(kActChopArmTimer) = 5;
    HERO.subFrame = 4;
    MouseAt(479);
    AimTick(false);
    EXPECT_EQ(HERO.subFrame, 4);
    Act(kActChopArmTimer) = 0;
    for (int i = 0; i < 29; ++i) AimTick(false);
    EXPECT_EQ(Arm().action, armaimFRAME_ID);
    AimTick(false);
    EXPECT_EQ(Arm().action, armstillFRAME_ID) << "standing again: the arms hang";
}

TEST_F(HeroAimTest, HoldingFireWithTheStoneballPowerChargesItOnceAfterTenTicks)
{
    heroFILE.powers[2] = 1;
    int charges = 0;
    for (int tick = 1; tick <= 10; ++tick) {
        heroUseSOUND = nullptr;
        AimTick(true);
        if (heroUseSOUND == &chargeSND) ++charges;
        ASSERT_NE(HERO.heldSprite, nullptr);
        if (tick < 10) {
            EXPECT_EQ(HERO.heldSprite->action, rockFRAME_ID) << tick;
        }
    }
    for (int tick = 0; tick < 3; ++tick) {
        heroUseSOUND = nullptr;
        AimTick(true);
        if (heroUseSOUND == &chargeSND) ++charges;
    }
    EXPECT_EQ(charges, 1);
    SpriteGH& ball = *HERO.heldSprite;
    EXPECT_EQ(ball.action, stoneballFRAME_ID);
    EXPECT_EQ(ball.glowColor, 21317);
    EXPECT_EQ(ball.held, 1);
    EXPECT_EQ(ball.on, 1);
    EXPECT_EQ(heroFILE.info.throwCharge, 10);
}

TEST_F(HeroAimTest, WhatTheHandHoldsDependsOnThePowersAndTheRoom)
{
    const struct {
        UInt8 fireball, stoneball, noMarkers;
        int ticks;
        SInt16 held;
    } cases[] = {
        {0, 0, 0, 12, rockFRAME_ID},       // no power: a rock, however long
        {1, 0, 0, 1, fireballFRAME_ID},    // the fireball at once
        {1, 1, 0, 9, fireballFRAME_ID},    // a fireball until the charge is full
        {1, 1, 0, 10, stoneballFRAME_ID},  // then the stoneball
        {1, 1, 1, 12, rockFRAME_ID},       // the room without markers: plain rocks
        {0, 1, 0, 9, rockFRAME_ID},
    };
    for (const auto& c : cases) {
        SetUp();
        heroFILE.powers[1] = c.fireball;
        heroFILE.powers[2] = c.stoneball;
        levelEXTRA.noMarkers = c.noMarkers;
        for (int i = 0; i < c.ticks; ++i) AimTick(true);
        ASSERT_NE(HERO.heldSprite, nullptr);
        EXPECT_EQ(HERO.heldSprite->action, c.held)
            << int(c.fireball) << int(c.stoneball) << int(c.noMarkers) << " " << c.ticks;
    }
    // No rocks: nothing in the hand.
    SetUp();
    heroFILE.info.rocks = 0;
    AimTick(true);
    EXPECT_EQ(HERO.heldSprite, nullptr);
}

TEST_F(HeroAimTest, AThrowShowsTheArmsFramesByHeightAndLetsTheRockGoOnce)
{
    const struct {
        SInt16 v;
        std::vector<SInt8> frames;
        SInt16 angle;
    } cases[] = {
        {240, {1, 3}, 96},   // frame 8: a low throw skips frame 2
        {270, {1, 2}, 108},  // frame 9: let go from frame 2
    };
    for (const auto& c : cases) {
        SetUp();
        MouseAt(c.v);
        AimTick(true);
        ASSERT_NE(HERO.heldSprite, nullptr);
        SpriteGH* rock = HERO.heldSprite;
        AimTick(false);
        ASSERT_EQ(Arm().action, throwemptyFRAME_ID);
        EXPECT_EQ(heroFILE.info.throwing, 1);
        EXPECT_EQ(rock->on, 1);
        std::vector<SInt8> shown;
        for (int i = 0; i < 6 && Arm().action == throwemptyFRAME_ID; ++i) {
            AnimateThrowArm();
            if (Arm().action == throwemptyFRAME_ID) shown.push_back(Arm().frameIndex);
        }
        EXPECT_EQ(shown, c.frames) << c.v;
        // Let go once: out of the hand, flying at the aim angle - 90, one
        // rock fewer.
        EXPECT_EQ(HERO.heldSprite, nullptr);
        EXPECT_EQ(rock->held, 0);
        EXPECT_EQ(rock->on, 1);
        EXPECT_EQ(rock->action, rockFRAME_ID);
        EXPECT_EQ(rock->angle, c.angle - 90);
        EXPECT_EQ(rock->speed, 8);
        EXPECT_EQ(heroFILE.info.rocks, 4);
        EXPECT_EQ(heroUseSOUND, &throwSND);
        EXPECT_EQ(heroFILE.info.throwing, 0);
        EXPECT_EQ(Arm().action, armaimFRAME_ID);
        EXPECT_EQ(Arm().frameIndex, HERO.aimFrame);
    }
}

TEST_F(HeroAimTest, AThrowWithNoRocksLeftEndsWithoutLettingAnythingGo)
{
    heroFILE.info.rocks = 0;
    MouseAt(300);
    AimTick(true);
    AimTick(false);
    ASSERT_EQ(Arm().action, throwemptyFRAME_ID);
    heroUseSOUND = nullptr;
    for (int i = 0; i < 4; ++i) AnimateThrowArm();
    for (UInt32 i = 0; i < _ROCK.Size(); ++i) EXPECT_EQ(_ROCK[i].on, 0) << i;
    EXPECT_EQ(heroFILE.info.rocks, 0);
    EXPECT_EQ(heroUseSOUND, nullptr);
    EXPECT_EQ(heroFILE.info.throwing, 0);
    EXPECT_EQ(Arm().action, armaimFRAME_ID);
    EXPECT_EQ(Arm().frameIndex, 10);

    // The arm that is not throwing is left alone.
    const SpritePart before = Arm();
    AnimateThrowArm();
    EXPECT_EQ(Arm().frameIndex, before.frameIndex);
    EXPECT_EQ(Arm().action, before.action);
}

TEST_F(HeroAimTest, TheCrossbowFiresOneBoltAtATimeAhead)
{
    for (const SInt8 facing : {SInt8(1), SInt8(-1)}) {
        SetUp();
        HERO.facing = facing;
        HERO.flipH = facing < 0 ? 1 : 0;
        weapNum = 9;
        HeroHoldWeapon(kWeaponCrossbow);
        HeroStand();
        ASSERT_EQ(HERO.action, weapstandFRAME_ID);
        AimTick(true);
        AimTick(false);
        ASSERT_EQ(Arrows(), 1);
        const SpriteGH& bolt = _ROCK[7];
        EXPECT_EQ(bolt.action, arrowFRAME_ID);
        EXPECT_EQ(bolt.velH, 20 * facing);
        EXPECT_EQ(bolt.facing, facing);
        EXPECT_EQ(bolt.timer, 10);
        EXPECT_EQ(heroUseSOUND, &arrowSND);
        EXPECT_EQ(heroFILE.info.attackFlag, 0) << "the crossbow is no swing";

        // While it flies another press does nothing; once it is gone the
        // next press fires again.
        AimTick(true);
        AimTick(false);
        EXPECT_EQ(Arrows(), 1);
        _ROCK[7].on = 0;
        AimTick(true);
        AimTick(false);
        EXPECT_EQ(Arrows(), 1);
    }
}

TEST_F(HeroAimTest, FireFromADuckLaysABombUnlessTrainingForbidsTheSpot)
{
    heroFILE.info.bombs = 2;
    HeroDuck();
    AimTick(true);
    EXPECT_EQ(HERO.action, placebombFRAME_ID);
    EXPECT_EQ(heroFILE.info.bombs, 1);
    EXPECT_EQ(HERO.bombPending, 3);
    AimTick(false);

    // Training stage 21 refuses a bomb right of x 250.
    SetUp();
    heroFILE.info.bombs = 2;
    helpSYST.active = 1;
    helpSYST.stage = 21;
    HERO.rect = Rect{176, 240, 236, 270};
    HeroDuck();
    AimTick(true);
    EXPECT_EQ(HERO.action, duckFRAME_ID);
    EXPECT_EQ(heroFILE.info.bombs, 2);
}

}  // namespace
