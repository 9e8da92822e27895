// The hero hurt, knocked over, killed and sent falling; the death countdown,
// the screen shake, and the landing judged by the height of the fall.
#include <gtest/gtest.h>

#include "game/creatures/Creatures.h"
#include "game/creatures/HeroHits.h"
#include "game/creatures/Swings.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/render/GameView.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"
#include "tests/game/RoomFixture.h"

namespace {

// A living hero standing at (100..130, bottom 236), facing right, with
// every frame the tests reach given a size of its own. No sound is loaded:
// every sound call must pass quietly.
class HeroDamageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetupFrames();
        for (int i = 0; i < 4; ++i) {
            fallforwFRAME[i].setFrame(0, 0, 50, 30);
            fallbackFRAME[i].setFrame(0, 0, 48, 30);
            fallFRAME[i].setFrame(0, 0, 30, 56);
        }
        standFRAME[0].setFrame(0, 0, 30, 60);
        crawlFRAME[0].setFrame(0, 0, 40, 30);
        jumpFRAME[0].setFrame(0, 0, 30, 60);
        HERO.Reset();
        HERO.on = 1;
        HERO.alive = 1;
        HERO.health = 100;
        HERO.facing = 1;
        HERO.animDir = 1;
        HERO.action = standFRAME_ID;
        HERO.frame = standFRAME;
        HERO.rect = Rect{176, 100, 236, 130};
        heroFILE.info.currentLives = 3;
        morvaskDEFEAT = 0;
        deathExtend = 1;
    }
    void TearDown() override { morvaskDEFEAT = 0; }

    UInt8& Stunned() { return HERO.actionFlags[kActStunned]; }
    UInt8& DeathTimer() { return HERO.conditionFlags[kCondDeathTimer]; }
};

TEST_F(HeroDamageTest, AKillThrowsHimBackwardsOrForwardsByHisFacing)
{
    const struct {
        SInt8 facing, dir;
        SInt16 action;
        SInt32 velH;
        Rect rect;  // backwards the front edge stays, forwards the back edge
    } cases[] = {
        {-1, 1, fallbackFRAME_ID, 11, {206, 100, 236, 148}},
        {1, 1, fallforwFRAME_ID, 12, {206, 100, 236, 150}},
        {1, -1, fallbackFRAME_ID, -11, {206, 82, 236, 130}},
        {-1, -1, fallforwFRAME_ID, -12, {206, 80, 236, 130}},
    };
    for (const auto& c : cases) {
        SetUp();
        HERO.facing = c.facing;
        HERO.velV = 5;
        HeroKill(c.dir);
        EXPECT_EQ(HERO.action, c.action) << int(c.facing) << " " << int(c.dir);
        EXPECT_EQ(HERO.frameIndex, 0);
        EXPECT_EQ(HERO.velH, c.velH);
        EXPECT_EQ(HERO.velV, 0);
        EXPECT_EQ(HERO.rect, c.rect);
        EXPECT_EQ(HERO.alive, 0);
        EXPECT_EQ(HERO.health, 0);
        EXPECT_EQ(HERO.fallTop, -1000);
    }
}

TEST_F(HeroDamageTest, InTheAirAKillDropsHimUnlessABlowStunnedHim)
{
    HERO.action = jumpFRAME_ID;
    HERO.frame = jumpFRAME;
    HERO.velH = 9;
    HeroKill(1);
    EXPECT_EQ(HERO.action, fallFRAME_ID);
    EXPECT_EQ(HERO.velH, 0);
    EXPECT_EQ(HERO.velV, 0);

    // A blow that takes the last health keeps its direction in mid-air.
    SetUp();
    HERO.action = jumpFRAME_ID;
    HERO.health = 30;
    EXPECT_EQ(HeroStun(1, -45), 0);
    EXPECT_EQ(HERO.action, fallforwFRAME_ID);
    EXPECT_EQ(HERO.velH, 12);
    EXPECT_EQ(HERO.alive, 0);
    EXPECT_EQ(Stunned(), 0);
}

