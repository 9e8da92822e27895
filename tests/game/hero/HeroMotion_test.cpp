// The hero's floor probes, settling on the floor, landing and stepping into
// the air.
#include <gtest/gtest.h>

#include "../RoomFixture.h"
#include "game/frontend/Training.h"
#include "game/hero/HeroControl.h"
#include "game/rooms/RoomMechanics.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GameRecords.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"

namespace {

// A 10 x 6 cell room whose row 4 (y 128 to 159) is floor (class 200), but
// for column 8 (x 256 to 287), which has none. The hero's frames are 20 x 40
// with no align points, so his foot is the middle of his rect's bottom edge.
class HeroFloorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetupFrames();
        for (Frame* f : {&standFRAME[0], &midairFRAME[0], &midairFRAME[1]}) f->setFrame(0, 0, 20, 40);
        room.FillMask(200, 200);
        for (SInt16 c = 0; c < 10; ++c)
            if (c != 8) room.Put(3, c, 4, 200);
        HERO.SetFrame(standFRAME);
        HERO.action = standFRAME_ID;
        HERO.frameIndex = 0;
        HERO.alive = 1;
        HERO.on = 1;
        HERO.platform = nullptr;
        HERO.velH = HERO.velV = 0;
        HERO.facing = 1;
        HERO.flipH = 0;
        HERO.conditionFlags[kCondDrowned] = 0;
        levelEXTRA.heroCarried = 0;
        Place(100, 128);
    }
    void TearDown() override
    {
        for (UInt32 i = 0; i < _LIFT.Size(); ++i) _LIFT[i].on = _LIFT[i].solid = 0;
        for (UInt32 i = 0; i < _HENCH.Size(); ++i) _HENCH[i].on = 0;
        standFRAME[0].SetAlignPoint(7, 0, 0);
    }
    // The hero's rect with its centre x at `cx` and its bottom at `bottom`.
    static void Place(SInt16 cx, SInt16 bottom)
    {
        HERO.rect = Rect{SInt16(bottom - 40), SInt16(cx - 10), bottom, SInt16(cx + 10)};
    }
    static SpriteGH& Lift(SInt16 x, SInt16 y)
    {
        SpriteGH& lift = _LIFT[2];
        lift.on = lift.solid = 1;
        lift.action = 0;
        lift.velV = 0;
        lift.realRect = lift.rect = Rect{y, SInt16(x - 16), SInt16(y + 8), SInt16(x + 16)};
        return lift;
    }

    RoomFixture room{10, 6};
};

TEST_F(HeroFloorTest, TheHeroStandsOnTheTopOfAFloorNotInsideADeepBlock)
{
    // Column 2 is solid from row 1 (y 32) down to the floor row.
    for (SInt16 row = 1; row < 4; ++row) room.Put(3, 2, row, 200);
    const struct {
        SInt16 cx, bottom;
        SInt8 dy;
        UInt8 expected;
    } cases[] = {
        {100, 128, 0, 1}, {100, 127, 0, 0}, {100, 127, 1, 1}, {100, 150, 0, 1},  // on, above, probed lower, sunk
        {272, 128, 0, 0},                                                        // over the gap
        {80, 55, 0, 1},  // 23 pixels into the block: the row 24 up is free
        {80, 56, 0, 0},  // deeper: not standing
        {80, 120, 0, 0},
    };
    for (const auto& c : cases) {
        Place(c.cx, c.bottom);
        EXPECT_EQ(HeroCheckFloors(0, 6, c.dy, 0), c.expected) << c.cx << "," << c.bottom << " dy " << int(c.dy);
    }
    // Any other sprite stands anywhere in the block.
    Place(80, 120);
    EXPECT_EQ(CheckFloors(HERO, 0, 0, 0), 1);
}

