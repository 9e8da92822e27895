// The direction and jump controls: running, crawling, rope moves, the flying
// machine's thrust, stairs reversal and the starts of the jumps.
#include <gtest/gtest.h>

#include <vector>

#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroStates.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"
#include "tests/game/RoomFixture.h"

namespace {

// Frames used: standing and the rope hold 20 x 60, running 24 x 60, the crouch before a jump
// 30 x 50, the jump 30 x 40, the run jump 40 x 56, the crawl 50 x 30 and
// the stair walk 26 x 62.
class HeroInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetupFrames();
        standFRAME[0].setFrame(0, 0, 20, 60);
        for (int i = 0; i < 8; ++i) runFRAME[i].setFrame(0, 0, 24, 60);
        landFRAME[0].setFrame(0, 0, 30, 50);
        for (int i = 0; i < 6; ++i) jumpFRAME[i].setFrame(0, 0, 30, 40);
        runjumpFRAME[0].setFrame(0, 0, 40, 56);
        crawlFRAME[1].setFrame(0, 0, 50, 30);
        for (int i = 0; i < 8; ++i) downstairFRAME[i].setFrame(0, 0, 26, 62);
        // The plain rope hold is the standing size, so that letting go of
        // the rope's swaying frames keeps the rect.
        ropeclimbFRAME[0].setFrame(0, 0, 20, 60);
        helpSYST = HelpSystem{};
        CHOP = ChopInfo{};
        heroINPUT = InputData{};
        downKey = 0;
        heroFILE.info.longJump = 0;
        heroFILE.info.attackFlag = 0;
        for (UInt32 i = 0; i < _LIFT.Size(); ++i) _LIFT[i].on = 0;
        Standing(1);
    }
    // The lessons' gates some tests close are open again for whatever runs next.
    void TearDown() override
    {
        helpSYST = HelpSystem{};
        heroINPUT = InputData{};
    }
    static void Standing(SInt8 facing)
    {
        HERO.action = standFRAME_ID;
        HERO.SetFrame(standFRAME);
        HERO.frameIndex = 0;
        HERO.rect = Rect{100, 200, 160, 220};
        HERO.facing = facing;
        HERO.flipH = facing < 0 ? 1 : 0;
        HERO.animDir = 1;
        HERO.velH = HERO.velV = 0;
        HERO.hMoving = HERO.vMoving = 0;
        HERO.timer = 0;
        HERO.actionCode = 0;
        HERO.platform = nullptr;
        for (auto& f : HERO.actionFlags) f = 0;
        for (auto& f : HERO.conditionFlags) f = 0;
    }
    static SInt16 CentreOf(const Rect& r) { return SInt16(r.left + (r.right - r.left) / 2); }
    static SInt8 RunCount() { return SInt8(HERO.actionFlags[kActRunCount]); }
};

TEST_F(HeroInputTest, RunningRightFromStandingSpeedsUpAndCountsToThree)
{
    const struct {
        SInt32 velH;
        SInt8 runCount;
    } ticks[] = {{4, 1}, {9, 2}, {9, 3}, {9, 3}};
    for (const auto& t : ticks) {
        HeroRight(HERO);
        EXPECT_EQ(HERO.action, runFRAME_ID);
        EXPECT_EQ(HERO.velH, t.velH);
        EXPECT_EQ(RunCount(), t.runCount);
        EXPECT_EQ(HERO.hMoving, 1);
    }
    EXPECT_EQ(HERO.frameIndex, 4);  // the run is not restarted
    EXPECT_EQ(HERO.facing, 1);
    EXPECT_EQ(HERO.flipH, 0);
}