TEST_F(HeroDamageTest, AKillWithoutDirectionOnAStunnedHeroKeepsHisAction)
{
    HERO.action = fallforwFRAME_ID;
    HERO.velV = 4;
    Stunned() = 1;
    HeroKill(0);
    EXPECT_EQ(HERO.action, fallforwFRAME_ID);
    EXPECT_EQ(HERO.alive, 0);
    EXPECT_EQ(HERO.velV, 0);
    EXPECT_EQ(Stunned(), 0);
}

TEST_F(HeroDamageTest, ADeadHeroOrABeatenVillainMakesKillAndStunDoNothing)
{
    morvaskDEFEAT = 1;
    HeroKill(1);
    EXPECT_EQ(HERO.alive, 1);
    EXPECT_EQ(HERO.action, standFRAME_ID);

    morvaskDEFEAT = 0;
    HERO.alive = 0;
    HeroKill(1);
    EXPECT_EQ(HeroStun(1, -15), 0);
    EXPECT_EQ(HERO.action, standFRAME_ID);
    EXPECT_EQ(HERO.health, 100);
}

TEST_F(HeroDamageTest, UnderALowCeilingTheKnockOverStartsLaterAndSlower)
{
    RoomFixture room(10, 10);
    room.FillMask(3, 255);
    room.Put(3, 3, 5, 3);  // a solid cell over the crawling hero's head
    const struct {
        SInt8 facing, dir;
        SInt32 velH;
    } cases[] = {{1, 1, 6}, {-1, 1, 5}, {1, -1, -5}, {-1, -1, -6}};
    for (const auto& c : cases) {
        SetUp();
        HERO.action = crawlFRAME_ID;
        HERO.rect = Rect{206, 100, 236, 140};  // top 206: probes at 190 .. 206
        HERO.facing = c.facing;
        HeroKill(c.dir);
        EXPECT_EQ(HERO.frameIndex, 2) << int(c.facing) << " " << int(c.dir);
        EXPECT_EQ(HERO.velH, c.velH) << int(c.facing) << " " << int(c.dir);
    }
    // Open space overhead: frame 0 at full speed.
    room.Put(3, 3, 5, -1);
    SetUp();
    HERO.action = crawlFRAME_ID;
    HERO.rect = Rect{206, 100, 236, 140};
    HeroKill(1);
    EXPECT_EQ(HERO.frameIndex, 0);
    EXPECT_EQ(HERO.velH, 12);
}

TEST_F(HeroDamageTest, ABlowHeSurvivesKnocksHimOverStunned)
{
    HERO.health = 50;
    HERO.nextAction = 166;
    HERO.actionCode = 7;
    EXPECT_EQ(HeroStun(-1, -15), 1);
    EXPECT_EQ(HERO.health, 35);
    EXPECT_EQ(HERO.alive, 1);
    EXPECT_EQ(Stunned(), 1);
    EXPECT_EQ(HERO.action, fallbackFRAME_ID);
    EXPECT_EQ(HERO.velH, -11);
    EXPECT_EQ(HERO.nextAction, 0);
    EXPECT_EQ(HERO.actionCode, 0);
    EXPECT_EQ(HERO.flipH, 0);
}

TEST_F(HeroDamageTest, TheDeathCountdownStartsOnceAndIsShortWithoutLives)
{
    for (const auto& [lives, ticks] : {std::pair<SInt8, UInt8>{0, 7}, {-1, 7}, {1, 30}, {3, 30}}) {
        SetUp();
        heroFILE.info.currentLives = lives;
        HeroDeath();
        EXPECT_EQ(DeathTimer(), ticks) << int(lives);
        EXPECT_EQ(deathExtend, 0);
        EXPECT_EQ(HERO.alive, 0);
        EXPECT_EQ(HERO.health, 0);
        DeathTimer() = 12;
        deathExtend = 1;
        HeroDeath();
        EXPECT_EQ(DeathTimer(), 12);
        EXPECT_EQ(deathExtend, 1);
    }
}