TEST_F(HeroFloorTest, RunningJumpsDizzinessAndClimbingProbeTheirOwnWay)
{
    // A running jump probes 4 pixels lower unless exact.
    HERO.action = runjumpFRAME_ID;
    Place(100, 124);
    EXPECT_EQ(HeroCheckFloors(0, 6, 0, 0), 1);
    EXPECT_EQ(HeroCheckFloors(0, 6, 0, 1), 0);

    // Dizzy and shaking: under the centre he started swaying at.
    for (SInt16 action : {dizzyFRAME_ID, shakeFRAME_ID}) {
        HERO.action = action;
        Place(100, 128);
        HERO.wallOffset = 272;
        EXPECT_EQ(HeroCheckFloors(0, 6, 0, 0), 0) << action;
        Place(272, 128);
        HERO.wallOffset = 100;
        EXPECT_EQ(HeroCheckFloors(0, 6, 0, 0), 1) << action;
    }

    // A lift holds him, but not while he climbs.
    SpriteGH& lift = Lift(272, 128);
    HERO.action = standFRAME_ID;
    Place(272, 128);
    EXPECT_EQ(HeroCheckFloors(1, 6, 0, 0), 1);
    EXPECT_EQ(HERO.platform, &lift);
    HERO.action = climbFRAME_ID;
    EXPECT_EQ(HeroCheckFloors(0, 6, 0, 0), 0);
    // On the mask the lift is let go.
    HERO.action = standFRAME_ID;
    Place(100, 128);
    EXPECT_EQ(HeroCheckFloors(1, 6, 0, 0), 1);
    EXPECT_EQ(HERO.platform, nullptr);
}

TEST_F(HeroFloorTest, AFloatingLogSplashesAndDipsOnlyWhenFirstBoarded)
{
    SpriteGH& log = Lift(272, 128);
    log.action = logfloatFRAME_ID;
    Place(272, 128);
    HERO.actionFlags[kActStepSound] = 0;
    EXPECT_EQ(HeroCheckFloors(1, 6, 0, 0), 1);
    EXPECT_EQ(log.velV, 4);
    EXPECT_EQ(HERO.actionFlags[kActStepSound], 2);
    log.velV = 0;
    EXPECT_EQ(HeroCheckFloors(1, 6, 0, 0), 1);
    EXPECT_EQ(log.velV, 0);
    // Without setLift he is not aboard: no splash either.
    HERO.platform = nullptr;
    EXPECT_EQ(HeroCheckFloors(0, 6, 0, 0), 1);
    EXPECT_EQ(log.velV, 0);
}

TEST_F(HeroFloorTest, AKnockedDownHenchmanIsFloorForTheLivingHeroOnly)
{
    Henchman& h = _HENCH[1];
    h.on = 1;
    h.bodyRect = Rect{120, 256, 128, 288};
    EXPECT_EQ(FloorPixel_Hero(270, 125), 140);
    EXPECT_EQ(FloorPixel_Hero(270, 128), 0);  // the bottom edge is outside
    EXPECT_EQ(FloorPixel_Hero(100, 130), 200);
    Place(272, 125);
    EXPECT_EQ(HeroCheckFloors(0, 6, 0, 0), 1);
    HERO.alive = 0;
    EXPECT_EQ(FloorPixel_Hero(270, 125), 0);
    EXPECT_EQ(HeroCheckFloors(0, 6, 0, 0), 0);
    h.on = 0;
    HERO.alive = 1;
    EXPECT_EQ(FloorPixel_Hero(270, 125), 0);
}

TEST_F(HeroFloorTest, SettlingPutsTheFootOnTheFloorsTopOrLeavesHimWhereHeWas)
{
    const struct {
        SInt16 action, cx, bottom, expectedBottom;
    } cases[] = {
        {standFRAME_ID, 100, 90, 128},    // dropped onto it
        {standFRAME_ID, 100, 150, 128},   // raised out of it
        {standFRAME_ID, 100, 128, 128},   // already there
        {runjumpFRAME_ID, 100, 90, 128},  // always probed exactly
        {standFRAME_ID, 272, 90, 90},     // nothing below: put back
    };
    for (const auto& c : cases) {
        HERO.action = c.action;
        Place(c.cx, c.bottom);
        HeroAdjustFloors(6);
        EXPECT_EQ(HERO.rect.bottom, c.expectedBottom) << c.action << " " << c.cx << "," << c.bottom;
        EXPECT_EQ(HERO.rect.bottom - HERO.rect.top, 40);
    }
}