TEST_F(HeroInputTest, TheFirstRunTickStartsTheRunAtItsFrame)
{
    // Right starts at frame 4, left at frame 0; the 1 px step uses the facing
    // held before the press; centred, bottom kept.
    HeroRight(HERO);
    EXPECT_EQ(HERO.frameIndex, 4);
    EXPECT_EQ(HERO.rect, (Rect{100, 199, 160, 223}));

    Standing(1);
    HeroLeft(HERO);
    EXPECT_EQ(HERO.action, runFRAME_ID);
    EXPECT_EQ(HERO.frameIndex, 0);
    EXPECT_EQ(HERO.velH, -4);
    EXPECT_EQ(RunCount(), -1);
    EXPECT_EQ(HERO.facing, -1);
    EXPECT_EQ(HERO.flipH, 1);
    EXPECT_EQ(HERO.rect, (Rect{100, 199, 160, 223}));
    for (int i = 0; i < 4; ++i) HeroLeft(HERO);
    EXPECT_EQ(HERO.velH, -9);
    EXPECT_EQ(RunCount(), -3);
}

TEST_F(HeroInputTest, ReversingARunRestartsItsSpeedWithoutATurn)
{
    HeroLeft(HERO);
    HeroLeft(HERO);
    ASSERT_EQ(HERO.velH, -9);
    HeroRight(HERO);
    EXPECT_EQ(HERO.action, runFRAME_ID);
    EXPECT_EQ(HERO.velH, 4);
    EXPECT_EQ(HERO.facing, 1);
    EXPECT_EQ(HERO.flipH, 0);
}

TEST_F(HeroInputTest, WithRunningClosedAStandingPressDoesNothing)
{
    helpSYST.canRun = 0;
    const Rect before = HERO.rect;
    HeroRight(HERO);
    HeroLeft(HERO);
    EXPECT_EQ(HERO.action, standFRAME_ID);
    EXPECT_EQ(HERO.rect, before);
    EXPECT_EQ(HERO.velH, 0);
    EXPECT_EQ(HERO.facing, 1);
    EXPECT_EQ(HERO.hMoving, 0);
}

TEST_F(HeroInputTest, OnlyAFullyDuckedHeroCrawlsOrTurns)
{
    const struct {
        SInt8 frame, animDir, facing;
        SInt16 action;
        SInt32 velH;
    } cases[] = {
        {1, 1, 1, duckFRAME_ID, -7},       // still going down
        {2, -1, 1, duckFRAME_ID, -7},      // rising
        {2, 1, -1, dturnforwFRAME_ID, 0},  // facing away: the crouched turn
        {2, 1, 1, crawlFRAME_ID, 2},       // crawls off slowly
    };
    for (const auto& c : cases) {
        HERO.action = duckFRAME_ID;
        HERO.SetFrame(duckFRAME);
        HERO.frameIndex = c.frame;
        HERO.animDir = c.animDir;
        HERO.facing = c.facing;
        HERO.velH = -7;
        HERO.rect = Rect{130, 200, 160, 230};
        HeroRight(HERO);
        EXPECT_EQ(HERO.action, c.action) << int(c.frame) << "," << int(c.animDir) << "," << int(c.facing);
        EXPECT_EQ(HERO.velH, c.velH) << int(c.frame) << "," << int(c.animDir) << "," << int(c.facing);
    }
    // The crawl grows forward from the back edge; the next tick runs at 4.
    EXPECT_EQ(HERO.frameIndex, 1);
    EXPECT_EQ(HERO.rect, (Rect{130, 200, 160, 250}));
    HeroRight(HERO);
    EXPECT_EQ(HERO.velH, 4);
    HeroLeft(HERO);
    EXPECT_EQ(HERO.action, dturnforwFRAME_ID);
    EXPECT_EQ(HERO.velH, 0);

    helpSYST.canCrawl = 0;
    HERO.action = crawlFRAME_ID;
    HERO.velH = 0;
    HeroRight(HERO);
    EXPECT_EQ(HERO.velH, 0);
}

