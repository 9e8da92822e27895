// The flying machine: boarding a parked machine with the action key up to
// the running engine, the pad's pieces going and coming back, the seat
// without gas, the take-off, the turn, the fall, the break, the deadly
// pixels, the wreck, and the per-tick engine: gas, coughs, drift, the stall
// and the lost machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/app/Demo.h"
#include "engine/app/Keys.h"
#include "engine/core/Appl.h"
#include "engine/core/ProgramUtils.h"
#include "game/creatures/Traps.h"
#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroItems.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/render/GameView.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameHooks.h"
#include "game/shell/GameRecords.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"
#include "platform/Events.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/RoomFixture.h"
#include "tests/game/hero/HeroTestSupport.h"

namespace {

using namespace herotest;

constexpr SInt16 kCol = 3, kRow = 6;  // the pad's cell: x 96 to 127, y 192 to 223
constexpr SInt16 kFloorMask = 10;

// A living hero standing at (100..130, bottom 236) facing right on a solid
// floor (row 7, layer 2), every frame 30 x 60, in a 20 x 14 room whose
// whole area is in view. The machine's record and its wreck are clear.
class HeroChopperTest : public ::testing::Test {
protected:
    static constexpr Rect kHome{176, 100, 236, 130};

    void SetUp() override
    {
        SizeEveryFrame(30, 60);
        APPL.level = &mainLEVEL;
        mainLEVEL.builtIn = 1;
        levelNAME[0] = 0;
        levelNUM = 1;
        mainLEVEL.viewRect = mainLEVEL.bounds;
        ClearRoomPieces();
        room.FillMask(kFloorMask, 255);
        for (SInt16 col = 0; col < 20; ++col) room.Put(2, col, 7, kFloorMask);
        HERO.Reset();
        HERO.UnlinkWeapon();
        HERO.on = 1;
        HERO.alive = 1;
        HERO.health = 100;
        HERO.facing = 1;
        HERO.flipH = 0;
        HERO.rect = kHome;
        SetHeroAction(standFRAME_ID, 0, 0, -1);
        HERO.animDir = 1;
        heroINPUT = InputData{};
        helpSYST = HelpSystem{};
        heroFILE.info = HeroInfo{};
        heroFILE.info.gas = 5;
        CHOP = ChopInfo{};
        loopSND[1] = nullptr;
        freeCHOP.Reset();
        heroUseSOUND = nullptr;
        mac::ResetEventsForTesting();
        FlushTaskKeys();
        inputsLOCK = 0;
    }
    void TearDown() override
    {
        CHOP = ChopInfo{};
        loopSND[1] = nullptr;
        freeCHOP.Reset();
        // A crash's blast.
        herotest::AllOff(_BOMB);
        herotest::AllOff(_EXPL);
        HERO.conditionFlags[kCondFlyingMachine] = 0;
        heroINPUT = InputData{};
        helpSYST = HelpSystem{};
        mac::ResetEventsForTesting();
    }

    static SInt32 Cell(SInt16 column, SInt16 row) { return SInt32(row) * mainLEVEL.sizeX + column; }
    static UInt16 Piece(char layer, SInt32 cell) { return mainLEVEL.GetPiece(layer, cell); }
    static void Put(char layer, SInt32 cell, UInt16 piece) { mainLEVEL.SetPiece(layer, cell, piece); }
    // The hero in action `action` at `frame`, played in `animDir`, at home.
    static void Start(SInt16 action, SInt8 frame, SInt8 animDir = 1, Rect at = kHome)
    {
        HERO.rect = at;
        SetHeroAction(action, frame, 0, -1);
        HERO.animDir = animDir;
        HERO.stepCount = 0;
    }
    // Flying, seated in the machine with the arms and the propeller set.
    static void Fly(Rect at = kHome)
    {
        Start(chopflyFRAME_ID, 0, 1, at);
        AlignChopperParts_Fly(HERO);
        HERO.conditionFlags[kCondFlyingMachine] = 1;
        CHOP.liftOff = CHOP.propView = CHOP.engineOn = 1;
    }