TEST_F(HeroFloorTest, LandingNeedsAFallingActionAndSpeedOrALateJumpFrame)
{
    const struct {
        SInt16 action;
        SInt8 frame;
        SInt32 dv;
        UInt8 carried, expected;
    } cases[] = {
        {fallFRAME_ID, 0, 4, 0, 1},     {fallFRAME_ID, 0, 3, 0, 0},  // too slow
        {fallFRAME_ID, 0, 5, 1, 0},                                  // carried by the gargoyle
        {jumpFRAME_ID, 4, 0, 0, 1},     {jumpFRAME_ID, 3, 0, 0, 0},  // late in a jump
        {runjumpFRAME_ID, 3, 0, 0, 1},  {runjumpFRAME_ID, 2, 0, 0, 0}, {hitwallFRAME_ID, 0, 5, 0, 1},
        {hitwallFRAME_ID, 1, 5, 0, 0},  {rolloffFRAME_ID, 1, 5, 0, 1}, {rolloffFRAME_ID, 0, 5, 0, 0},
        {standFRAME_ID, 0, 5, 0, 0},    {chopflyFRAME_ID, 0, 1, 0, 1},  // flying down
        {chopturnFRAME_ID, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        HERO.action = c.action;
        HERO.frameIndex = c.frame;
        HERO.velV = c.dv;
        levelEXTRA.heroCarried = c.carried;
        Place(100, 131);
        EXPECT_EQ(CheckLanding(1), c.expected) << c.action << " frame " << int(c.frame) << " dv " << c.dv;
        EXPECT_EQ(HERO.rect.bottom, c.expected ? 128 : 131) << c.action;
    }
    levelEXTRA.heroCarried = 0;
    // The machine drifting down lands too.
    HERO.action = chopturnFRAME_ID;
    HERO.velV = 0;
    CHOP.drift = 1;
    EXPECT_EQ(CheckLanding(1), 1);
    CHOP.drift = 0;
    // A drowned hero does not land; the work rect is emptied on the way.
    HERO.action = fallFRAME_ID;
    HERO.velV = 5;
    HERO.conditionFlags[kCondDrowned] = 1;
    EXPECT_EQ(CheckLanding(1), 0);
    HERO.conditionFlags[kCondDrowned] = 0;
    HERO.auxRect = Rect{1, 2, 3, 4};
    HERO.action = standFRAME_ID;
    EXPECT_EQ(CheckLanding(1), 0);
    EXPECT_EQ(HERO.auxRect, (Rect{0, 0, -1, -1}));
}

TEST_F(HeroFloorTest, ASlideOutOfTheRoomDoesNotLandAndTheSecondFootCounts)
{
    HERO.action = slideFRAME_ID;
    HERO.velV = 5;
    Place(5, 131);  // left edge -5: past the room's side
    EXPECT_EQ(CheckLanding(1), 0);
    Place(15, 131);
    EXPECT_EQ(CheckLanding(1), 1);

    // Foot 6 over the gap, the second foot (align point 7) over the floor.
    standFRAME[0].SetAlignPoint(7, 2, 39);
    HERO.action = fallFRAME_ID;
    Place(262, 131);  // left 252: the second foot at x 254
    EXPECT_EQ(CheckLanding(1), 1);
    EXPECT_EQ(HERO.rect.bottom, 128);
    standFRAME[0].SetAlignPoint(7, 0, 0);
    Place(262, 131);
    EXPECT_EQ(CheckLanding(1), 0);
}

TEST_F(HeroFloorTest, StepIntoTheAirTipsOverAnEdgeOrDropsStraight)
{
    const struct {
        SInt16 action, cx;
        SInt8 facing;
        UInt8 force;
        SInt8 frame, expectedFacing;
        SInt32 dh;
    } cases[] = {
        {runFRAME_ID, 100, -1, 0, 0, -1, -8},  // running: always forward
        {weaprunFRAME_ID, 272, 1, 0, 0, 1, 8},
        {standFRAME_ID, 252, -1, 0, 0, 1, 8},    // floor on the left only: turns right
        {standFRAME_ID, 292, 1, 0, 0, -1, -8},   // floor on the right only: turns left
        {standFRAME_ID, 100, -1, 0, 0, -1, -8},  // floor both sides: keeps facing
        {standFRAME_ID, 272, 1, 0, 1, 1, 0},     // none: straight down
        {standFRAME_ID, 272, -1, 1, 0, -1, -8},  // forced over
    };
    for (const auto& c : cases) {
        HERO.action = c.action;
        HERO.facing = c.facing;
        HERO.flipH = c.facing < 0;
        HERO.platform = &_LIFT[0];
        HERO.velV = 7;
        HERO.alive = 0;
        HERO.nextAction = 5;
        HERO.conditionFlags[kCondConveyorPush] = 3;
        Place(c.cx, 128);
        HeroMidAir(c.force);
        EXPECT_EQ(HERO.action, midairFRAME_ID);
        EXPECT_EQ(HERO.frameIndex, c.frame) << c.action << " at " << c.cx;
        EXPECT_EQ(HERO.facing, c.expectedFacing) << c.action << " at " << c.cx;
        EXPECT_EQ(HERO.flipH, c.expectedFacing < 0 ? 1 : 0);
        EXPECT_EQ(HERO.velH, c.dh);
        EXPECT_EQ(HERO.timer, c.frame ? 4 : 5);
        EXPECT_EQ(HERO.conditionFlags[kCondConveyorPush], c.frame ? 3 : 0);
        EXPECT_EQ(HERO.platform, nullptr);
        EXPECT_EQ(HERO.fallTop, 128);
        EXPECT_EQ(HERO.ropeHandover, c.cx);
        EXPECT_EQ(HERO.rect.bottom, 128);
        EXPECT_EQ(HERO.velV, 0);
        EXPECT_EQ(HERO.alive, 1);
        EXPECT_EQ(HERO.nextAction, 0);
    }
}

// Walls in the same room: cell (5, 2) (x 160 to 191, y 64 to 95) is solid,
// cell (2, 2) (x 64 to 95) is of the lightest floor class, 140.
class HeroWallTest : public HeroFloorTest {
protected:
    void SetUp() override
    {
        HeroFloorTest::SetUp();
        room.FillMask(255, 255);
        room.FillMask(140, 140);
        room.Put(3, 5, 2, 255);
        room.Put(3, 2, 2, 140);
        HERO.prevAction = 0;
        HERO.velH = 4;
        HERO.conditionFlags[kCondFlyingMachine] = 0;
    }
    void TearDown() override
    {
        for (UInt32 i = 0; i < _TRAP.Size(); ++i) _TRAP[i].on = 0;
        for (UInt32 i = 0; i < _BOSS.Size(); ++i) _BOSS[i].on = 0;
        HERO.conditionFlags[kCondFlyingMachine] = 0;
        HeroFloorTest::TearDown();
    }
    static void PlaceAt(SInt16 left, SInt16 top) { HERO.rect = Rect{top, left, SInt16(top + 40), SInt16(left + 20)}; }
};

TEST_F(HeroWallTest, TheHeroIsPushedOutOfTheWallHeEnteredUntilHeTouchesIt)
{
    const struct {
        SInt16 left, top;
        SInt8 direction;
        UInt8 expected;
        SInt16 expectedLeft;
    } cases[] = {
        // The right probe (right - 3) at 162: back until it is at 159.
        {145, 60, 1, 1, 142},
        {145, 60, 0, 1, 142},   // both sides
        {145, 60, -1, 0, 145},  // moving left: the right side is not probed
        // The left probe (left + 2) at 190: out to 192.
        {188, 60, -1, 1, 190},
        {188, 60, 1, 0, 188},
        // Rows every 8 from 4 below the top while 4 above the bottom; the
        // wall is 64 to 95.
        {145, 35, 1, 0, 145},  // rows 39 to 63
        {145, 36, 1, 1, 142},  // the last row, 64, reaches it
        {145, 92, 1, 0, 145},  // the first row, 96, is under it
        {145, 91, 1, 1, 142},
        {141, 60, 1, 0, 141},   // the right probe column is 3 inside: 158 is free
        {190, 60, -1, 0, 190},  // the left one 2 inside: 192 is free
    };
    for (const auto& c : cases) {
        PlaceAt(c.left, c.top);
        HERO.wallOffset = 500;
        EXPECT_EQ(HeroCheckWalls(c.direction), c.expected) << c.left << "," << c.top << " dir " << int(c.direction);
        EXPECT_EQ(HERO.rect.left, c.expectedLeft) << c.left << "," << c.top << " dir " << int(c.direction);
        EXPECT_EQ(HERO.rect.top, c.top);
        EXPECT_EQ(HERO.wallOffset, 500 + c.expectedLeft - c.left);  // the dizzy centre moves along
    }
}

TEST_F(HeroWallTest, OffARopeHeDropsAndSlidesAndStairsAreNotStopped)
{
    PlaceAt(145, 60);
    HERO.prevAction = ropeclimbFRAME_ID;
    EXPECT_EQ(HeroCheckWalls(1), 1);
    EXPECT_EQ(HERO.rect.bottom, 116);  // 16 down and falling, not pushed
    EXPECT_EQ(HERO.rect.left, 145);
    HERO.prevAction = 0;
    HERO.action = standFRAME_ID;
    for (SInt16 action : {slideFRAME_ID, bumpheadFRAME_ID, upstairFRAME_ID, ropeclimbFRAME_ID}) {
        HERO.action = action;
        PlaceAt(145, 60);
        EXPECT_EQ(HeroCheckWalls(1), 0) << action;
        EXPECT_EQ(HERO.rect.left, 145) << action;
    }
}

TEST_F(HeroWallTest, TheFlyingMachineIsStoppedByTheLightestFloorAndProbesLower)
{
    EXPECT_EQ(WallPixel2(70, 70, 252), 0);
    EXPECT_EQ(WallPixel2(70, 70, 140), 1);
    EXPECT_EQ(WallPixel2(170, 70, 140), 1);
    PlaceAt(49, 60);  // right probe at 66
    EXPECT_EQ(HeroCheckWalls(1), 0);
    HERO.conditionFlags[kCondFlyingMachine] = 1;
    EXPECT_EQ(HeroCheckWalls(1), 1);
    EXPECT_EQ(HERO.rect.left, 46);
    // Its rows start 20 below the top: 96 is under the wall.
    PlaceAt(145, 76);
    EXPECT_EQ(HeroCheckWalls(1), 0);
    PlaceAt(145, 75);
    EXPECT_EQ(HeroCheckWalls(1), 1);
}

TEST_F(HeroWallTest, APounderIsAWallForTheLivingHeroInsideItsNarrowedRect)
{
    SpriteGH& trap = _TRAP[5];
    trap.on = 1;
    trap.action = pounderFRAME_ID;
    trap.rect = Rect{0, 300, 100, 330};
    for (const auto& [x, expected] : {std::pair<SInt16, UInt8>{303, 0}, {304, 1}, {325, 1}, {326, 0}})
        EXPECT_EQ(PounderPixel(x, 50), expected) << x;
    EXPECT_EQ(WallPixel2(310, 50, 252), 1);
    HERO.alive = 0;
    EXPECT_EQ(WallPixel2(310, 50, 252), 0);
    trap.action = 0;
    EXPECT_EQ(PounderPixel(310, 50), 0);
}

TEST_F(HeroWallTest, TheWizardsReadingPlaceKeepsTheHeroOut)
{
    Boss& wizard = _BOSS[1];
    wizard.on = 1;
    wizard.action = wizreadFRAME_ID;
    wizard.zoneRect = Rect{0, 240, 130, 280};
    PlaceAt(250, 80);  // right edge 270: inside
    EXPECT_EQ(HeroCheckWalls(1), 0);
    PlaceAt(265, 80);  // right edge 285: past the place's right edge
    EXPECT_EQ(HeroCheckWalls(-1), 0);
    EXPECT_EQ(HeroCheckWalls(1), 1);
    EXPECT_EQ(HERO.rect.right, 280);
    wizard.action = witchstirFRAME_ID;
    PlaceAt(230, 80);
    EXPECT_EQ(HeroCheckWalls(-1), 1);
    EXPECT_EQ(HERO.rect.left, 240);
}

// The solid area: hot rect 0 of a 20 x 40 frame (4 pixels in from each side,
// 2 from the top and bottom), and legs of 10 x 20 whose hot rect 0 is their
// columns 1 to 4.
class HeroSolidAreaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetupFrames();
        standFRAME[0].setFrame(0, 0, 20, 40);
        standFRAME[0].setHotRect(0, 4, 2, 16, 38);
        legs.setFrame(0, 0, 10, 20);
        legs.setHotRect(0, 1, 0, 5, 20);
        legs.SetArraySize(1);
        HERO.SetFrame(standFRAME);
        HERO.action = standFRAME_ID;
        HERO.frameIndex = 0;
        HERO.flipH = 0;
        HERO.on = HERO.alive = 1;
        HERO.lookup = HERO.altLookup = nullptr;
        HERO.rect = Rect{0, 100, 40, 120};
        HERO.parts[3].SetFrame(&legs);
        HERO.parts[3].frameIndex = 0;
        HERO.parts[3].rect = Rect{40, 118, 60, 128};
        savedWater = waterTABLE;
        waterTABLE = water;
    }
    void TearDown() override
    {
        waterTABLE = savedWater;
        HERO.parts[3].SetFrame(nullptr);
        HERO.lookup = HERO.altLookup = nullptr;
    }

    Frame legs;
    char water[4]{};
    Ptr savedWater = nullptr;
};