TEST_F(HeroInputTest, TheFlyingMachineGainsThreePerTickUpToSixteen)
{
    HERO.action = chopflyFRAME_ID;
    HERO.flipH = 0;
    HERO.facing = 1;
    CHOP.engineOn = 1;
    const SInt32 expected[] = {3, 6, 9, 12, 15, 16, 16};
    for (SInt32 v : expected) {
        HeroRight(HERO);
        EXPECT_EQ(HERO.velH, v);
    }
    EXPECT_EQ(HERO.hMoving, 1);

    HERO.velH = -14;
    HERO.action = chopleanFRAME_ID;
    HeroLeft(HERO);
    EXPECT_EQ(HERO.velH, -16);

    CHOP.driftTarget = 2;  // sputtering: no thrust
    HERO.velH = 0;
    HeroLeft(HERO);
    EXPECT_EQ(HERO.velH, 0);
    CHOP.driftTarget = 0;
    CHOP.engineOn = 0;
    HeroLeft(HERO);
    EXPECT_EQ(HERO.velH, 0);
}

TEST_F(HeroInputTest, ARopeMoveIsMadeOncePerPress)
{
    // Facing left on a rope with nothing to hold to the right: he jumps off.
    HERO.action = ropeclimbFRAME_ID;
    HERO.SetFrame(ropeclimbFRAME);
    HERO.frameIndex = 1;
    HERO.facing = -1;
    HERO.flipH = 1;
    HERO.ropeSegment = 210;
    HeroRight(HERO);
    EXPECT_EQ(HERO.action, jumpFRAME_ID);
    EXPECT_EQ(HERO.frameIndex, 4);
    EXPECT_EQ(HERO.velH, 9);
    EXPECT_EQ(HERO.velV, -5);
    EXPECT_EQ(HERO.facing, 1);
    EXPECT_EQ(HERO.flipH, 0);
    EXPECT_EQ(HERO.stepCount, 1);
    EXPECT_EQ(HERO.ropeHandover, 210);
    EXPECT_EQ(HERO.actionFlags[kActRopeMoveLatch], 1);

    // Held on: back on a rope, no second move until the keys are released.
    HERO.action = ropeclimbFRAME_ID;
    HERO.facing = -1;
    HeroRight(HERO);
    EXPECT_EQ(HERO.action, ropeclimbFRAME_ID);
    // While the rope action's timer runs nothing moves either.
    HERO.actionFlags[kActRopeMoveLatch] = 0;
    HERO.timer = 3;
    HeroRight(HERO);
    EXPECT_EQ(HERO.action, ropeclimbFRAME_ID);
}

TEST_F(HeroInputTest, AChainLiftBesideTheRopeIsGrabbed)
{
    ropegrabFRAME[0].setFrame(0, 0, 30, 60);
    HERO.action = ropeclimbFRAME_ID;
    HERO.SetFrame(ropeclimbFRAME);
    HERO.frameIndex = 0;
    HERO.facing = -1;
    HERO.ropeSegment = 210;
    SpriteGH& lift = _LIFT[5];
    lift.on = 1;
    lift.action = chainliftFRAME_ID;
    lift.realRect = Rect{100, 245, 140, 260};  // holds (248, top + 12)
    HeroRight(HERO);
    EXPECT_EQ(HERO.action, ropegrabFRAME_ID);
    EXPECT_EQ(HERO.actionCode, 6);
    EXPECT_EQ(HERO.platform, &lift);
    EXPECT_EQ(HERO.ropeSegment, 252);
    EXPECT_EQ(HERO.facing, 1);
    EXPECT_EQ(liftNum, 5);
    // 14 px over at frame 0, then 6 down, centred on the grab frame.
    EXPECT_EQ(HERO.rect, (Rect{106, 209, 166, 239}));
    lift.on = 0;
}