TEST_F(HeroDamageTest, AFallKeepsWhereItBeganAndSetsTheDrop)
{
    HeroFall(1, 0);
    EXPECT_EQ(HERO.fallTop, 236);
    EXPECT_EQ(HERO.action, fallFRAME_ID);
    EXPECT_EQ(HERO.velV, 12);
    EXPECT_EQ(HERO.animDir, 1);
    EXPECT_EQ(HERO.conditionFlags[kCondFallFlag], 1);
    OffsetSprite(HERO, 0, 20);
    HERO.actionCode = 2;
    HeroFall(0, 1);  // anchor +1 keeps the right edge
    EXPECT_EQ(HERO.fallTop, 236);
    EXPECT_EQ(HERO.animDir, -1);
    EXPECT_EQ(HERO.rect.right, 130);
}

TEST_F(HeroDamageTest, ATripNeedsHimOnFootAndMayKill)
{
    HERO.action = climbFRAME_ID;
    HeroTrip();
    EXPECT_EQ(HERO.action, climbFRAME_ID);
    EXPECT_EQ(HERO.health, 100);

    SetUp();
    HERO.health = 15;
    HeroTrip();
    EXPECT_EQ(HERO.action, fallforwFRAME_ID);
    EXPECT_EQ(HERO.alive, 0);
    EXPECT_EQ(HERO.velH, 12);
    EXPECT_EQ(HERO.velV, -7);
    EXPECT_EQ(HERO.actionCode, 4);
    EXPECT_EQ(HERO.fallTop, 236);
}