TEST_F(HeroSolidAreaTest, TheAreaFollowsThePoseOfALivingHeroOrOneRisingFromTheWater)
{
    const Rect old{1, 2, 3, 4}, fresh{2, 104, 38, 116};
    const struct {
        UInt8 on, alive;
        bool water, alt;
        Rect expected;
    } cases[] = {
        {1, 1, false, false, fresh}, {0, 1, false, false, old},  {1, 0, false, false, old},
        {0, 0, true, false, fresh},  {1, 0, false, true, fresh},
    };
    for (const auto& c : cases) {
        HERO.on = c.on;
        HERO.alive = c.alive;
        HERO.lookup = c.water ? water : nullptr;
        HERO.altLookup = c.alt ? water : nullptr;
        HERO.realRect = old;
        SetHeroReal();
        EXPECT_EQ(HERO.realRect, c.expected) << int(c.on) << int(c.alive) << c.water << c.alt;
    }
}

TEST_F(HeroSolidAreaTest, HangingFromABarTheLegsCountTwoPixelsShortOfTheirBottom)
{
    HERO.action = hangbarFRAME_ID;
    SetHeroReal();
    EXPECT_EQ(HERO.realRect, (Rect{2, 104, 58, 123}));
    // Mirrored, the legs' area is mirrored within their rect.
    HERO.flipH = 1;
    SetHeroReal();
    EXPECT_EQ(HERO.realRect, (Rect{2, 104, 58, 127}));
    // Standing, the legs are not his.
    HERO.action = standFRAME_ID;
    SetHeroReal();
    EXPECT_EQ(HERO.realRect, (Rect{2, 104, 38, 116}));
}