TEST_F(HeroInputTest, ReversingOnStairsMirrorsTheWalkFrame)
{
    HERO.action = upstairFRAME_ID;
    HERO.SetFrame(upstairFRAME);
    HERO.frameIndex = 2;
    HERO.facing = -1;
    HeroRight(HERO);
    EXPECT_EQ(HERO.action, downstairFRAME_ID);
    EXPECT_EQ(HERO.frameIndex, 5);
    EXPECT_EQ(HERO.facing, 1);
    EXPECT_EQ(HERO.flipH, 0);
    EXPECT_EQ(HERO.prevAction, upstairFRAME_ID);
    EXPECT_EQ(HERO.hMoving, 1);
    // Fitted centre and bottom kept, then (-2, -4).
    EXPECT_EQ(HERO.rect, (Rect{94, 195, 156, 221}));

    // While a stair step is still moving there is no reversal.
    HERO.facing = -1;
    HeroRight(HERO);
    EXPECT_EQ(HERO.action, downstairFRAME_ID);
}

TEST_F(HeroInputTest, AStandingJumpCrouchesFirst)
{
    const struct {
        SInt16 action;
        UInt8 down, inputDown;
        UInt8 low;
        SInt16 fallTop;
    } cases[] = {
        {standFRAME_ID, 0, 0, 0, 160},
        {standFRAME_ID, 1, 0, 1, 204},
        {standFRAME_ID, 0, 1, 1, 204},
        {duckFRAME_ID, 0, 0, 1, 204},  // a ducked jump is always low
    };
    for (const auto& c : cases) {
        Standing(1);
        HERO.action = c.action;
        downKey = c.down;
        heroINPUT.down = c.inputDown;
        HERO.velH = 3;
        HeroJump(HERO);
        EXPECT_EQ(HERO.action, landFRAME_ID);
        EXPECT_EQ(HERO.nextAction, jumpFRAME_ID);
        EXPECT_EQ(HERO.actionFlags[kActLowJump], c.low);
        EXPECT_EQ(HERO.fallTop, c.fallTop);
        EXPECT_EQ(HERO.vDirection, -1);
        EXPECT_EQ(HERO.velH, 3);  // the speeds are the jump step's
        EXPECT_EQ(HERO.ropeHandover, 226);
        EXPECT_EQ(HERO.actionFlags[kActJumpCooldown], 2);
        EXPECT_EQ(HERO.actionFlags[kActJumpLatch], 1);
    }
}

TEST_F(HeroInputTest, ARunningJumpIsLongOnlyOverAGapWithFloorBeyond)
{
    // Cells of 32 px; the hero's centre is x 208, feet at y 160 (row 5).
    RoomFixture room(20, 8);
    room.FillMask(1, 255);
    const struct {
        std::vector<SInt16> floorColumns;  // layer 3, row 5
        SInt16 pieceAt128;                 // layer-3 piece at column 10
        UInt8 longJump;
    } cases[] = {
        {{10}, 0, 1},     // floor only 128 px ahead
        {{7, 10}, 0, 0},  // floor 32 px ahead
        {{}, 0, 0},       // nothing at all
        {{}, 2344, 1},    // the far-ledge piece
        {{7}, 2345, 0},   // but with floor 32 px ahead
    };
    for (const auto& c : cases) {
        for (SInt16 col = 0; col < 20; ++col) room.Put(3, col, 5, -1);
        for (SInt16 col : c.floorColumns) room.Put(3, col, 5, 1);
        if (c.pieceAt128) mainLEVEL.SetPiece(3, 5 * mainLEVEL.sizeX + 10, UInt16(c.pieceAt128));
        Standing(1);
        HERO.rect = Rect{100, 196, 160, 220};
        HERO.action = runFRAME_ID;
        HERO.SetFrame(runFRAME);
        HERO.conditionFlags[kCondConveyorPush] = 3;
        HeroJump(HERO);
        EXPECT_EQ(heroFILE.info.longJump, c.longJump) << c.floorColumns.size() << " " << c.pieceAt128;
        EXPECT_EQ(HERO.action, runjumpFRAME_ID);
    }
    // The front edge kept, then one pixel back.
    EXPECT_EQ(HERO.rect, (Rect{104, 179, 160, 219}));
    EXPECT_EQ(HERO.ropeHandover, 199 + 24);
    EXPECT_EQ(HERO.conditionFlags[kCondConveyorPush], 0);
    EXPECT_EQ(HERO.actionFlags[kActLowJump], 0);
}