// Every knock-over, fall and death lets go of the weapon in his hand. It is
// unlinked, keeps the throw its changer gives it (a kill throws it up as
// well), is marked lost by accident (a room's clear keeps it) and starts
// falling from where he let it go; the loose weapons' tick brings it down.
TEST_F(HeroDamageTest, EveryChangerDropsTheWeaponWhichStartsFalling)
{
    RoomFixture room(20, 14);
    room.FillMask(3, 255);
    for (SInt16 column = 0; column < 20; ++column) room.Put(3, column, 10, 3);  // the floor at y 320
    const struct {
        const char* name;
        void (*hurt)();
        SInt32 throwH, throwV;
    } cases[] = {
        {"kill toward the right", [] { HeroKill(1); }, 4, -8},
        {"kill toward the left", [] { HeroKill(-1); }, -4, -8},
        {"stun", [] { HeroStun(1, -15); }, 0, 0},
        {"fall", [] { HeroFall(1, 0); }, 0, 0},
        {"shock", [] { HeroShock(0); }, 0, 0},
        {"trip", [] { HeroTrip(); }, 4, 0},
        {"bounce", [] { HeroBounce(-1, nullptr); }, -4, 0},
        {"squash", [] { HeroSquash(); }, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        HERO.rect = Rect{160, 100, 220, 130};  // 100 px over the floor
        Weapon& w = _WEAP[9];
        w.Reset();
        StartAction(w, swordFRAME_ID);
        w.rect = Rect{180, 120, 196, 136};
        w.Activate();
        HERO.LinkWeapon(&w);
        heroFILE.info.weaponState = 1;
        heroFILE.info.attackFlag = 1;
        c.hurt();
        EXPECT_EQ(HERO.HasWeapon(0), nullptr);
        EXPECT_EQ(w.master, nullptr);
        EXPECT_EQ(heroFILE.info.weaponState, 0);
        EXPECT_EQ(heroFILE.info.attackFlag, 0);
        EXPECT_EQ(w.carryOver, 1);
        EXPECT_EQ(w.velH, c.throwH);
        EXPECT_EQ(w.velV, c.throwV);
        EXPECT_EQ(w.facing, c.throwH > 0 ? 1 : c.throwH < 0 ? -1 : 0);
        EXPECT_EQ(w.falling, 1);
        EXPECT_EQ(w.onFloor, 0);
        EXPECT_EQ(CentreX(w.rect), 128);
        w.on = 0;
    }
    // Without a weapon a changer drops nothing.
    SetUp();
    HeroKill(1);
    EXPECT_EQ(HERO.HasWeapon(0), nullptr);
}

TEST_F(HeroDamageTest, SquashedHeDiesInTheLastFallFrame)
{
    HeroSquash();
    EXPECT_EQ(HERO.action, fallFRAME_ID);
    EXPECT_EQ(HERO.frameIndex, 3);
    EXPECT_EQ(HERO.rect.bottom, 232);
    EXPECT_EQ(HERO.animDir, -1);
    EXPECT_EQ(HERO.actionCode, 2);
    EXPECT_EQ(DeathTimer(), 30);
}

TEST_F(HeroDamageTest, TheShakeKeepsOnlyTheSizeOfItsOffsets)
{
    ShakeScreen(-3, 0, 1, 0, 7);
    EXPECT_EQ(shakeDIR.h, 3);
    EXPECT_EQ(shakeDIR.v, 0);
    EXPECT_EQ(shakeCOUNT, 7);
    ShakeScreen(0, -1, 0, 1, 5);
    EXPECT_EQ(shakeDIR.h, 0);
    EXPECT_EQ(shakeDIR.v, 1);
    shakeCOUNT = 0;
}

TEST_F(HeroDamageTest, AShockFlickersFourTicksThenTheBonesFallInMidAir)
{
    shockFRAME[0].setFrame(0, 0, 30, 60);
    for (int i = 0; i < 8; ++i) bonesFRAME[i].setFrame(0, 0, 40, 40);
    burnFRAME[0].setFrame(0, 0, 30, 60);
    HeroShock(2);  // a burn with the laser tint
    EXPECT_EQ(HERO.action, burnFRAME_ID);
    EXPECT_EQ(HERO.lookup, laserTABLE);
    HeroSteps_Death();
    EXPECT_EQ(HERO.flipH, 1);

    SetUp();
    HeroShock(0);
    EXPECT_EQ(HERO.action, shockFRAME_ID);
    EXPECT_EQ(HERO.alive, 0);
    EXPECT_EQ(HERO.health, 0);
    EXPECT_EQ(HERO.lookup, nullptr);
    EXPECT_EQ(HERO.spriteColor.red, 36);
    EXPECT_EQ(DeathTimer(), 0);  // the bones start the countdown
    const SInt16 top = HERO.rect.top;
    // fadeLevel 1 -> 0 -> 1 -> 0 -> 1: down, up, down, up one pixel.
    for (int tick = 0; tick < 4; ++tick) {
        HeroSteps_Death();
        EXPECT_EQ(HERO.fadeLevel, tick % 2 ? 1 : 0) << tick;
        EXPECT_EQ(HERO.rect.top, tick % 2 ? top : top + 1) << tick;
        EXPECT_EQ(HERO.spriteColor.green, tick % 2 ? 36 : 32) << tick;
    }
    HeroSteps_Death();
    EXPECT_EQ(HERO.action, bonesFRAME_ID);
    EXPECT_EQ(HERO.rect, (Rect{186, 95, 226, 135}));  // centred on the old centre

    // No floor under them: the frames run only to 3, and they fall ever
    // faster up to 24 pixels a tick.
    const SInt8 frames[] = {1, 2, 3, 3, 3, 3, 3};
    const SInt32 speeds[] = {4, 8, 12, 16, 20, 24, 24};
    for (int tick = 0; tick < 7; ++tick) {
        HeroSteps_Death();
        EXPECT_EQ(HERO.frameIndex, frames[tick]) << tick;
        EXPECT_EQ(HERO.velV, speeds[tick]) << tick;
    }
    EXPECT_EQ(HERO.alive, 0);
}

// Hanging on the swinging blade: at the first step he turns about to face
// it (centred on the next frame); then his frame follows its swing, past 70
// degrees on the way down 3 less his flip, under 110 on the way up 2 plus
// it, else 1, his rect kept. On a blade at rest he hangs at frame 1.
TEST_F(HeroDamageTest, OnTheBladeHisFrameFollowsItsSwing)
{
    for (int i = 0; i < 4; ++i) bladehangFRAME[i].setFrame(0, 0, SInt16(i == 0 ? 20 : 24), SInt16(i == 0 ? 32 : 36));
    constexpr Rect kFirst{200, 100, 232, 120}, kLater{198, 98, 234, 122};
    const struct {
        SInt8 speed, swing;
        float angle;
        SInt8 frame;
        UInt16 flip;
        SInt8 frameAfter;
        UInt16 flipAfter;
        Rect rectAfter;
    } cases[] = {
        {5, 1, 100.0f, 0, 0, 1, 1, kLater},   // first step: turned about
        {0, 1, 100.0f, 0, 0, 1, 0, kLater},   // at rest: not turned
        {0, 1, 100.0f, 3, 0, 1, 0, kLater},   //
        {5, 1, 100.0f, 1, 0, 3, 0, kLater},   // on the way down
        {5, 1, 100.0f, 1, 1, 2, 1, kLater},   //
        {5, 1, 60.0f, 2, 0, 1, 0, kLater},    //   low
        {5, -1, 100.0f, 1, 0, 2, 0, kLater},  // on the way up
        {5, -1, 100.0f, 1, 1, 3, 1, kLater},  //
        {5, -1, 120.0f, 3, 0, 1, 0, kLater},  //   high
        {5, 0, 100.0f, 3, 0, 3, 0, kLater},   // no swing: nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.speed) << " " << int(c.swing) << " " << c.angle << " frame "
                                        << int(c.frame) << " flip " << c.flip);
        SetUp();
        swingBLADE.physFlags[kBladeSpeed] = UInt8(c.speed);
        swingBLADE.physFlags[kSwingDirection] = UInt8(c.swing);
        swingBLADE.StartAngle(c.angle);
        HERO.action = bladehangFRAME_ID;
        HERO.frame = bladehangFRAME;
        HERO.frameIndex = c.frame;
        HERO.flipH = c.flip;
        HERO.facing = c.flip ? -1 : 1;
        HERO.rect = c.frame == 0 ? kFirst : kLater;
        HeroSteps_Death();
        EXPECT_EQ(HERO.frameIndex, c.frameAfter);
        EXPECT_EQ(HERO.flipH, c.flipAfter);
        EXPECT_EQ(HERO.facing, c.flipAfter ? -1 : 1);
        EXPECT_EQ(HERO.rect, c.rectAfter);
    }
    swingBLADE.Reset();
}