TEST_F(HeroSolidAreaTest, TheLastingPoisonKeepsItsColours)
{
    char poison[4]{}, colours[4]{};
    const Ptr savedPoison = poisonTABLE, savedColours = heroFILE.colorTable;
    poisonTABLE = poison;
    heroFILE.colorTable = colours;
    for (const auto& [kind, expected] : {std::pair<UInt8, Ptr>{2, poison}, {1, colours}, {0, colours}}) {
        HERO.conditionFlags[kCondPoisonKind] = kind;
        ResetHeroColors();
        EXPECT_EQ(HERO.lookup, expected) << int(kind);
    }
    HERO.conditionFlags[kCondPoisonKind] = 0;
    poisonTABLE = savedPoison;
    heroFILE.colorTable = savedColours;
}

// A room restart from the state saved at room entry.
class HeroResetTest : public HeroFloorTest {
protected:
    void SetUp() override
    {
        HeroFloorTest::SetUp();
        saved = heroSTART;
        heroSTART = HERO;
        heroSTART.health = 40;
        HERO.health = 30;
        inMAZE = mazeSliceCHANGE = 0;
        heroFILE.info.rocks = 0;
        heroFILE.info.gas = 5;
    }
    void TearDown() override
    {
        heroSTART = saved;
        inMAZE = mazeSliceCHANGE = 0;
        HeroFloorTest::TearDown();
    }
    Hero saved;
};