    RoomFixture room{20, 14};
    SavedApplRoom savedAppl;
};

// ---- Boarding and leaving

TEST_F(HeroChopperTest, BoardingAtPad2960SwapsThePiecesAtStrapFrame2AndStartsTheEngineWhenSeated)
{
    const SInt32 cell = Cell(kCol, kRow), above = Cell(kCol, kRow - 1);
    Put(4, cell, 2960);
    Put(4, above, 2704);
    heroINPUT.action = 1;
    HeroActions_();
    ASSERT_EQ(HERO.nextAction, chopgetFRAME_ID);
    heroINPUT.action = 0;

    struct Tick {
        SInt16 action;
        SInt8 frame;
        UInt16 piece, pieceAbove;
        UInt8 engineOn;
    };
    std::vector<Tick> ticks;
    for (int t = 0; t < 80 && HERO.action != choplandFRAME_ID; ++t) {
        AnimateHero();
        ticks.push_back({HERO.action, HERO.frameIndex, Piece(4, cell), Piece(4, above), CHOP.engineOn});
        if (HERO.action == chopstrapFRAME_ID && HERO.frameIndex == 8) {
            EXPECT_EQ(heroUseSOUND, &buckleSND[1]);
        }
    }
    ASSERT_EQ(HERO.action, choplandFRAME_ID);

    // The parked machine stays until the strap reaches frame 2, then goes
    // at once, with the cell above cleared.
    SInt8 lastStrapFrame = -1;
    for (const Tick& k : ticks) {
        const bool gone = k.action == chopstrapFRAME_ID && k.frame >= 2;
        const bool seated = k.action == choplandFRAME_ID;
        EXPECT_EQ(k.piece, gone || seated ? 2961 : 2960) << k.action << "/" << int(k.frame);
        EXPECT_EQ(k.pieceAbove, gone || seated ? 0 : 2704) << k.action << "/" << int(k.frame);
        EXPECT_EQ(k.engineOn, seated ? 1 : 0) << k.action << "/" << int(k.frame);
        if (k.action == chopstrapFRAME_ID) {
            EXPECT_GE(k.frame, lastStrapFrame);
            lastStrapFrame = k.frame;
        }
    }
    EXPECT_EQ(lastStrapFrame, 11);  // the engine starts on the step after frame 11

    // Seated: the engine loops low, the arms are on the lever and the
    // propeller is a 28 x 8 rect beside him.
    EXPECT_EQ(HERO.conditionFlags[kCondFlyingMachine], 1);
    EXPECT_EQ(loopSND[1], &chopperSND[0]);
    EXPECT_EQ(HERO.actionFlags[kActChopArmTimer], 0);
    EXPECT_EQ(SInt8(HERO.subFrame), 1);
    EXPECT_EQ(HERO.facing, -1);
    for (UInt32 i : {0u, 1u}) {
        EXPECT_EQ(HERO.parts[i].action, armleverFRAME_ID);
        EXPECT_EQ(HERO.parts[i].on, 1);
    }
    const Rect& prop = HERO.parts[2].rect;
    EXPECT_EQ(prop.right - prop.left, 28);
    EXPECT_EQ(prop.bottom - prop.top, 8);
    EXPECT_EQ(prop.left, CentreX(HERO.rect) + 5 - 14);
    EXPECT_EQ(prop.top, HERO.rect.top + 2);
    // The floor holds the landed machine.
    for (int t = 0; t < 5; ++t) AnimateHero();
    EXPECT_EQ(HERO.action, choplandFRAME_ID);
}

TEST_F(HeroChopperTest, WithoutGasTheHeroStrapsInButTheEngineStaysOff)
{
    for (SInt8 gas : {SInt8(3), SInt8(0)}) {
        SetUp();
        heroFILE.info.gas = gas;
        Start(chopstrapFRAME_ID, 11);
        HeroSteps_Chopper();
        ASSERT_EQ(HERO.action, choplandFRAME_ID) << int(gas);
        EXPECT_EQ(CHOP.engineOn, gas ? 1 : 0) << int(gas);
        EXPECT_EQ(CHOP.fuelTicks, gas ? 70 : 0) << int(gas);
        EXPECT_EQ(loopSND[1], gas ? &chopperSND[0] : nullptr) << int(gas);
        EXPECT_EQ(HERO.actionFlags[kActChopArmTimer], gas ? 0 : 50) << int(gas);
        EXPECT_EQ(SInt8(HERO.subFrame), gas ? 1 : 3) << int(gas);
        EXPECT_EQ(HERO.conditionFlags[kCondFlyingMachine], 1) << int(gas);
    }
    // Dry, the propeller does not turn, and when the lever arm's countdown
    // reaches 20 the landed machine crashes: it burns on the floor where he
    // sat, and he is thrown out of it.
    for (int t = 0; t < 29; ++t) AnimateChopperParts();
    EXPECT_EQ(HERO.actionFlags[kActChopArmTimer], 21);
    EXPECT_EQ(HERO.parts[2].frameIndex, 0);
    EXPECT_EQ(CHOP.engineOn, 0);
    EXPECT_EQ(freeCHOP.active, 0);
    const Rect seat = HERO.rect;
    AnimateChopperParts();
    ASSERT_EQ(freeCHOP.active, 1);
    EXPECT_EQ(freeCHOP.state[0], chopcrashFRAME_ID);
    const Rect wreck = freeCHOP.GetBounds();
    EXPECT_EQ(CentreX(wreck), CentreX(seat));
    EXPECT_EQ(wreck.bottom, 224) << "on the floor's top";
    EXPECT_EQ(HERO.action, fallFRAME_ID);
    EXPECT_EQ(HERO.alive, 0);
    EXPECT_EQ(HERO.rect.bottom, wreck.bottom);
    EXPECT_EQ(HERO.velV, -16);
}

TEST_F(HeroChopperTest, EachPadTakesItsMachineAwayAtStrapFrame2AndBringsItBackAtFrame1)
{
    const SInt32 cell = Cell(kCol, kRow), above = Cell(kCol, kRow - 1), below = Cell(kCol, kRow + 1);
    const struct {
        UInt16 door;
        SInt8 animDir;
        char layer;
        UInt16 above, cell, below;  // 65535: left as it was
    } cases[] = {
        {2960, 1, 4, 0, 2961, 65535},    {2965, 1, 4, 0, 2964, 65535},     {5518, 1, 3, 5261, 5517, 5773},
        {5523, 1, 3, 5268, 5524, 5773},  {2961, -1, 4, 2704, 2960, 65535}, {2964, -1, 4, 2709, 2965, 65535},
        {5517, -1, 3, 5262, 5518, 5774}, {5524, -1, 3, 5267, 5523, 5779},
    };
    for (const auto& c : cases) {
        SetUp();
        for (SInt32 n : {above, cell, below}) Put(c.layer, n, 1234);
        // One step before the frame that writes them: nothing yet.
        Start(chopstrapFRAME_ID, c.animDir == 1 ? 0 : 3, c.animDir);
        HERO.doorPiece = c.door;
        HERO.cell = cell;
        HeroSteps_Chopper();
        EXPECT_EQ(Piece(c.layer, cell), 1234) << c.door;
        HERO.stepCount = 0;
        HeroSteps_Chopper();
        EXPECT_EQ(HERO.frameIndex, c.animDir == 1 ? 2 : 1) << c.door;
        EXPECT_EQ(Piece(c.layer, above), c.above) << c.door;
        EXPECT_EQ(Piece(c.layer, cell), c.cell) << c.door;
        EXPECT_EQ(Piece(c.layer, below), c.below == 65535 ? 1234 : c.below) << c.door;
        EXPECT_EQ(Piece(c.layer == 4 ? 3 : 4, cell), 0) << c.door << ": the other layer is left alone";
    }
}

TEST_F(HeroChopperTest, ClimbingInAndOutMovesTheHeroAndEndsStanding)
{
    // In: frames 1 (2 px forward), 2, 3, then the strap at frame 0, one px
    // back.
    Start(chopgetFRAME_ID, 0);
    const SInt16 x0 = HERO.rect.left;
    const SInt16 in[] = {2, 2, 2, 1};
    for (int s = 0; s < 4; ++s) {
        HERO.stepCount = 0;
        HeroSteps_Chopper();
        EXPECT_EQ(HERO.rect.left - x0, in[s]) << s;
    }
    EXPECT_EQ(HERO.action, chopstrapFRAME_ID);
    EXPECT_EQ(HERO.frameIndex, 0);
    EXPECT_EQ(HERO.stepCount, 1);

    // Out, from the unstrapped frame 0: to frame 3 of the climb, 2, then
    // standing 3 px back.
    Start(chopstrapFRAME_ID, 0, -1);
    HERO.facing = -1;
    HeroSteps_Chopper();
    EXPECT_EQ(HERO.action, chopgetFRAME_ID);
    EXPECT_EQ(HERO.frameIndex, 3);
    const SInt16 x1 = HERO.rect.left;
    HeroSteps_Chopper();
    EXPECT_EQ(HERO.frameIndex, 2);
    EXPECT_EQ(HERO.rect.left - x1, 1);
    HeroSteps_Chopper();
    EXPECT_EQ(HERO.action, standFRAME_ID);
    EXPECT_EQ(HERO.rect.left - x1, 4);
}

// ---- The landed machine, the turn, the fall

TEST_F(HeroChopperTest, TheLandedMachineTakesOffWhenItsDelayRunsOutOrTheGroundIsGone)
{
    // Lifted by the up control: 3 more steps on the ground, sliding to a
    // stop 2 px a step.
    Start(choplandFRAME_ID, 0);
    CHOP.liftOff = 1;
    HERO.timer = 3;
    HERO.velH = 5;
    const SInt32 speeds[] = {3, 1, 0};
    for (SInt32 v : speeds) {
        HeroSteps_Chopper();
        EXPECT_EQ(HERO.action, choplandFRAME_ID);
        EXPECT_EQ(HERO.velH, v);
    }
    HeroSteps_Chopper();
    EXPECT_EQ(HERO.action, chopflyFRAME_ID);
    EXPECT_EQ(HERO.rect, (Rect{178, 100, 238, 130}));  // 2 px down
    EXPECT_EQ(CHOP.propView, 1);
    EXPECT_EQ(HERO.parts[0].action, armleverFRAME_ID);
    EXPECT_EQ(HERO.parts[0].frameIndex, 1);
    EXPECT_EQ(HERO.parts[2].on, 1);
    EXPECT_EQ(HERO.parts[2].rect.left, CentreX(HERO.rect) - 2 - 14);
    EXPECT_EQ(HERO.parts[2].rect.top, HERO.rect.top + 3);

    // No floor: off at once, whatever the delay.
    Start(choplandFRAME_ID, 0, 1, Rect{40, 100, 100, 130});
    CHOP.liftOff = 0;
    HERO.timer = 9;
    HeroSteps_Chopper();
    EXPECT_EQ(HERO.action, chopflyFRAME_ID);
    EXPECT_EQ(CHOP.liftOff, 1);
}

// Come down on the ground, the flying machine lands: action 43 with the
// arms on the lever and the propeller beside him, its drift and coughs over,
// half its speed kept and given back; dry or broken, the lever's countdown
// starts; a gas can under it is taken, and with gas again the countdown stops.
TEST_F(HeroChopperTest, TheMachineComingDownLandsAndTakesTheItemsUnderIt)
{
    const struct {
        SInt8 gas;
        UInt8 broken;
        bool can;  // a gas can lies under it
        UInt8 armTimer;
    } cases[] = {{5, 0, false, 0}, {0, 0, false, 50}, {3, 1, false, 50}, {0, 0, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "gas " << int(c.gas) << " broken " << int(c.broken) << " can " << c.can);
        Fly();
        heroFILE.info.gas = c.gas;
        CHOP.broken = c.broken;
        CHOP.drift = 2;
        CHOP.driftTarget = 3;
        CHOP.sputters = 1;
        HERO.velH = 7;
        HERO.velV = 6;
        herotest::AllOff(_ITEM);
        if (c.can) {
            ItemGH& can = _ITEM[4];
            can.Reset();
            can.kind = 7;  // gas
            can.rect = Rect{SInt16(kHome.bottom - 16), 104, kHome.bottom, 120};
            can.on = 1;
        }
        const SInt16 x = HERO.rect.left;
        HeroLand(6);
        EXPECT_EQ(HERO.action, choplandFRAME_ID);
        EXPECT_EQ(HERO.velH, 3);
        EXPECT_EQ(HERO.rect.left, x - 3);
        EXPECT_EQ(HERO.rect.bottom, kHome.bottom);
        EXPECT_EQ(HERO.parts[0].action, armleverFRAME_ID);
        EXPECT_EQ(HERO.parts[1].action, armleverFRAME_ID);
        EXPECT_EQ(HERO.parts[1].frameIndex, 0);
        EXPECT_EQ(HERO.parts[2].on, 1);
        EXPECT_EQ(HERO.parts[2].rect.left, CentreX(HERO.rect) - 5 - 14);
        EXPECT_EQ(HERO.parts[2].rect.top, HERO.rect.top + 2);
        EXPECT_EQ(CHOP.liftOff, 0);
        EXPECT_EQ(CHOP.propView, 0);
        EXPECT_EQ(CHOP.drift, 0);
        EXPECT_EQ(CHOP.driftTarget, 0);
        EXPECT_EQ(CHOP.sputters, 0);
        EXPECT_EQ(Act(kActChopArmTimer), c.armTimer);
        if (c.can) {
            EXPECT_EQ(heroFILE.info.gas, 10) << "the can under it was not taken";
            EXPECT_FALSE(_ITEM[4].on);
        }
    }
    herotest::AllOff(_ITEM);
}

TEST_F(HeroChopperTest, ATurnFlipsTheHeroExactlyWhenItIsBackAtFrame0)
{
    for (SInt8 pose : {SInt8(0), SInt8(3)}) {
        SetUp();
        Fly();
        Start(chopturnFRAME_ID, 0);
        HERO.subFrame = UInt8(pose);
        HeroSteps_Chopper();
        EXPECT_EQ(HERO.frameIndex, 1);
        EXPECT_EQ(HERO.animDir, -1);
        EXPECT_EQ(CHOP.propView, 0);
        EXPECT_EQ(HERO.facing, 1);
        EXPECT_EQ(HERO.parts[2].rect.left, CentreX(HERO.rect) - 14);

        HeroSteps_Chopper();
        EXPECT_EQ(HERO.frameIndex, 0);
        EXPECT_EQ(HERO.facing, -1);
        EXPECT_EQ(HERO.flipH, 1);
        EXPECT_EQ(CHOP.propView, 1);
        EXPECT_EQ(HERO.parts[2].rect.left, CentreX(HERO.rect) + 1 - 14);
        EXPECT_EQ(HERO.parts[2].rect.top, HERO.rect.top + 3);

        HeroSteps_Chopper();
        EXPECT_EQ(HERO.action, chopflyFRAME_ID);
        EXPECT_EQ(HERO.facing, -1);
        EXPECT_EQ(HERO.parts[1].action, armleverFRAME_ID);
        EXPECT_EQ(SInt8(HERO.subFrame), pose > 2 ? pose : 1) << int(pose);
    }
}

TEST_F(HeroChopperTest, TheFallingMachineSpeedsUpUntilItLeavesTheViewThenTheHeroDies)
{
    Fly();
    HeroFall_Chopper();
    EXPECT_EQ(HERO.action, chopfallFRAME_ID);
    EXPECT_EQ(HERO.rect, (Rect{172, 98, 232, 128}));  // back 2 px (facing right) and up 4
    HERO.velV = 40;
    HeroSteps_Chopper();
    EXPECT_EQ(HERO.velV, 44);
    HeroSteps_Chopper();
    HeroSteps_Chopper();
    EXPECT_EQ(HERO.velV, 48);
    EXPECT_EQ(HERO.on, 1);

    HERO.rect = Rect{SInt16(mainLEVEL.viewRect.bottom + 1), 100, SInt16(mainLEVEL.viewRect.bottom + 61), 130};
    HeroSteps_Chopper();
    EXPECT_EQ(HERO.on, 0);
    EXPECT_EQ(HERO.velV, 0);
    EXPECT_NE(HERO.conditionFlags[kCondDeathTimer], 0);
}

TEST_F(HeroChopperTest, TheFallingMachineCrashesWhereItMeetsTheFloorAndThrowsTheHeroOut)
{
    Fly(Rect{140, 100, 200, 130});  // 28 px above the floor once falling
    HeroFall_Chopper();
    HERO.conditionFlags[kCondFlyingMachine] = 0;  // the fall's step leaves the seat
    HERO.velV = 40;
    MoveHero();
    ASSERT_EQ(freeCHOP.active, 1);
    EXPECT_EQ(freeCHOP.state[0], chopcrashFRAME_ID);
    EXPECT_EQ(freeCHOP.GetBounds().bottom, 224) << "settled on the floor's top";
    EXPECT_EQ(HERO.action, fallFRAME_ID);
    EXPECT_EQ(HERO.alive, 0);
    int blasts = 0;
    for (UInt32 i = 0; i < _BOMB.Size(); ++i) blasts += _BOMB[i].on && _BOMB[i].action == bombexplFRAME_ID;
    EXPECT_EQ(blasts, 1);
}

TEST_F(HeroChopperTest, ABrokenMachineSmokesEveryFifthStepInFlightAndEveryStepFalling)
{
    // The smoke puffs the machine has made: each rises from a column of the
    // propeller, 8 px above its bottom.
    const auto puffsMade = [] {
        int n = 0;
        for (UInt32 i = 0; i < _EXTRA.Size(); ++i) n += _EXTRA[i].on && _EXTRA[i].action == puffFRAME_ID;
        return n;
    };
    for (SInt16 action : {chopflyFRAME_ID, chopfallFRAME_ID}) {
        SetUp();
        Fly();
        HeroBreakChopper();
        if (action == chopfallFRAME_ID) HeroFall_Chopper();
        HERO.velV = 0;
        herotest::AllOff(_EXTRA);
        std::vector<int> puffs;
        for (int s = 0; s < 11; ++s) {
            const int before = puffsMade();
            HeroSteps_Chopper();
            if (puffsMade() == before) continue;
            EXPECT_EQ(puffsMade(), before + 1) << "one puff a step";
            puffs.push_back(s);
            const SpriteGH& puff = _EXTRA[UInt32(extraNum)];
            const Rect& propeller = HERO.parts[2].rect;
            EXPECT_EQ(puff.posV >> 8, propeller.bottom - 8);
            EXPECT_GE(puff.posH >> 8, propeller.left);
            EXPECT_LT(puff.posH >> 8, std::max<SInt32>(propeller.right, propeller.left + 1));
        }
        if (action == chopflyFRAME_ID)
            EXPECT_EQ(puffs, (std::vector<int>{0, 5, 10}));
        else
            EXPECT_EQ(puffs.size(), 11u);
    }
    // A sound machine does not smoke.
    SetUp();
    Fly();
    herotest::AllOff(_EXTRA);
    for (int s = 0; s < 6; ++s) HeroSteps_Chopper();
    EXPECT_EQ(puffsMade(), 0);
}

// ---- Breaking, deadly pixels and the wreck

TEST_F(HeroChopperTest, TheBreakActsOnceAndLeavesOneCough)
{
    Fly();
    HERO.vMoving = HERO.hMoving = 1;
    HERO.parts[2].frameIndex = 3;
    HeroBreakChopper();
    EXPECT_EQ(CHOP.broken, 1);
    EXPECT_EQ(CHOP.stalled, 1);
    EXPECT_EQ(CHOP.liftOff, 0);
    EXPECT_EQ(CHOP.sputters, 1);
    EXPECT_EQ(CHOP.driftTarget, 3);
    EXPECT_EQ(CHOP.fuelTicks, 8);
    EXPECT_EQ(HERO.velV, 4);
    EXPECT_EQ(HERO.actionFlags[kActChopArmTimer], 50);
    EXPECT_EQ(SInt8(HERO.subFrame), 3);
    EXPECT_EQ(HERO.vMoving + HERO.hMoving, 0);
    EXPECT_EQ(HERO.parts[2].frameIndex, 0);

    // A second strike of the broken machine changes nothing.
    CHOP.sputters = 0;
    HERO.velV = -8;
    HERO.actionFlags[kActChopArmTimer] = 7;
    HeroBreakChopper();
    EXPECT_EQ(CHOP.sputters, 0);
    EXPECT_EQ(HERO.velV, -8);
    EXPECT_EQ(HERO.actionFlags[kActChopArmTimer], 7);
}

TEST_F(HeroChopperTest, OnlyAClass3PixelOnTheCornersGridsKills)
{
    // The solid area 32 x 32 at (96, 32): centre lines x 112, y 48. The
    // grids take x 96, 104, 112 from the left and 128, 120, 112 from the
    // right, and the same for y.
    const SInt16 kMask = 20;
    const struct {
        SInt16 x, y;
        UInt8 value;
        UInt8 kills;
    } cases[] = {
        {96, 32, 3, 1},   {112, 48, 3, 1}, {128, 64, 3, 1}, {120, 40, 3, 1},
        {104, 56, 3, 1},  {100, 32, 3, 0}, {112, 50, 3, 0}, {112, 44, 3, 0},  // between the grid's points
        {96, 32, 255, 0}, {112, 48, 2, 0}, {96, 32, 4, 0},                    // other classes
        {136, 48, 3, 0},  {112, 72, 3, 0},                                    // outside the area
    };
    for (const auto& c : cases) {
        SetUp();
        Fly();
        HERO.realRect = Rect{32, 96, 64, 128};
        room.PaintMask(kMask, [&c](int x, int y) { return x == c.x % 32 && y == c.y % 32 ? c.value : 0; });
        room.Put(3, SInt16(c.x / 32), SInt16(c.y / 32), kMask);
        EXPECT_EQ(CheckChopperHazard(), c.kills) << c.x << "," << c.y << " class " << int(c.value);
        EXPECT_EQ(HERO.alive, c.kills ? 0 : 1) << c.x << "," << c.y;
        EXPECT_EQ(HERO.conditionFlags[kCondFlyingMachine], c.kills ? 0 : 1) << "the kill wrecks the machine";
        room.Put(3, SInt16(c.x / 32), SInt16(c.y / 32), -1);
    }
    // Neither a dead hero nor one outside the machine is tested.
    Fly();
    HERO.realRect = Rect{32, 96, 64, 128};
    room.FillMask(kMask, 3);
    room.Put(3, 3, 1, kMask);
    HERO.alive = 0;
    EXPECT_EQ(CheckChopperHazard(), 0);
    HERO.alive = 1;
    HERO.conditionFlags[kCondFlyingMachine] = 0;
    EXPECT_EQ(CheckChopperHazard(), 0);
    EXPECT_EQ(HERO.alive, 1);
}

TEST_F(HeroChopperTest, AWreckWhileStrappingInTakesTheParkedMachineOfItsOwnPad)
{
    const SInt32 cell = Cell(kCol, kRow), above = Cell(kCol, kRow - 1), below = Cell(kCol, kRow + 1);
    const struct {
        UInt16 door;
        SInt8 frame;
        char layer;
        UInt16 above, cell, below;
    } cases[] = {
        {2965, 0, 4, 0, 2964, 1234},    {2965, 1, 4, 0, 2964, 1234},
        {2960, 1, 4, 0, 2961, 1234},    {5518, 0, 3, 5261, 5517, 5773},
        {5523, 1, 3, 5268, 5524, 5773}, {2961, 0, 4, 0, 2961, 1234},  // strapping out: his pad's machine goes too
        {2965, 2, 4, 1234, 1234, 1234},                               // from frame 2 it is gone already
    };
    for (const auto& c : cases) {
        SetUp();
        for (SInt32 n : {above, cell, below}) Put(c.layer, n, 1234);
        Start(chopstrapFRAME_ID, c.frame);
        HERO.doorPiece = c.door;
        HERO.cell = cell;
        ChopperTumble(CentreX(HERO.rect), CentreY(HERO.rect), chopcrashFRAME_ID);
        EXPECT_EQ(Piece(c.layer, above), c.above) << c.door << "/" << int(c.frame);
        EXPECT_EQ(Piece(c.layer, cell), c.cell) << c.door << "/" << int(c.frame);
        EXPECT_EQ(Piece(c.layer, below), c.below) << c.door << "/" << int(c.frame);
        EXPECT_EQ(Piece(c.layer == 4 ? 3 : 4, cell), 0) << c.door;
        EXPECT_EQ(HERO.action, chopstrapFRAME_ID) << "the crash leaves the action";
    }
    // Killed while strapping in at 2965: the pad shows 2964 and he lies in
    // the wreck.
    SetUp();
    Put(4, cell, 2965);
    Start(chopstrapFRAME_ID, 1);
    HERO.doorPiece = 2965;
    HERO.cell = cell;
    HeroKill(0);
    EXPECT_EQ(Piece(4, cell), 2964);
    EXPECT_EQ(Piece(4, above), 0);
    EXPECT_EQ(HERO.action, chopdieFRAME_ID);
    EXPECT_EQ(freeCHOP.active, 1);
}

TEST_F(HeroChopperTest, TheWreckTumblesFromTheCentreMirroredWithTheHero)
{
    // The crash picture is 40 x 20 at (10, 5) on its sheet, align point 0 at
    // (18, 9).
    chopcrashFRAME[0].setFrame(10, 5, 50, 25);
    chopcrashFRAME[0].SetAlignPoint(0, 18, 9);
    const struct {
        SInt16 action;
        UInt16 flipH;
        SInt16 kind;
        SInt8 spin, speedV;
        SInt32 startH, startV;
        SInt16 actionAfter;
    } cases[] = {
        // Centred on (200, 100): corners (180, 90) to (220, 110).
        {chopflyFRAME_ID, 0, chopcrashFRAME_ID, -1, 0, 188, 94, chopflyFRAME_ID},
        {chopflyFRAME_ID, 1, chopcrashFRAME_ID, 1, 0, 212, 94, chopflyFRAME_ID},
        {choplandFRAME_ID, 0, chopcrashFRAME_ID, -1, -4, 188, 94, choplandFRAME_ID},  // a hop off the ground
        {chopturnFRAME_ID, 0, choplostFRAME_ID, -1, 0, 185, 70, chopturnFRAME_ID},
        {chopflyFRAME_ID, 0, chopdieFRAME_ID, -1, 0, 185, 70, chopdieFRAME_ID},
    };
    for (const auto& c : cases) {
        SetUp();
        chopcrashFRAME[0].setFrame(10, 5, 50, 25);
        chopcrashFRAME[0].SetAlignPoint(0, 18, 9);
        Fly();
        SetHeroAction(c.action, 0, 0, -1);
        HERO.flipH = c.flipH;
        HERO.velH = 7;
        const Rect before = HERO.rect;
        freeCHOP.moveDeltaH = 3;
        ChopperTumble(200, 100, c.kind);
        const Rect b = freeCHOP.GetBounds();
        if (c.kind == chopcrashFRAME_ID)
            EXPECT_EQ(b, (Rect{90, 180, 110, 220})) << c.action;
        else
            EXPECT_EQ(b, (Rect{70, 185, 130, 215})) << c.kind;  // the 30 x 60 frames
        EXPECT_EQ(freeCHOP.state[0], c.kind);
        EXPECT_EQ(SInt8(freeCHOP.physFlags[kWreckSpinDir]), c.spin) << c.action << " flip " << c.flipH;
        EXPECT_EQ(SInt8(freeCHOP.physFlags[kWreckSpeedV]), c.speedV) << c.action;
        EXPECT_EQ(freeCHOP.physFlags[kWreckSpeedH], 0);
        EXPECT_EQ(freeCHOP.shape.centerH, c.startH * 256) << c.action << " flip " << c.flipH;
        EXPECT_EQ(freeCHOP.shape.centerV, c.startV * 256) << c.action;
        EXPECT_EQ(freeCHOP.active + freeCHOP.shown, 2);
        EXPECT_EQ(freeCHOP.moveDeltaH, 0);
        EXPECT_EQ(HERO.conditionFlags[kCondFlyingMachine], 0);
        EXPECT_EQ(HERO.velH, 0);
        EXPECT_EQ(HERO.action, c.actionAfter);
        EXPECT_EQ(HERO.rect, before) << "not resized";
        if (c.flipH && c.kind == chopcrashFRAME_ID) {
            // Mirrored: the texture runs from its right edge to its left.
            EXPECT_EQ(freeCHOP.shape.corner[0].texH, 49);
            EXPECT_EQ(freeCHOP.shape.corner[1].texH, 9);
        }
    }
}

// ---- The engine, once per animation tick

TEST_F(HeroChopperTest, TheEngineNoteFollowsTheControlsAndThePropellerTurns)
{
    const struct {
        SInt16 action;
        UInt8 hMoving, broken;
        SndCommand2* note;
    } cases[] = {
        {chopflyFRAME_ID, 0, 0, &chopperSND[0]},  {chopflyFRAME_ID, 1, 0, &chopperSND[1]},
        {chopturnFRAME_ID, 0, 0, &chopperSND[1]}, {choplandFRAME_ID, 1, 0, nullptr},
        {chopflyFRAME_ID, 1, 1, nullptr},
    };
    for (const auto& c : cases) {
        SetUp();
        Fly();
        SetHeroAction(c.action, 0, 0, -1);
        HERO.parts[2].on = 1;
        HERO.hMoving = c.hMoving;
        CHOP.broken = c.broken;
        CHOP.fuelTicks = 50;
        for (SInt8 frame : {1, 2, 3, 0, 1}) {
            AnimateChopperParts();
            EXPECT_EQ(HERO.parts[2].frameIndex, frame) << c.action;
        }
        EXPECT_EQ(loopSND[1], c.note) << c.action << " moving " << int(c.hMoving);
    }
}

TEST_F(HeroChopperTest, WithGasAUnitBurnsEvery26TicksInTheAirAndTheDriftIsLeftAlone)
{
    Fly();
    CHOP.fuelTicks = 70;
    CHOP.drift = 2;
    CHOP.driftTarget = 3;
    AnimateChopperParts();
    EXPECT_EQ(CHOP.fuelTicks, 24);  // held to 25 in the air, then one counted
    for (int t = 0; t < 24; ++t) AnimateChopperParts();
    EXPECT_EQ(heroFILE.info.gas, 5);
    AnimateChopperParts();
    EXPECT_EQ(heroFILE.info.gas, 4);
    EXPECT_EQ(CHOP.fuelTicks, 25);
    EXPECT_EQ(CHOP.drift, 2);
    EXPECT_EQ(CHOP.driftTarget, 3);
    EXPECT_EQ(CHOP.sputters, 0);
}

TEST_F(HeroChopperTest, LandedWithNoGasTheEngineStopsWithoutACough)
{
    Start(choplandFRAME_ID, 0);
    HERO.conditionFlags[kCondFlyingMachine] = 1;
    HERO.parts[2].on = 1;
    HERO.parts[2].frameIndex = 2;
    heroFILE.info.gas = 0;
    CHOP.engineOn = 1;
    CHOP.sputters = 3;
    loopSND[1] = &chopperSND[0];
    AnimateChopperParts();
    EXPECT_EQ(CHOP.engineOn, 0);
    EXPECT_EQ(HERO.parts[2].frameIndex, 0);
    EXPECT_EQ(CHOP.sputters, 3);
    EXPECT_EQ(CHOP.driftTarget, 0);
    EXPECT_EQ(CHOP.fuelTicks, 0);
    EXPECT_EQ(HERO.actionFlags[kActChopArmTimer], 0);
    EXPECT_EQ(HERO.action, choplandFRAME_ID);
}

TEST_F(HeroChopperTest, OutOfGasTheEngineCoughsThreeTimesDiesStallsAndDropsTheHero)
{
    // The lean frames are wider, so that a refit would show.
    for (Frame& f : chopleanFRAME) f.setFrame(0, 0, 50, 60);
    heroFILE.info.gas = 1;
    Fly();
    CHOP.fuelTicks = 0;

    int coughs = 0, deaths = 0;
    SInt8 lowest = 0, highest = 0;
    bool stalled = false, leaned = false;
    int t = 0;
    for (; t < 400 && HERO.action != chopfallFRAME_ID; ++t) {
        const SInt16 actionBefore = HERO.action;
        const Rect rectBefore = HERO.rect;
        const UInt8 engineBefore = CHOP.engineOn;
        const SInt8 targetBefore = CHOP.driftTarget;
        AnimateHero();
        if (targetBefore != 3 && CHOP.driftTarget == 3) ++coughs;  // each cough sinks the machine
        if (engineBefore && !CHOP.engineOn) ++deaths;
        lowest = std::min(lowest, CHOP.drift);
        highest = std::max(highest, CHOP.drift);
        if (actionBefore == chopflyFRAME_ID && HERO.action == chopleanFRAME_ID) {
            // The stall: lean frame 0, the rect as it was.
            stalled = true;
            EXPECT_EQ(HERO.rect, rectBefore);
            EXPECT_EQ(HERO.frameIndex, 0);
            EXPECT_EQ(CHOP.stalled, 1);
            EXPECT_EQ(HERO.parts[0].action, armleanFRAME_ID);
            EXPECT_EQ(HERO.parts[2].on, 1);
        }
        if (HERO.action == chopleanFRAME_ID && HERO.frameIndex == 2) leaned = true;
        if (actionBefore == chopleanFRAME_ID && HERO.action == chopflyFRAME_ID) {
            EXPECT_EQ(HERO.actionFlags[kActChopArmTimer], 26) << "27 set, one counted in the same tick";
        }
    }
    EXPECT_EQ(heroFILE.info.gas, 0);
    EXPECT_EQ(coughs, 3);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(lowest, -3);
    EXPECT_EQ(highest, 3);
    EXPECT_TRUE(stalled);
    EXPECT_TRUE(leaned);
    ASSERT_EQ(HERO.action, chopfallFRAME_ID);
    EXPECT_EQ(HERO.alive, 0);
    EXPECT_EQ(HERO.actionFlags[kActChopArmTimer], 20);
    EXPECT_EQ(loopSND[1], nullptr);
    EXPECT_LT(t, 400);
}

TEST_F(HeroChopperTest, ALeanWithTheBombHandOutDropsTheBombAsAStepOfItsOwn)
{
    Fly();
    Start(chopleanFRAME_ID, 2, -1);
    HERO.parts[0].SetFrame(frameLIST[armbombFRAME_ID]);
    HERO.parts[0].action = armbombFRAME_ID;
    HERO.parts[0].frameIndex = 2;
    HERO.parts[1].SetFrame(frameLIST[armleanFRAME_ID]);
    HERO.parts[1].action = armleanFRAME_ID;
    HERO.parts[1].frameIndex = 2;
    HeroSteps_Chopper();
    EXPECT_EQ(HERO.frameIndex, 2);
    EXPECT_EQ(HERO.parts[0].frameIndex, 3);
    HeroSteps_Chopper();
    EXPECT_EQ(HERO.frameIndex, 1);
    EXPECT_EQ(HERO.parts[0].frameIndex, 4) << "the bomb hand goes on forward";
    EXPECT_EQ(HERO.parts[1].frameIndex, 1);
    HeroSteps_Chopper();
    HeroSteps_Chopper();
    EXPECT_EQ(HERO.action, chopflyFRAME_ID);
    EXPECT_EQ(HERO.actionFlags[kActChopArmTimer], 0) << "with gas the lever arm stays still";
    EXPECT_EQ(SInt8(HERO.subFrame), 1);
}

}  // namespace