TEST_F(HeroDamageTest, PoisonWithoutHealthKillsWithoutThrowing)
{
    HERO.health = 20;
    HeroPoison(2);
    EXPECT_EQ(HERO.alive, 0);
    EXPECT_EQ(HERO.velH, 0);
    EXPECT_EQ(HERO.lookup, poisonTABLE);
    EXPECT_EQ(HERO.conditionFlags[kCondPoisonKind], 2);

    // A drink in mid-air with health left: a fall.
    SetUp();
    HeroPoison(1);
    EXPECT_EQ(HERO.alive, 1);
    EXPECT_EQ(HERO.action, fallFRAME_ID);
    EXPECT_EQ(HERO.fallTop, 236);
}

// The landing of a fall (action 164, frame 0) from a given height; the rect's
// bottom is 236.
TEST_F(HeroDamageTest, TheLandingJudgesTheHeightOfTheFall)
{
    const struct {
        SInt16 height;
        UInt8 inHay;
        SInt8 frame;  // 0: an ordinary landing, 1: the hard landing
        SInt8 health;
        UInt8 alive;
    } cases[] = {
        {35, 0, 0, 100, 1}, {36, 0, 1, 85, 1},   {87, 0, 1, 85, 1},
        {88, 0, 1, 0, 0},   {300, 1, 1, 100, 1},  // hay: harmless from any height
    };
    for (const auto& c : cases) {
        SetUp();
        SetHeroAction(fallFRAME_ID, 0, 0, -1);
        HERO.fallTop = SInt16(236 - c.height);
        HERO.conditionFlags[kCondInHay] = c.inHay;
        HERO.velV = 12;
        HERO.velH = 3;
        HeroLand(6);
        EXPECT_EQ(HERO.health, c.health) << c.height;
        EXPECT_EQ(HERO.alive, c.alive) << c.height;
        EXPECT_EQ(HERO.velV, 0) << c.height;
        EXPECT_EQ(HERO.velH, 0) << c.height;
        EXPECT_EQ(HERO.fallTop, HERO.rect.bottom) << c.height;
        if (c.frame) {
            EXPECT_EQ(HERO.action, fallFRAME_ID) << c.height;
            EXPECT_EQ(HERO.frameIndex, 1) << c.height;
            EXPECT_EQ(HERO.rect.bottom, 236) << c.height;
        } else {
            EXPECT_EQ(HERO.action, standFRAME_ID) << c.height;
        }
    }
}