TEST_F(HeroResetTest, HealthRocksAndTheActionCodeAreRestoredAsARestartWants)
{
    const struct {
        UInt8 maze, sliceChange;
        SInt8 rocks;
        UInt16 code;
        SInt8 health, rocksAfter;
        UInt16 codeAfter;
    } cases[] = {
        {0, 0, 3, 7, 100, 10, 0},
        {1, 0, 9, 255, 100, 10, 255},  // healed; 9 rocks become 10
        {1, 1, 12, 200, 30, 12, 200},  // a maze slice change keeps health
        {0, 1, 10, 1, 100, 10, 0},
    };
    for (const auto& c : cases) {
        inMAZE = c.maze;
        mazeSliceCHANGE = c.sliceChange;
        heroFILE.info.rocks = c.rocks;
        heroSTART.actionCode = c.code;
        HERO.health = 30;
        ResetHero();
        EXPECT_EQ(HERO.health, c.health) << int(c.maze) << int(c.sliceChange);
        EXPECT_EQ(mazeSliceCHANGE, 0);
        EXPECT_EQ(heroFILE.info.rocks, c.rocksAfter) << int(c.rocks);
        EXPECT_EQ(HERO.actionCode, c.codeAfter) << c.code;
    }
}

TEST_F(HeroResetTest, TransientStateIsClearedButASlideKeepsItsMotion)
{
    heroSTART.velH = 6;
    heroSTART.velV = 2;
    heroSTART.alive = 0;
    heroSTART.nextAction = 9;
    heroSTART.platform = &_LIFT[0];
    heroSTART.conditionFlags[kCondDrowned] = 1;
    heroSTART.actionFlags[kActStunned] = 1;
    heroFILE.info.exitToLevel = 12;
    levelEXTRA.heroCarried = 1;
    ResetHero();
    EXPECT_EQ(HERO.velH, 0);
    EXPECT_EQ(HERO.velV, 0);
    EXPECT_EQ(HERO.alive, 1);
    EXPECT_EQ(HERO.nextAction, 0);
    EXPECT_EQ(HERO.platform, nullptr);
    EXPECT_EQ(HERO.vDirection, -1);
    EXPECT_EQ(SInt8(HERO.ropeIndex), -1);
    EXPECT_EQ(HERO.conditionFlags[kCondDrowned], 0);
    EXPECT_EQ(HERO.conditionFlags[kCondHealthTimer], 57);
    EXPECT_EQ(HERO.actionFlags[kActStunned], 0);
    EXPECT_EQ(heroFILE.info.exitToLevel, 0);
    EXPECT_EQ(levelEXTRA.heroCarried, 0);
    EXPECT_EQ(HERO.conditionFlags[kCondFlyingMachine], 0);

    heroSTART.action = slideFRAME_ID;
    ResetHero();
    EXPECT_EQ(HERO.velH, 6);
    EXPECT_EQ(HERO.velV, 2);
    heroSTART.action = teleportFRAME_ID;
    ResetHero();
    EXPECT_EQ(HERO.alive, 0);
    // A hero who entered climbing the stairs up keeps climbing.
    heroSTART.action = upstairFRAME_ID;
    heroSTART.actionFlags[kActAutoClimb] = 0;
    ResetHero();
    EXPECT_EQ(HERO.actionFlags[kActAutoClimb], 1);
}