TEST_F(HeroInputTest, JumpsOffRopesAndBarsFlyAtOnce)
{
    HERO.action = ropeclimbFRAME_ID;
    HERO.SetFrame(ropeclimbFRAME);
    HERO.facing = 1;
    HERO.ropeSegment = 215;
    HeroJump(HERO);
    EXPECT_EQ(HERO.action, jumpFRAME_ID);
    EXPECT_EQ(HERO.frameIndex, 4);
    EXPECT_EQ(HERO.facing, -1);
    EXPECT_EQ(HERO.flipH, 1);
    EXPECT_EQ(HERO.velH, -9);
    EXPECT_EQ(HERO.velV, -5);
    EXPECT_EQ(HERO.fallTop, 130 + 26 + 8);
    EXPECT_EQ(HERO.ropeHandover, 215);
    // Centre and top kept, then 8 px away from the rope.
    EXPECT_EQ(HERO.rect, (Rect{100, 187, 140, 217}));
    EXPECT_EQ(HERO.oldRect, HERO.rect);

    Standing(-1);
    HERO.action = hangbarFRAME_ID;
    HERO.velH = 6;
    HeroJump(HERO);
    EXPECT_EQ(HERO.action, jumpFRAME_ID);
    EXPECT_EQ(HERO.frameIndex, 5);
    EXPECT_EQ(HERO.velH, 0);
    EXPECT_EQ(HERO.velV, 4);
    EXPECT_EQ(HERO.flipH, 1);
    EXPECT_EQ(HERO.rect, (Rect{132, 195, 172, 225}));

    // Any other action: only the latch and the cool-down.
    Standing(1);
    HERO.action = crawlFRAME_ID;
    HeroJump(HERO);
    EXPECT_EQ(HERO.action, crawlFRAME_ID);
    EXPECT_EQ(HERO.actionFlags[kActJumpCooldown], 2);
    EXPECT_EQ(HERO.actionFlags[kActJumpLatch], 1);
}

TEST_F(HeroInputTest, ReleasingTheKeysSlowsAFullSpeedRunOrCrawlForATick)
{
    // A slow run stops: he stands.
    const struct {
        SInt16 action;
        SInt32 velH, after;
        SInt16 endAction;
    } cases[] = {
        {runFRAME_ID, 9, 4, runFRAME_ID},         {runFRAME_ID, -9, -4, runFRAME_ID},
        {weaprunFRAME_ID, 9, 4, weaprunFRAME_ID}, {runFRAME_ID, 4, 0, standFRAME_ID},
        {crawlFRAME_ID, 4, 2, crawlFRAME_ID},     {crawlFRAME_ID, -4, -2, crawlFRAME_ID},
    };
    for (const auto& c : cases) {
        HERO.action = c.action;
        HERO.velH = c.velH;
        HERO.actionFlags[kActRunCount] = 3;
        HERO.hMoving = 1;
        HERO.actionFlags[kActRopeMoveLatch] = 1;
        HeroStop(HERO);
        EXPECT_EQ(HERO.velH, c.after) << c.action << " " << c.velH;
        EXPECT_EQ(HERO.action, c.endAction) << c.action << " " << c.velH;
        EXPECT_EQ(HERO.hMoving, 0);
        EXPECT_EQ(HERO.actionFlags[kActRopeMoveLatch], 0);
        if (c.action != crawlFRAME_ID) {
            EXPECT_EQ(RunCount(), 0);
        }
    }
    // A slow crawler ducks, a step forward from frames 0 and 2.
    duckFRAME[2].setFrame(0, 0, 30, 36);
    for (SInt8 frame : {SInt8(1), SInt8(2)}) {
        HERO.action = crawlFRAME_ID;
        HERO.SetFrame(crawlFRAME);
        HERO.frameIndex = frame;
        HERO.facing = -1;
        HERO.velH = -2;
        HERO.rect = Rect{130, 200, 160, 250};
        HeroStop(HERO);
        EXPECT_EQ(HERO.action, duckFRAME_ID);
        EXPECT_EQ(HERO.frameIndex, 2);
        EXPECT_EQ(HERO.velH, 0);
        EXPECT_EQ(HERO.rect.left, frame == 2 ? 208 : 210) << int(frame);
    }
    // On stairs the press is still being carried out.
    HERO.action = downstairFRAME_ID;
    HERO.hMoving = 1;
    HeroStop(HERO);
    EXPECT_EQ(HERO.hMoving, 1);
}