TEST_F(HeroDamageTest, OutOfTheHayHeDustsHimselfOff)
{
    for (int i = 0; i < 4; ++i) dustoffFRAME[i].setFrame(0, 0, 30, 60);
    HERO.alive = 0;
    HERO.hitTimer = 9;
    HERO.conditionFlags[kCondInHay] = 1;
    HeroDustOff();
    EXPECT_EQ(HERO.action, dustoffFRAME_ID);
    EXPECT_EQ(HERO.frameIndex, 3);
    EXPECT_EQ(HERO.alive, 1);
    EXPECT_EQ(HERO.hitTimer, 0);
    EXPECT_EQ(HERO.conditionFlags[kCondInHay], 0);
    EXPECT_EQ(HERO.animDir, -1);
    EXPECT_EQ(HERO.counter, 2);
}

TEST_F(HeroDamageTest, HardLandingsWhateverTheHeight)
{
    // Poisoned by a drink, after a knock-over, or dead: the hard landing
    // without the loss of health of a long fall.
    for (int which = 0; which < 3; ++which) {
        SetUp();
        SetHeroAction(which == 1 ? fallforwFRAME_ID : fallFRAME_ID, 0, 0, -1);
        SetHeroAction(fallFRAME_ID, 0, 0, -1);
        HERO.fallTop = 230;
        if (which == 0) HERO.conditionFlags[kCondPoisonKind] = 1;
        if (which == 2) HERO.alive = 0;
        HeroLand(6);
        EXPECT_EQ(HERO.frameIndex, 1) << which;
        EXPECT_EQ(HERO.health, 100) << which;
    }
    // Played backwards the hard landing starts at its last frame, 4 px up.
    SetUp();
    SetHeroAction(fallFRAME_ID, 0, 0, -1);
    HERO.fallTop = 100;
    HERO.animDir = -1;
    HeroLand(6);
    EXPECT_EQ(HERO.frameIndex, 3);
    EXPECT_EQ(HERO.rect.bottom, 232);
    EXPECT_EQ(HERO.alive, 0);
}

// A wall in a room of 10 x 10 cells of 32 px: the hero's feet at 236, the
// wall's face at x = 160 (column 5), on his right.
class WallTest : public HeroDamageTest {
protected:
    void SetUp() override
    {
        HeroDamageTest::SetUp();
        for (int i = 0; i < 3; ++i) bumpwallFRAME[i].setFrame(0, 0, 30, 60);
        for (int i = 0; i < 4; ++i) hitwallFRAME[i].setFrame(0, 0, 34, 60);
        hitheadFRAME[0].setFrame(0, 0, 30, 60);
        HERO.rect = Rect{176, 126, 236, 156};
    }
    // Layer 3 solid from row `fromRow` down to the floor row 7, column 5.
    void Wall(RoomFixture& room, SInt16 fromRow)
    {
        room.FillMask(3, 255);
        for (SInt16 r = fromRow; r <= 7; ++r) room.Put(3, 5, r, 3);
    }
};