// A reset during a lesson keeps the stage and lets its instruction show
// again at once, whatever delay was pending.
TEST_F(HeroResetTest, ALessonKeepsItsStageAndShowsItAgainAfterTheReset)
{
    helpSYST.StartTraining();
    helpSYST.stage = 12;
    helpSYST.subCount = 2;
    helpSYST.shown = 1;
    helpSYST.delay = 40;
    ResetHero();
    EXPECT_EQ(helpSYST.stage, 12);
    EXPECT_EQ(helpSYST.subCount, 2);
    EXPECT_EQ(helpSYST.delay, 0);
    EXPECT_EQ(helpSYST.shown, 0);
    helpSYST = HelpSystem{};
}

TEST_F(HeroResetTest, EnteringInTheFlyingMachineStartsItsEngine)
{
    heroSTART.action = chopflyFRAME_ID;
    CHOP.drift = 2;
    CHOP.engineOn = 0;
    ResetHero();
    EXPECT_EQ(HERO.conditionFlags[kCondFlyingMachine], 1);
    EXPECT_EQ(CHOP.engineOn, 1);
    EXPECT_EQ(CHOP.liftOff, 1);
    EXPECT_EQ(CHOP.drift, 0);
    CHOP = ChopInfo{};
    loopSND[0] = nullptr;
}

// After the move, in the floor room; mask 50 is an obstacle 10 pixels high on
// the floor below it (y 22 to 31 of its cell).
class AdjustHeroTest : public HeroFloorTest {
protected:
    void SetUp() override
    {
        HeroFloorTest::SetUp();
        room.PaintMask(50, [](int, int y) { return UInt8(y >= 22 ? 200 : 0); });
        savedStart = heroSTART;
        SWITCH.on = 1;  // no plate work unless a test wants it
        for (Frame* f : {&runFRAME[0], &sidestepFRAME[0], &jumpFRAME[0], &runjumpFRAME[0]}) f->setFrame(0, 0, 20, 40);
        heroFILE.info.checkpointCell = 0;
    }
    void TearDown() override
    {
        heroSTART = savedStart;
        SWITCH.on = 0;
        HeroFloorTest::TearDown();
    }
    Hero savedStart;
};