TEST_F(HeroInputTest, TheWeaponToggleTurnsToTheViewerFromTheAcceptedPoses)
{
    turnforwFRAME[0].setFrame(0, 0, 20, 60);
    statPOW.on = 0;
    heroFILE.weapon = 0;
    ToggleWeapon();  // nothing held, nothing stored
    EXPECT_EQ(HERO.action, standFRAME_ID);

    heroFILE.weapon = 258;
    heroFILE.info.weaponRequest = 1;
    heroFILE.info.weaponTakeOut = 0;
    HERO.velH = 3;
    ToggleWeapon();
    EXPECT_EQ(HERO.action, turnforwFRAME_ID);
    EXPECT_EQ(HERO.nextAction, storeweapFRAME_ID);
    EXPECT_EQ(HERO.actionCode, storeweapFRAME_ID);
    EXPECT_EQ(HERO.velH, 0);
    EXPECT_EQ(heroFILE.info.weaponTakeOut, 1);
    EXPECT_EQ(heroFILE.info.weaponRequest, 0);

    // Not from the turn itself, nor while the power icon shows.
    ToggleWeapon();
    EXPECT_EQ(HERO.prevAction, standFRAME_ID);
    Standing(1);
    statPOW.on = 1;
    ToggleWeapon();
    EXPECT_EQ(HERO.action, standFRAME_ID);
    statPOW.on = 0;
    heroFILE.weapon = 0;
}

// The control tick over heroINPUT alone (no configured key is held).
class ControlTickTest : public HeroInputTest {
protected:
    void SetUp() override
    {
        HeroInputTest::SetUp();
        HERO.on = 1;
        HERO.alive = 1;
        HERO.lookup = nullptr;
        storyMODE = gameQUIT = inputsLOCK = 0;
        levelEXTRA.noMarkers = 0;
        heroFILE.videoFlipH = 0;
        heroFILE.info.throwing = 0;
        heroFILE.info.throwCharge = 0;
        heroFILE.info.weaponRequest = 0;
        heroFILE.weapon = 0;
    }
};

TEST_F(ControlTickTest, TheTickIsIdleWhileTheHeroIsOutOfPlay)
{
    heroINPUT.right = 1;
    for (UInt16 code : {UInt16(5), UInt16(12)}) {
        HERO.actionCode = code;
        HeroActions();
        EXPECT_EQ(HERO.action, standFRAME_ID) << code;
    }
    HERO.actionCode = 0;
    HERO.on = 0;
    HeroActions();
    EXPECT_EQ(HERO.action, standFRAME_ID);
    HERO.on = 1;
    HeroActions();
    EXPECT_EQ(HERO.action, runFRAME_ID);
}

// Only a hero drawn with the loaded stone table is stone: with no table
// loaded, a hero without a table of his own still moves.
TEST_F(ControlTickTest, OnlyTheLoadedStoneTableFreezesTheHero)
{
    char stone[4]{}, other[4]{};
    const Ptr saved = stoneTABLE;
    const struct {
        Ptr table, lookup;
        SInt16 action;
    } cases[] = {
        {nullptr, nullptr, runFRAME_ID},
        {stone, stone, standFRAME_ID},
        {stone, other, runFRAME_ID},
        {stone, nullptr, runFRAME_ID},
    };
    for (const auto& c : cases) {
        SetUp();
        heroINPUT.right = 1;
        stoneTABLE = c.table;
        HERO.lookup = c.lookup;
        HeroActions();
        EXPECT_EQ(HERO.action, c.action) << (c.table != nullptr) << " " << (c.lookup == stone);
    }
    stoneTABLE = saved;
    HERO.lookup = nullptr;
}