TEST_F(WallTest, ARunAtFullSpeedIntoAHighWallBumps)
{
    const struct {
        SInt16 fromRow;  // row 5 (160..) reaches 48 px above the feet; row 6 does not
        SInt8 runCount;
        bool bumps;
    } cases[] = {{5, 3, true}, {5, -3, true}, {6, 3, false}, {5, 2, false}};
    for (const auto& c : cases) {
        SetUp();
        RoomFixture room(10, 10);
        Wall(room, c.fromRow);
        HERO.action = runFRAME_ID;
        HERO.velH = 8;
        HERO.actionFlags[kActRunCount] = UInt8(c.runCount);
        HeroStopWall(160, 1);
        EXPECT_EQ(HERO.action == bumpwallFRAME_ID, c.bumps) << c.fromRow << " " << int(c.runCount);
        EXPECT_EQ(HERO.health, c.bumps ? 85 : 100);
        if (c.bumps) {
            EXPECT_EQ(shakeCOUNT, 7);
        }
        EXPECT_EQ(HERO.velH, 0);
    }
    shakeCOUNT = 0;
}

TEST_F(WallTest, AJumpSlidesDownALowWallAndHitsAHighOne)
{
    RoomFixture room(10, 10);
    HERO.action = jumpFRAME_ID;
    HeroStopWall(160, 0);
    EXPECT_EQ(HERO.action, fallFRAME_ID);

    SetUp();
    HERO.action = jumpFRAME_ID;
    HERO.conditionFlags[kCondInHay] = 1;  // in hay a wall is never high, and he never falls
    HeroStopWall(160, 1);
    EXPECT_EQ(HERO.action, jumpFRAME_ID);

    SetUp();
    HERO.action = jumpFRAME_ID;
    HERO.velH = 6;
    HeroStopWall(160, 1);
    EXPECT_EQ(HERO.action, hitwallFRAME_ID);
    EXPECT_EQ(HERO.rect, (Rect{176, 126, 236, 160}));  // the front edge on the face
    EXPECT_EQ(HERO.health, 85);
    EXPECT_EQ(HERO.velV, 4);
    EXPECT_EQ(HERO.velH, 0);
    EXPECT_EQ(HERO.nextAction, dizzyFRAME_ID);
    shakeCOUNT = 0;
}

TEST_F(WallTest, ABarrierStunsOnlyAHeroOnFootNotYetStunned)
{
    RoomFixture room(10, 10);
    room.Put(4, 5, 7, 284);  // piece 285
    HERO.action = standFRAME_ID;
    HeroStopWall(160, 0);
    EXPECT_EQ(HERO.action, fallbackFRAME_ID);  // thrown away from the wall on his right
    EXPECT_EQ(HERO.velH, -11);
    EXPECT_EQ(HERO.health, 85);

    SetUp();
    HERO.actionFlags[kActStunned] = 1;
    HeroStopWall(160, 0);
    EXPECT_EQ(HERO.health, 100);
}

TEST_F(WallTest, AWallHitWithoutAKnownFaceKeepsTheEdgesAndAFlyingHeroClings)
{
    HERO.action = flyingFRAME_ID;
    HERO.health = 15;
    HeroHitWall(65535);
    EXPECT_EQ(HERO.action, hitwallFRAME_ID);
    EXPECT_EQ(HERO.rect, (Rect{176, 122, 236, 156}));  // 34 wide, front edge kept
    EXPECT_EQ(HERO.velV, 1);
    EXPECT_EQ(HERO.timer, 10);
    EXPECT_EQ(HERO.alive, 0);
    EXPECT_EQ(HERO.nextAction, 0);
    shakeCOUNT = 0;
}