TEST_F(AdjustHeroTest, AJumpGainsSpeedDownwardUntil12)
{
    const struct {
        SInt16 action;
        SInt32 dv;
        UInt16 code;
        UInt8 carried;
        SInt32 expected;
    } cases[] = {
        {jumpFRAME_ID, -10, 0, 0, -5}, {runjumpFRAME_ID, -10, 0, 0, -7},          {jumpFRAME_ID, 11, 0, 0, 16},
        {jumpFRAME_ID, 12, 0, 0, 12},  {jumpFRAME_ID, 0, catapultFRAME_ID, 0, 0},  // in the catapult
        {jumpFRAME_ID, 0, 0, 1, 0},                                                // carried off
        {fallFRAME_ID, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        HERO.action = c.action;
        HERO.velV = c.dv;
        HERO.actionCode = c.code;
        levelEXTRA.heroCarried = c.carried;
        Place(100, 60);
        AdjustHero();
        EXPECT_EQ(HERO.velV, c.expected) << c.action << " " << c.dv;
    }
    levelEXTRA.heroCarried = 0;
    HERO.actionCode = 0;
}

TEST_F(AdjustHeroTest, RunningTripsOverALowObstacleAndSidesteppingOnlyOverAHenchman)
{
    room.Put(3, 1, 3, 50);
    room.Put(3, 2, 3, 50);
    const struct {
        SInt16 action;
        bool henchman;
        SInt16 expectedBottom;
        SInt32 push;  // added to the trip's own speed
    } cases[] = {
        {runFRAME_ID, false, 120, 0},
        {sidestepFRAME_ID, false, 128, 0},
        {sidestepFRAME_ID, true, 120, 0},
        {runFRAME_ID, true, 120, 3},
    };
    SInt32 tripDh = 0;  // what the trip itself gives, taken from the first case
    for (const auto& c : cases) {
        HERO.action = c.action;
        HERO.facing = 1;
        HERO.velH = 0;
        _HENCH[0].on = c.henchman;
        _HENCH[0].rect = Rect{80, 60, 128, 90};
        Place(56, 128);  // the obstacle 10 high from x 32; it stands on it once up
        AdjustHero();
        EXPECT_EQ(HERO.rect.bottom, c.expectedBottom) << c.action << " " << c.henchman;
        if (c.action == runFRAME_ID && !c.henchman) tripDh = HERO.velH;
        if (c.action == runFRAME_ID) {
            EXPECT_EQ(HERO.velH, tripDh + c.push) << c.henchman;
        }
        if (c.expectedBottom == 128) {
            EXPECT_EQ(HERO.velH, 0) << c.action;
        }
    }
}

TEST_F(AdjustHeroTest, StandingOverNothingStepsIntoTheAirUnlessALiftHoldsHim)
{
    Place(272, 128);
    AdjustHero();
    EXPECT_EQ(HERO.action, midairFRAME_ID);
    HERO.action = standFRAME_ID;
    Lift(272, 128);
    Place(272, 128);
    AdjustHero();
    EXPECT_EQ(HERO.action, standFRAME_ID);
    EXPECT_EQ(HERO.groundV, 128);
}

TEST_F(AdjustHeroTest, ABeltCarriesTheHeroAndAJumpKeepsItsPush)
{
    // A belt moving left (piece 2430, mask 2429) under cell (3, 4).
    room.Put(6, 3, 4, 2429);
    Place(112, 128);
    AdjustHero();
    EXPECT_EQ(SInt8(HERO.conditionFlags[kCondConveyorPush]), -3);
    EXPECT_EQ(HERO.rect.left, 99);
    // Off the belt a jump keeps its push, standing loses it.
    HERO.action = jumpFRAME_ID;
    Place(40, 60);
    AdjustHero();
    EXPECT_EQ(SInt8(HERO.conditionFlags[kCondConveyorPush]), -3);
    HERO.action = standFRAME_ID;
    Place(40, 128);
    AdjustHero();
    EXPECT_EQ(HERO.conditionFlags[kCondConveyorPush], 0);
    EXPECT_EQ(HERO.rect.left, 30);
}

TEST_F(AdjustHeroTest, ACheckpointMovesTheRestartOntoTheFloorOnce)
{
    // Checkpoint stamp in cell (3, 2), y 64 to 95; the floor is at 128.
    room.Put(8, 3, 2, 3086);
    Place(112, 128);
    AdjustHero();
    EXPECT_EQ(heroFILE.info.checkpointCell, 2 * 10 + 3);
    EXPECT_EQ(heroSTART.rect, (Rect{96, 96, 128, 128}));
    EXPECT_EQ(heroSTART.action, standFRAME_ID);
    heroSTART.rect = Rect{1, 2, 3, 4};
    AdjustHero();
    EXPECT_EQ(heroSTART.rect, (Rect{1, 2, 3, 4}));
    // Over a bottomless shaft the cell itself is the restart.
    room.Put(8, 8, 2, 3086);
    Place(272, 60);
    HERO.action = jumpFRAME_ID;
    AdjustHero();
    EXPECT_EQ(heroSTART.rect, (Rect{64, 256, 96, 288}));
}

}  // namespace