TEST_F(ControlTickTest, LeftWinsOverRightUnlessMirrored)
{
    heroINPUT.left = heroINPUT.right = 1;
    HeroActions();
    EXPECT_EQ(HERO.velH, -4);
    Standing(1);
    heroFILE.videoFlipH = 1;
    HeroActions();
    EXPECT_EQ(HERO.velH, 4);
    // Just landed: the direction controls are ignored and he stops.
    Standing(1);
    HERO.actionFlags[kActJustLanded] = 1;
    HeroActions();
    EXPECT_EQ(HERO.action, standFRAME_ID);
    heroFILE.videoFlipH = 0;
}

TEST_F(ControlTickTest, AFullSpeedRunCoastsOneTickAfterTheRelease)
{
    heroINPUT.right = 1;
    HeroActions();
    HeroActions();
    ASSERT_EQ(HERO.velH, 9);
    heroINPUT.right = 0;
    HeroActions();
    EXPECT_EQ(HERO.velH, 4);
    EXPECT_EQ(RunCount(), 0);
    HeroActions();
    EXPECT_EQ(HERO.velH, 0);
}

TEST_F(ControlTickTest, AJumpNeedsTheReleaseAndTwoTicks)
{
    heroINPUT.jump = 1;
    HeroActions();
    EXPECT_EQ(HERO.action, landFRAME_ID);
    // Back on his feet with the control still held: no second jump.
    Standing(1);
    HERO.actionFlags[kActJumpLatch] = 1;
    HERO.actionFlags[kActJumpCooldown] = 2;
    HeroActions();
    EXPECT_EQ(HERO.action, standFRAME_ID);
    EXPECT_EQ(HERO.actionFlags[kActJumpCooldown], 1);
    heroINPUT.jump = 0;
    HeroActions();
    EXPECT_EQ(HERO.actionFlags[kActJumpLatch], 0);
    EXPECT_EQ(HERO.actionFlags[kActJumpCooldown], 0);
    heroINPUT.jump = 1;
    HeroActions();
    EXPECT_EQ(HERO.action, landFRAME_ID);

    // Not while the parachuting mutants drop.
    Standing(1);
    levelEXTRA.noMarkers = 1;
    HeroActions();
    EXPECT_EQ(HERO.action, standFRAME_ID);
    levelEXTRA.noMarkers = 0;
}

TEST_F(ControlTickTest, TheLadderEntryWindowIsExclusive)
{
    // A ladder top in layer 4 of cell (6, 4): pcx 208; the hero 20 wide.
    RoomFixture room(20, 8);
    mainLEVEL.SetPiece(4, 4 * mainLEVEL.sizeX + 6, 2936);
    turnbackFRAME[0].setFrame(0, 0, 20, 60);
    heroINPUT.down = 1;
    for (const auto& [left, enters] : {std::pair<SInt16, bool>{184, false}, {185, true}, {207, true}, {208, false}}) {
        Standing(1);
        HERO.rect = Rect{100, left, 160, SInt16(left + 20)};
        if (left == 208) HERO.rect.right = 232;  // right = pcx + 24
        HeroActions();
        EXPECT_EQ(HERO.action == turnbackFRAME_ID, enters) << left;
        if (enters) {
            EXPECT_EQ(HERO.nextAction, endclimbFRAME_ID);
            EXPECT_EQ(HERO.cell, 2936);
            EXPECT_EQ(HERO.vDirection, 1);
            EXPECT_EQ(CentreOf(HERO.rect), 210) << left;
        }
    }
}

}  // namespace