TEST_F(WallTest, HeadHits)
{
    // On stairs the stun alone decides: it tumbles him off them, backward
    // on the way up.
    HERO.action = upstairFRAME_ID;
    EXPECT_EQ(HeroHitHead(1, -15), 1);
    EXPECT_EQ(HERO.action, fallbackFRAME_ID);
    EXPECT_EQ(HERO.nextAction, rollFRAME_ID);
    EXPECT_EQ(HERO.actionFlags[kActStunned], 0);

    // In a jump: the top kept and 8 px up, half the speed.
    SetUp();
    HERO.action = jumpFRAME_ID;
    HERO.velH = -7;
    EXPECT_EQ(HeroHitHead(1, -15), 1);
    EXPECT_EQ(HERO.action, hitheadFRAME_ID);
    EXPECT_EQ(HERO.rect, (Rect{168, 126, 228, 156}));
    EXPECT_EQ(HERO.velH, -3);
    EXPECT_EQ(HERO.fallTop, 220);

    // The last health: killed.
    SetUp();
    HERO.action = jumpFRAME_ID;
    HERO.health = 10;
    EXPECT_EQ(HeroHitHead(0, -15), 0);
    EXPECT_EQ(HERO.alive, 0);
    shakeCOUNT = 0;

    // The ducked head bump acts only while ducking or crawling.
    SetUp();
    RoomFixture room(10, 10);
    room.FillMask(3, 255);
    room.Put(3, 4, 5, 3);
    HERO.action = standFRAME_ID;
    CheckHeadBump();
    EXPECT_EQ(HERO.health, 100);
    HERO.action = duckFRAME_ID;
    bumpheadFRAME[0].setFrame(0, 0, 30, 30);
    CheckHeadBump();
    EXPECT_EQ(HERO.action, bumpheadFRAME_ID);
    EXPECT_EQ(HERO.health, 85);
    EXPECT_EQ(HERO.counter, 7);
}

TEST_F(HeroDamageTest, StandingByTheCarriedWeapon)
{
    weapstandFRAME[0].setFrame(0, 0, 34, 60);
    weapstandFRAME[0].setHotRect(0, 4, 0, 30, 60);
    standFRAME[0].setHotRect(0, 4, 0, 26, 60);
    const struct {
        SInt16 kind;  // 0: no weapon
        SInt16 action;
        SInt8 weaponFrame;
        bool armsOn;
    } cases[] = {
        {0, standFRAME_ID, 0, true},
        {mstarFRAME_ID, kStandWithMaceAction, 1, true},
        {swordFRAME_ID, standFRAME_ID, 2, true},
        {maceFRAME_ID, weapstandFRAME_ID, 2, false},
        {crossbowFRAME_ID, weapstandFRAME_ID, 1, false},  // the crossbow keeps its frame
    };
    for (const auto& c : cases) {
        SetUp();
        Weapon w;
        if (c.kind) {
            w.SetFrame(frameLIST[c.kind]);
            w.action = c.kind;
            w.frameIndex = 1;
            HERO.LinkWeapon(&w);
        }
        HERO.action = fallFRAME_ID;
        HERO.quarterTurns = 1;
        HERO.flipH = 1;
        HERO.conditionFlags[kCondFallFlag] = 1;
        HERO.actionFlags[kActRunCount] = 3;
        heroFILE.info.throwing = 1;
        HERO.realRect = Rect{0, 0, 0, 0};
        HeroStand();
        EXPECT_EQ(HERO.action, c.action) << c.kind;
        // Standing ends the fall, the run and a throw, and sets his solid area.
        EXPECT_EQ(HERO.conditionFlags[kCondFallFlag], 0);
        EXPECT_EQ(HERO.actionFlags[kActRunCount], 0);
        EXPECT_EQ(heroFILE.info.throwing, 0);
        EXPECT_FALSE(mac::EmptyRect(&HERO.realRect)) << c.kind;
        EXPECT_EQ(HERO.frame, c.action == weapstandFRAME_ID ? weapstandFRAME : standFRAME) << c.kind;
        EXPECT_EQ(HERO.subFrame, 1);
        EXPECT_EQ(HERO.parts[0].on == 1 && HERO.parts[1].on == 1, c.armsOn) << c.kind;
        if (c.armsOn) {
            EXPECT_EQ(HERO.quarterTurns, 0);
            EXPECT_EQ(HERO.parts[0].action, armstillFRAME_ID);
        }
        if (c.kind) {
            EXPECT_EQ(w.frameIndex, c.weaponFrame) << c.kind;
            if (c.kind != mstarFRAME_ID) {
                EXPECT_EQ(w.flipH, 1) << c.kind;
            }
            HERO.UnlinkWeapon();
        }
    }
}

}  // namespace
