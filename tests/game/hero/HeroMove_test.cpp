// The hero's motion tick: sideways in slices with the checks between them,
// the walls replayed over the path, the fall in slices with the landing, the
// haystacks, water and swamp, low ceilings, ledges, bars and the room's sides.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "../RoomFixture.h"
#include "game/creatures/ChopperWreck.h"
#include "game/creatures/Swings.h"
#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroShared.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameRecords.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"
#include "tests/game/hero/HeroTestSupport.h"

namespace {

template <std::size_t N>
void SizeFrames(Frame (&frames)[N])
{
    for (Frame& f : frames) {
        f.setFrame(0, 0, 20, 40);
        f.setHotRect(0, 0, 0, 20, 40);
    }
}

// A 12 x 6 cell room (384 x 192) whose row 4 (y 128 to 159) is floor
// (class 200) from column 2 to column 5 (x 64 to 191); the rest of the row
// is a gap. Every frame of the hero is 20 x 40 with its solid area the whole
// frame, so his foot is the middle of his bottom edge.
class HeroMoveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetupFrames();
        SizeFrames(standFRAME);
        SizeFrames(runFRAME);
        SizeFrames(duckFRAME);
        SizeFrames(crawlFRAME);
        SizeFrames(jumpFRAME);
        SizeFrames(runjumpFRAME);
        SizeFrames(landFRAME);
        SizeFrames(fallFRAME);
        SizeFrames(fallforwFRAME);
        SizeFrames(hitheadFRAME);
        SizeFrames(hitwallFRAME);
        SizeFrames(midairFRAME);
        SizeFrames(hangbarFRAME);
        SizeFrames(legshangFRAME);
        SizeFrames(bonesFRAME);
        SizeFrames(flyingFRAME);
        SizeFrames(armstillFRAME);
        room.FillMask(200, 200);
        for (SInt16 c = 2; c < 6; ++c) room.Put(3, c, 4, 200);

        HERO.Reset();
        HERO.SetFrame(standFRAME);
        HERO.action = standFRAME_ID;
        HERO.on = HERO.alive = 1;
        HERO.health = 100;
        HERO.facing = 1;
        HERO.ropeIndex = UInt8(-1);
        HERO.lookup = HERO.altLookup = nullptr;
        levelEXTRA.heroCarried = 0;
        warpRectLEFT = warpRectRIGHT = Rect{0, 0, 0, 0};
        CHOP = ChopInfo{};
        heroFILE.armor[0] = 0;
        heroFILE.info.attackFlag = 0;
        helpSYST.active = 0;
        Place(100, 128);
    }
    void TearDown() override
    {
        for (UInt32 i = 0; i < _LIFT.Size(); ++i) _LIFT[i].on = _LIFT[i].solid = 0;
        levelEXTRA.heroCarried = 0;
        warpRectLEFT = warpRectRIGHT = Rect{0, 0, 0, 0};
        heroFILE.armor[0] = 0;
        helpSYST.active = 0;
        HERO.Reset();
        HERO.parts[3].SetFrame(nullptr);
    }
    // The hero with his left edge at `left` and his bottom at `bottom`, as
    // at the start of a tick.
    static void Place(SInt16 left, SInt16 bottom)
    {
        HERO.rect = Rect{SInt16(bottom - 40), left, bottom, SInt16(left + 20)};
        HERO.oldRect = HERO.rect;
        HERO.fallTop = bottom;
        SetHeroReal();
    }
    static void Act(SInt16 action, SInt8 facing, SInt32 dh, SInt32 dv)
    {
        HERO.action = action;
        HERO.frame = frameLIST[action];
        HERO.frameIndex = 0;
        HERO.facing = facing;
        HERO.flipH = facing < 0 ? 1 : 0;
        HERO.velH = dh;
        HERO.velV = dv;
    }

    RoomFixture room{12, 6};
};

TEST_F(HeroMoveTest, SidewaysSpeedIsTakenInSlicesOfAtMost8WithTheEdgeChecksBetween)
{
    // A stair marker on the stamps' layer (class 1 ahead of a right-facing
    // hero, 2 behind a left-facing one) one pixel wide at `mark`, 4 above the
    // floor line: a running hero whose probe column meets it over the gap is
    // stopped and pulled back onto the floor. Only a slice boundary probes.
    room.PaintMask(20, [](int x, int y) { return x == 1 && y == 28 ? 1 : 0; });
    room.PaintMask(21, [](int x, int y) { return x == 0 && y == 28 ? 2 : 0; });
    const struct {
        SInt32 dh;
        SInt8 facing;
        SInt16 left, markCell, expectedLeft;
        SInt16 expectedAction;
    } cases[] = {
        // Right from 160 by 20: probes at right - 3 = 185, 193, 197.
        {20, 1, 160, -1, 180, runFRAME_ID},   // no marker: 8 + 8 + 4
        {20, 1, 160, 6, 175, standFRAME_ID},  // x 193: after 16, back to right 191, then 4 on
        {8, 1, 164, 6, 172, runFRAME_ID},     // one slice: right 192, probe 189
        {12, 1, 164, 6, 171, standFRAME_ID},  // 8 then 4: the second slice's probe is 193
        // Left from 70 by -9: probes at left + 2 = 64, 63.
        {-9, -1, 70, -1, 61, runFRAME_ID},   // -8 then -1
        {-9, -1, 70, 2, 64, standFRAME_ID},  // x 64 after -8: back to left 65, then -1
        // Standing still he is still checked: one pass with no move.
        {0, -1, 62, 2, 65, standFRAME_ID},
    };
    for (const auto& c : cases) {
        // Column 6 holds the right-facing marker at x 193, column 2 the
        // left-facing one at x 64.
        room.Put(8, 6, 3, c.markCell == 6 ? 20 : -1);
        room.Put(8, 2, 3, c.markCell == 2 ? 21 : -1);
        Place(c.left, 128);
        Act(c.dh == 0 ? standFRAME_ID : runFRAME_ID, c.facing, c.dh, 0);
        MoveHero();
        EXPECT_EQ(HERO.rect.left, c.expectedLeft) << c.dh << " from " << c.left << " mark " << c.markCell;
        EXPECT_EQ(HERO.rect.bottom, 128);
        EXPECT_EQ(HERO.action, c.expectedAction) << c.dh << " from " << c.left << " mark " << c.markCell;
    }
}

// A wall 8 pixels thick (x 148 to 155) standing on the floor, y 96 to 127.
class HeroMoveWallTest : public HeroMoveTest {
protected:
    void SetUp() override
    {
        HeroMoveTest::SetUp();
        room.PaintMask(30, [](int x, int) { return x >= 20 && x < 28 ? 255 : 0; });
        room.Put(3, 4, 3, 30);
    }
};

TEST_F(HeroMoveWallTest, AWallMetOnTheWayStopsHimAtItsFaceNotPastIt)
{
    const struct {
        SInt32 dh;
        SInt8 facing;
        SInt16 left, expectedLeft;
    } cases[] = {
        // Right from right edge 140 by 20: he would end at 160 with his
        // probe (right - 3) at 157, past the wall; the replay's slice at
        // right 152 meets it and pushes him back to touch it (probe 147).
        {20, 1, 120, 130},
        {8, 1, 120, 128},   // short of it: probe 125
        {20, 1, 100, 120},  // ends short of it
        // Left from left edge 160 by -20: would end at 140 (probe left + 2
        // = 142); the replay's slice at left 148 (probe 150) meets it: out
        // to left 154, the probe at 156.
        {-20, -1, 160, 154},
        {-4, -1, 160, 156},  // probe 158: free
    };
    for (const auto& c : cases) {
        Place(c.left, 128);
        Act(runFRAME_ID, c.facing, c.dh, 0);
        MoveHero();
        EXPECT_EQ(HERO.rect.left, c.expectedLeft) << c.dh << " from " << c.left;
    }
    // Without the wall the same run ends 20 on.
    room.Put(3, 4, 3, -1);
    Place(120, 128);
    Act(runFRAME_ID, 1, 20, 0);
    MoveHero();
    EXPECT_EQ(HERO.rect.left, 140);
}

TEST_F(HeroMoveWallTest, FallingOrOnALiftTheWallsAreProbedEvenWithoutSidewaysMotion)
{
    // His right probe at 149 is inside the wall; he has not moved sideways.
    const struct {
        SInt16 action;
        bool lift;
        SInt16 expectedLeft;
    } cases[] = {
        {standFRAME_ID, false, 132},  // not probed: stays in it
        {standFRAME_ID, true, 130},   // on a lift: pushed out to touch it (probe 147)
        {fallFRAME_ID, false, 130},
    };
    for (const auto& c : cases) {
        Place(132, 128);
        Act(c.action, 1, 0, c.action == fallFRAME_ID ? 1 : 0);
        SpriteGH& lift = _LIFT[3];
        lift.on = lift.solid = c.lift ? 1 : 0;
        lift.realRect = lift.rect = Rect{128, 100, 136, 200};
        HERO.platform = c.lift ? &lift : nullptr;
        MoveHero();
        EXPECT_EQ(HERO.rect.left, c.expectedLeft) << c.action << " lift " << c.lift;
    }
}

TEST_F(HeroMoveTest, AFallIsTakenInSlicesAndLandsOnTheFirstFloorAFootReaches)
{
    // A floor 4 pixels thick (y 114 to 117) over column 3.
    room.PaintMask(40, [](int, int y) { return y >= 18 && y < 22 ? 200 : 0; });
    const struct {
        SInt32 dv;
        bool thin;
        SInt16 bottom, expectedBottom;
        bool landed;
    } cases[] = {
        {20, true, 98, 114, true},     // 8 then 8: the foot at 114 lands on it
        {20, false, 98, 118, false},   // 8 + 8 + 4, nothing reached
        {20, false, 110, 128, true},   // 118, 126, 130: raised onto the floor's top
        {20, true, 100, 114, true},    // 108, then 116 inside it: raised onto its top
        {-9, false, 110, 101, false},  // up: -8 then -1
    };
    for (const auto& c : cases) {
        room.Put(4, 3, 3, c.thin ? 40 : -1);
        Place(100, c.bottom);
        Act(fallFRAME_ID, 1, 0, c.dv);
        MoveHero();
        EXPECT_EQ(HERO.rect.bottom, c.expectedBottom) << c.dv << " from " << c.bottom << " thin " << c.thin;
        EXPECT_EQ(HERO.action != fallFRAME_ID, c.landed) << c.dv << " from " << c.bottom;
    }
}

TEST_F(HeroMoveTest, ACarriedHeroMovesOnlyDownAndDoesNotLand)
{
    levelEXTRA.heroCarried = 1;
    Place(100, 124);
    Act(fallFRAME_ID, 1, 20, 8);
    MoveHero();
    EXPECT_EQ(HERO.rect.left, 100);
    EXPECT_EQ(HERO.rect.bottom, 132);  // through the floor line: no landing
    EXPECT_EQ(HERO.action, fallFRAME_ID);
}

TEST_F(HeroMoveTest, AJumpUnderALowCeilingIsKnockedDownOutOfIt)
{
    // Row 1 (y 32 to 63) of column 3 is the low-ceiling class.
    room.FillMask(4, 4);
    room.Put(3, 3, 1, 4);
    for (const UInt8 helmet : {0, 1}) {
        heroFILE.armor[0] = helmet;
        HERO.health = 100;
        Place(100, 100);  // head at 60: cx 110, probes at 106 and 114
        Act(jumpFRAME_ID, 1, 0, 6);
        MoveHero();
        EXPECT_EQ(HERO.action, hitheadFRAME_ID) << int(helmet);
        EXPECT_EQ(HERO.health, 85);
        EXPECT_EQ(HERO.nextAction, helmet ? standFRAME_ID : dizzyFRAME_ID);
        // Down to 64, out of it, then the knock's jolt of 8 up; the jump's
        // fall of 6 is not taken this tick.
        EXPECT_EQ(HERO.rect.top, 56);
    }
    // Outside a jump a low ceiling does nothing.
    Place(100, 100);
    Act(fallFRAME_ID, 1, 0, 2);
    MoveHero();
    EXPECT_EQ(HERO.action, fallFRAME_ID);
    EXPECT_EQ(HERO.rect.bottom, 102);
}

TEST_F(HeroMoveTest, ACrawlingOrDuckingHeroIsHeldBackFromTheLedge)
{
    // The floor ends at x 191; the gap is to the right.
    const struct {
        SInt16 action;
        SInt8 facing;
        SInt32 dh;
        SInt16 left, expectedRight, expectedAction;
    } cases[] = {
        {crawlFRAME_ID, 1, 4, 172, 196, crawlFRAME_ID},    // probe right - 5 = 191: floor
        {crawlFRAME_ID, 1, 4, 176, 197, duckFRAME_ID},     // 195: none; stopped, back to right - 6 = 191
        {crawlFRAME_ID, -1, -2, 180, 197, crawlFRAME_ID},  // backing over it: no stop, pulled back
        {duckFRAME_ID, 1, 0, 180, 197, duckFRAME_ID},
        {runFRAME_ID, 1, 4, 176, 200, runFRAME_ID},  // no weapon: not held
    };
    for (const auto& c : cases) {
        Place(c.left, 128);
        Act(c.action, c.facing, c.dh, 0);
        MoveHero();
        EXPECT_EQ(HERO.rect.right, c.expectedRight) << c.action << " from " << c.left;
        EXPECT_EQ(HERO.action, c.expectedAction) << c.action << " from " << c.left;
        EXPECT_EQ(HERO.rect.bottom, 128);
    }
    // Ducked on a solid lift (x 200 to 259) over the gap, his probe 4 in
    // from the left (198) off it: back until it is on (left 196).
    SpriteGH& lift = _LIFT[3];
    lift.on = lift.solid = 1;
    lift.realRect = lift.rect = Rect{128, 200, 136, 260};
    Place(194, 128);
    Act(duckFRAME_ID, 1, 0, 0);
    HERO.platform = &lift;
    MoveHero();
    EXPECT_EQ(HERO.rect.left, 196);
    EXPECT_EQ(HERO.rect.bottom, 128);
}

TEST_F(HeroMoveTest, TheFlyingMachineIsTestedEveryTickAndDriftsWithTheAir)
{
    // The machine's body is part 2, 20 x 8 at the hero's top; a wall cell
    // (class 255) in column 3, row 1 (x 96 to 127, y 32 to 63).
    room.FillMask(255, 255);
    room.Put(3, 3, 1, 255);
    const struct {
        SInt16 bodyTop;
        SInt8 drift;
        UInt8 broken;
        SInt32 expectedDV;
        SInt16 expectedBottom;
    } cases[] = {
        // Struck, the machine is thrown back at 8, which the break itself
        // settles to a sink of 4, less the drag of 3 the adjustment after
        // the move takes off.
        {60, 0, 0, 1, 100},  // its top edge in the wall
        {24, 0, 0, 1, 100},  // its bottom edge (32) in it
        {60, 0, 1, 0, 100},  // a broken machine is not tested
        {80, 3, 0, 0, 103},  // drifting down 3 with no speed of its own
    };
    for (const auto& c : cases) {
        Place(100, 100);
        Act(chopflyFRAME_ID, 1, 0, 0);
        HERO.conditionFlags[kCondFlyingMachine] = 1;
        CHOP.drift = c.drift;
        CHOP.broken = c.broken;
        SpritePart& body = HERO.parts[2];
        body.on = 0;
        body.rect = Rect{c.bodyTop, 100, SInt16(c.bodyTop + 8), 120};
        MoveHero();
        EXPECT_EQ(HERO.velV, c.expectedDV) << c.bodyTop << " drift " << int(c.drift);
        EXPECT_EQ(HERO.rect.bottom, c.expectedBottom) << c.bodyTop;
    }
    // Above the room's top he is pushed back under it and stops rising.
    Place(100, 30);
    Act(chopflyFRAME_ID, 1, 0, -6);
    HERO.vMoving = 1;
    HERO.parts[2].rect = Rect{80, 100, 88, 120};
    MoveHero();
    EXPECT_EQ(HERO.rect.top, 0);
    EXPECT_EQ(HERO.velV, 0);
    EXPECT_EQ(HERO.vMoving, 0);
    CHOP = ChopInfo{};
    HERO.conditionFlags[kCondFlyingMachine] = 0;
}

// A stone hero moves as a stone body: his fall speeds up by 4 (12) and his
// slide slows to three quarters (20, then 15).
TEST_F(HeroMoveTest, AStoneHeroHasNoMotionOfHisOwnAndTreesKill)
{
    char stone[4]{};
    const Ptr saved = stoneTABLE;
    stoneTABLE = stone;
    HERO.lookup = stone;
    const Rect savedAction = mainLEVEL.actionRect;
    mainLEVEL.actionRect = mainLEVEL.bounds;
    Place(100, 100);
    Act(fallFRAME_ID, 1, 20, 8);
    MoveHero();
    EXPECT_EQ(HERO.rect, (Rect{72, 120, 112, 140}));
    EXPECT_EQ(HERO.velV, 12);
    EXPECT_EQ(HERO.velH, 15);
    mainLEVEL.actionRect = savedAction;
    stoneTABLE = saved;
    HERO.lookup = nullptr;

    // Falling into a tree (class 11) kills.
    room.FillMask(11, 11);
    room.Put(3, 3, 3, 11);
    Place(100, 92);
    Act(fallFRAME_ID, 1, 0, 8);
    MoveHero();
    EXPECT_EQ(HERO.alive, 0);
}

// In the flying machine the tree kills him and the machine's wreck drifts
// on at a quarter of his speed (toward zero), a tick at a time.
TEST_F(HeroMoveTest, ATreeKillInTheFlyingMachineLeavesItsWreckDriftingAQuarterOfHisSpeed)
{
    const Frame savedWreck = chopdieFRAME[0];
    chopdieFRAME[0].setFrame(0, 0, 30, 20);
    room.FillMask(11, 11);
    room.Put(3, 3, 3, 11);  // x 96 to 127, y 96 to 127
    const struct {
        SInt32 dh;
        SInt8 drift;
    } cases[] = {{14, 3}, {-10, -2}};
    for (const auto& c : cases) {
        HERO.Reset();
        HERO.on = HERO.alive = 1;
        HERO.health = 100;
        freeCHOP.Reset();
        Place(100, 92);
        Act(chopflyFRAME_ID, c.dh > 0 ? 1 : -1, c.dh, 8);
        HERO.conditionFlags[kCondFlyingMachine] = 1;
        MoveHero();
        EXPECT_EQ(HERO.alive, 0) << c.dh;
        ASSERT_EQ(freeCHOP.active, 1) << c.dh;
        EXPECT_EQ(freeCHOP.state[0], chopdieFRAME_ID);
        EXPECT_EQ(SInt8(freeCHOP.physFlags[kWreckSpeedH]), c.drift) << c.dh;
        for (int t = 0; t < 3; ++t) {
            const SInt32 before = freeCHOP.shape.centerH;
            MoveChopperWreck();
            EXPECT_EQ(freeCHOP.shape.centerH - before, c.drift * 256) << c.dh << " tick " << t;
        }
    }
    freeCHOP.Reset();
    HERO.conditionFlags[kCondFlyingMachine] = 0;
    herotest::AllOff(_EXTRA);
    chopdieFRAME[0] = savedWreck;
}

TEST_F(HeroMoveTest, AFallIntoAHaystackClipsHimToTheHay)
{
    // The hay in cell (3, 3): x 96 to 127, y 96 to 127.
    const SInt32 cell = 3 * 12 + 3;
    const struct {
        SInt16 layer;
        UInt16 piece;
        SInt16 action, left;
        bool inHay;
        Rect clip;
    } cases[] = {
        // Out 32 to the right, 64 up, 20 wider each side.
        {4, 3469, fallFRAME_ID, 100, true, {32, 76, 128, 180}},
        {4, 3470, fallFRAME_ID, 100, true, {32, 44, 128, 148}},  // out to the left
        {4, 3725, fallFRAME_ID, 100, true, {32, 76, 96, 180}},   // its bottom raised by 32
        {3, 3730, fallforwFRAME_ID, 100, true, {32, 44, 96, 148}},
        {4, 3469, fallFRAME_ID, 158, false, {}},   // cx 168 is not over the hay cell
        {4, 3469, standFRAME_ID, 100, false, {}},  // not falling
    };
    for (const auto& c : cases) {
        mainLEVEL.SetPiece(3, cell, 0);
        mainLEVEL.SetPiece(4, cell, 0);
        mainLEVEL.SetPiece(char(c.layer), cell, c.piece);
        HERO.Reset();
        HERO.on = HERO.alive = 1;
        HERO.clipRect = Rect{1, 2, 3, 4};
        Place(c.left, 108);  // falling 8: bottom - 16 = 100, in the hay's row
        Act(c.action, 1, 0, c.action == standFRAME_ID ? 0 : 8);
        HERO.stepCount = 3;
        MoveHero();
        EXPECT_EQ(HERO.conditionFlags[kCondInHay], c.inHay ? 1 : 0) << c.piece << " from " << c.left;
        if (!c.inHay) continue;
        EXPECT_EQ(HERO.clipRect, c.clip) << c.piece;
        EXPECT_EQ(HERO.hitTimer, -1);
        EXPECT_EQ(HERO.stepCount, 0);
    }
    // A hero flying through the air is slowed and tumbles into it.
    mainLEVEL.SetPiece(3, cell, 0);
    mainLEVEL.SetPiece(4, cell, 3469);
    HERO.Reset();
    HERO.on = HERO.alive = 1;
    Place(100, 108);
    Act(flyingFRAME_ID, 1, 12, 8);
    MoveHero();
    EXPECT_EQ(HERO.conditionFlags[kCondInHay], 1);
    EXPECT_EQ(HERO.action, fallforwFRAME_ID);
    EXPECT_EQ(HERO.velH, 8);
}

TEST_F(HeroMoveTest, WaterAndSwampDrownHimUnderTheirSurface)
{
    // Column 3 of row 3 (y 96 to 127) holds the liquid.
    const struct {
        UInt8 liquid;
        SInt16 action;
        UInt8 training;
        UInt8 alive;
        SInt16 expectedAction;
    } cases[] = {
        {6, fallFRAME_ID, 0, 0, fallFRAME_ID},
        {40, jumpFRAME_ID, 0, 0, fallFRAME_ID},  // a jump becomes a fall
        {6, fallFRAME_ID, 1, 1, fallFRAME_ID},   // in training he lives on
        {6, bonesFRAME_ID, 0, 0, bonesFRAME_ID},
    };
    for (const auto& c : cases) {
        room.FillMask(50, c.liquid);
        room.Put(3, 3, 3, 50);
        HERO.Reset();
        HERO.on = HERO.alive = 1;
        HERO.health = 100;
        helpSYST.active = c.training;
        Place(100, 92);
        Act(c.action, 1, 0, 8);
        MoveHero();
        EXPECT_EQ(HERO.conditionFlags[kCondDrowned], 1) << int(c.liquid) << " " << c.action;
        EXPECT_EQ(HERO.alive, c.alive) << c.action;
        EXPECT_EQ(HERO.action, c.expectedAction);
        EXPECT_EQ(HERO.clipRect, (Rect{0, 0, 100, 384}));  // the surface cell's top + 4
        EXPECT_NE(HERO.conditionFlags[kCondDeathTimer], 0);
        if (c.action == bonesFRAME_ID) {
            // The bones go down to the depth line and keep sinking.
            EXPECT_EQ(HERO.rect.bottom, 416);
            EXPECT_EQ(HERO.velV, 1);
        }
    }
    // Once drowned he is not drowned again.
    HERO.conditionFlags[kCondDeathTimer] = 0;
    Place(100, 92);
    Act(fallFRAME_ID, 1, 0, 8);
    MoveHero();
    EXPECT_EQ(HERO.conditionFlags[kCondDeathTimer], 0);
}

TEST_F(HeroMoveTest, AJumpReachingABarHangsFromIt)
{
    // A bar in cell (3, 1) of layer 4: y 32 to 63, centre 48.
    const SInt32 cell = 1 * 12 + 3;
    const struct {
        UInt16 piece;
        SInt16 action, prevAction;
        UInt8 lowJump;
        SInt16 bottom;
        bool hangs;
    } cases[] = {
        {2068, jumpFRAME_ID, 0, 0, 92, true},  // bar probe at bottom - 40 = 52
        {2582, runjumpFRAME_ID, 0, 0, 92, true},
        {281, jumpFRAME_ID, 0, 0, 92, true},
        {2074, jumpFRAME_ID, 0, 0, 92, false},  // not a bar
        {2068, jumpFRAME_ID, 0, 1, 92, false},  // a low jump does not reach
        {2068, jumpFRAME_ID, 0, 0, 108, false},
        {2068, jumpFRAME_ID, ropeclimbFRAME_ID, 0, 108, true},  // off a rope he reaches 56 up
        {2068, fallFRAME_ID, 0, 0, 92, false},
    };
    for (const auto& c : cases) {
        mainLEVEL.SetPiece(4, cell, c.piece);
        HERO.Reset();
        HERO.on = HERO.alive = 1;
        Place(100, c.bottom);
        Act(c.action, 1, 3, 0);
        HERO.prevAction = c.prevAction;
        HERO.actionFlags[kActLowJump] = c.lowJump;
        MoveHero();
        EXPECT_EQ(HERO.action == hangbarFRAME_ID, c.hangs) << c.piece << " " << c.action << " at " << c.bottom;
        if (!c.hangs) continue;
        EXPECT_EQ(CentreY(HERO.rect), 48 + 24);
        EXPECT_EQ(HERO.velH, 0);
        EXPECT_EQ(HERO.velV, 0);
        EXPECT_EQ(HERO.parts[3].on, 1);
        EXPECT_EQ(HERO.parts[3].action, legshangFRAME_ID);
    }
}

TEST_F(HeroMoveTest, TheRoomsSidesStopHimUnlessAWarpLiesThere)
{
    // Over the floor of the whole row for this test.
    for (SInt16 c = 0; c < 12; ++c) room.Put(3, c, 4, 200);
    const struct {
        SInt16 left;
        SInt8 facing;
        SInt32 dh;
        bool warp;
        SInt16 expectedLeft, expectedAction;
    } cases[] = {
        {4, -1, -6, false, 0, standFRAME_ID},     // left + 1 = -1: stopped, pushed in, stood
        {4, -1, -4, false, 0, runFRAME_ID},       // left + 1 = 1: still inside
        {358, 1, 10, false, 364, standFRAME_ID},  // right - 2 = 386 past 384
        {358, 1, 8, false, 366, runFRAME_ID},     // right - 2 = 384: not past
        {4, -1, -6, true, -2, runFRAME_ID},       // a warp lies there
    };
    for (const auto& c : cases) {
        warpRectLEFT = c.warp ? Rect{0, -64, 192, 0} : Rect{0, 0, 0, 0};
        Place(c.left, 128);
        Act(runFRAME_ID, c.facing, c.dh, 0);
        MoveHero();
        EXPECT_EQ(HERO.rect.left, c.expectedLeft) << c.left << " by " << c.dh;
        EXPECT_EQ(HERO.action, c.expectedAction) << c.left << " by " << c.dh;
    }
}

TEST_F(HeroMoveTest, ThroughTheLeftSideTheWallColumnIsTheRoomsEdgeUnlessHeFacesNowhere)
{
    // A barrier piece at the room's left edge, beside his feet: stopped
    // against the edge column it stuns him; stopped against column -1 it is
    // not there.
    for (SInt16 c = 0; c < 12; ++c) room.Put(3, c, 4, 200);
    for (const auto& [facing, expectedHealth] : {std::pair<SInt8, SInt8>{-1, 85}, {0, 100}}) {
        mainLEVEL.SetPiece(4, 3 * 12 + 0, 285);
        HERO.health = 100;
        HERO.actionFlags[kActStunned] = 0;
        Place(2, 128);
        Act(standFRAME_ID, facing, -6, 0);
        MoveHero();
        EXPECT_EQ(HERO.health, expectedHealth) << int(facing);
        EXPECT_GE(HERO.rect.left, 0);
    }
}

TEST_F(HeroMoveTest, KnockedOffAWallHeFallsFasterAfterTheWait)
{
    const struct {
        SInt16 action;
        SInt8 frame;
        UInt16 timer;
        SInt32 dv;
        UInt16 expectedTimer;
        SInt32 expectedDV;
    } cases[] = {
        {hitwallFRAME_ID, 0, 0, 4, 0, 12},  {hitwallFRAME_ID, 0, 3, 4, 2, 4},  // still waiting
        {hitwallFRAME_ID, 1, 0, 4, 0, 4},                                      // past its first frame: no more
        {hitheadFRAME_ID, 1, 0, 0, 0, 8},   {hitheadFRAME_ID, 0, 0, 0, 0, 0},  // its first frame is not a recoil
        {hitwallFRAME_ID, 0, 0, 48, 0, 48},                                    // at most 48
    };
    for (const auto& c : cases) {
        Place(100, 60);  // in the air over the floor, not far above it
        Act(c.action, 1, 0, 0);
        HERO.frameIndex = c.frame;
        HERO.timer = c.timer;
        HERO.velV = c.dv;
        // The new speed counts from the next tick on.
        levelEXTRA.heroCarried = 1;  // keeps the landing out of the check
        MoveHero();
        levelEXTRA.heroCarried = 0;
        EXPECT_EQ(HERO.timer, c.expectedTimer) << c.action << " frame " << int(c.frame);
        EXPECT_EQ(HERO.velV, c.expectedDV) << c.action << " frame " << int(c.frame);
    }
    // A recoil that has carried him more than 35 below where it began is a fall.
    Place(100, 60);
    Act(hitwallFRAME_ID, 1, 0, 4);
    HERO.fallTop = 20;
    MoveHero();
    EXPECT_EQ(HERO.action, fallFRAME_ID);
}

// ---------------------------------------------------------------------------
// Catching a swing, and the catapult's bowl

// The hero of HeroMoveTest with his hand (point 2) at the top of his frame,
// 4 px in from its front edge, and his swinging hand (point 4) level with
// his middle; the ropes, the chandelier and the catapult start off.
class HeroCatchTest : public HeroMoveTest {
protected:
    void SetUp() override
    {
        HeroMoveTest::SetUp();
        for (Frame* f : Frames()) saved.push_back(*f);
        SizeFrames(swingFRAME);
        for (Frame* f : {&jumpFRAME[0], &runjumpFRAME[0], &landFRAME[0], &fallFRAME[0]}) f->SetAlignPoint(2, 16, 0);
        swingFRAME[0].SetAlignPoint(4, 16, 20);
        Off();
        inputsLOCK = 0;
    }
    void TearDown() override
    {
        Off();
        inputsLOCK = 0;
        size_t i = 0;
        for (Frame* f : Frames()) *f = saved[i++];
        HeroMoveTest::TearDown();
    }
    static std::vector<Frame*> Frames()
    {
        return {&jumpFRAME[0], &runjumpFRAME[0], &landFRAME[0], &fallFRAME[0], &swingFRAME[0]};
    }
    static void Off()
    {
        for (FreeSprite* f : {&_ROPE[0], &_ROPE[1], &CHAND, &CATAPULT, &cataBOWL}) {
            f->Reset();
            f->active = 0;
            f->state[0] = 0;
            f->shape = FreeRect{};
        }
        HERO.holdSprite = nullptr;
    }
    // In mid-air over the gap, still, in `action`; the point his grab area
    // is centred on.
    static Point Airborne(SInt16 action, SInt8 facing)
    {
        Place(240, 100);
        Act(action, facing, 0, 0);
        const Point hand = GetAlignPoint(&HERO, 2);
        return Point{hand.v, SInt16(hand.h + 4 * facing)};
    }
    // A swing whose grab point (its turned point 1) lies at p.
    static void Hang(FreeSprite& swing, Point p)
    {
        swing.active = 1;
        swing.shape.alignPt[1] = p;
    }

    std::vector<Frame> saved;
};

// A jump whose 20 px grab area meets the 8 px square about a rope's grab
// point catches it, slot 1 first: he swings on it, pinned by his hand, his
// motion stopped. Not the rope he just let go of, not in the tick he jumped
// off a swing, not falling; a low landing reaches lower.
TEST_F(HeroCatchTest, AJumpIntoASwingingRopeCatchesIt)
{
    const struct {
        SInt16 action;
        SInt8 facing;
        SInt16 dv;  // the grab point below the grab area's centre
        UInt8 held, lowJump, swingJumpTick;
        bool both;  // both ropes hang there, else slot 1 alone
        bool caught;
    } cases[] = {
        {jumpFRAME_ID, 1, 0, 255, 0, 0, true, true},   {runjumpFRAME_ID, -1, 13, 255, 0, 0, true, true},
        {jumpFRAME_ID, 1, 0, 1, 0, 0, false, false},   {jumpFRAME_ID, 1, 0, 1, 0, 0, true, true},
        {jumpFRAME_ID, 1, 0, 255, 0, 1, true, false},  {fallFRAME_ID, 1, 0, 255, 0, 0, true, false},
        {jumpFRAME_ID, 1, 15, 255, 0, 0, true, false}, {landFRAME_ID, 1, 30, 255, 1, 0, true, true},
        {landFRAME_ID, 1, 30, 255, 0, 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.action << " facing " << int(c.facing) << " dv " << c.dv << " held "
                                        << int(c.held) << " low " << int(c.lowJump));
        Off();
        const Point at = Airborne(c.action, c.facing);
        HERO.ropeIndex = c.held;
        HERO.actionFlags[kActLowJump] = c.lowJump;
        HERO.actionFlags[kActSwingJumpTick] = c.swingJumpTick;
        const Point grab{SInt16(at.v + c.dv), at.h};
        if (c.both) Hang(_ROPE[0], grab);
        Hang(_ROPE[1], grab);
        MoveHero();
        EXPECT_EQ(HERO.action, c.caught ? int(swingFRAME_ID) : int(c.action));
        if (!c.caught) continue;
        const UInt8 slot = c.held == 1 ? 0 : 1;
        EXPECT_EQ(HERO.ropeIndex, slot);
        EXPECT_EQ(HERO.holdSprite, &_ROPE[slot]);
        EXPECT_EQ(HERO.velH, 0);
        EXPECT_EQ(HERO.velV, 0);
        // His swinging hand on the grab point.
        const Point hand = GetAlignPoint(&HERO, 4);
        EXPECT_EQ(hand.v, grab.v);
        EXPECT_NEAR(hand.h, grab.h, 1);
    }
}

// The hanging chandelier is caught the same way and swings off his way: 4
// degrees a tick against his facing, 7 from a running jump. Not once it
// falls, nor the throne in its place.
TEST_F(HeroCatchTest, AJumpIntoTheChandelierCatchesItAndSetsItSwinging)
{
    const struct {
        SInt16 action;
        SInt8 facing;
        SInt16 kind;
        UInt8 state;
        bool caught;
        float speed;
    } cases[] = {
        {jumpFRAME_ID, 1, 1, 0, true, -4.0f},    {jumpFRAME_ID, -1, 1, 0, true, 4.0f},
        {runjumpFRAME_ID, 1, 1, 0, true, -7.0f}, {jumpFRAME_ID, 1, 1, 2, false, 0.0f},
        {jumpFRAME_ID, 1, 31, 0, false, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.action << " facing " << int(c.facing) << " kind " << c.kind);
        Off();
        const Point at = Airborne(c.action, c.facing);
        Hang(CHAND, at);
        CHAND.state[0] = c.kind;
        CHAND.moreFlags[1] = c.state;
        MoveHero();
        EXPECT_EQ(HERO.action, c.caught ? int(swingFRAME_ID) : int(c.action));
        EXPECT_EQ(CHAND.angularSpeed, c.speed);
        if (!c.caught) continue;
        EXPECT_EQ(HERO.ropeIndex, 100);
        EXPECT_EQ(HERO.holdSprite, &CHAND);
        EXPECT_EQ(SInt8(CHAND.physFlags[kSwingDirection]), c.facing);
        EXPECT_EQ(GetAlignPoint(&HERO, 4).v, at.v);
    }
}

// Coming down onto the catapult's seat (a 4 x 8 rect about its turned point
// 1) seats him in the bowl 16 px above it: his input locked, the bowl shown
// on the seat, the arm loaded to rock six ticks. Not going up, not from a
// run, not with his feet 8 px or more below the seat.
TEST_F(HeroCatchTest, ComingDownIntoTheBowlSeatsHimInTheCatapult)
{
    const Point seat{90, 160};
    const struct {
        SInt16 action;
        SInt16 bottom, dv;
        bool seated;
    } cases[] = {
        {fallFRAME_ID, 80, 8, true}, {jumpFRAME_ID, 84, 4, true},  {fallFRAME_ID, 96, -8, false},
        {runFRAME_ID, 80, 8, false}, {fallFRAME_ID, 94, 8, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.action << " from " << c.bottom << " by " << c.dv);
        Off();
        inputsLOCK = 0;
        CATAPULT.active = 1;
        CATAPULT.shape.alignPt[1] = seat;
        CATAPULT.shape.angle = 334.0f;
        Place(150, c.bottom);
        Act(c.action, 1, 0, c.dv);
        MoveHero();
        EXPECT_EQ(HERO.actionCode == kCodeCatapult, c.seated);
        EXPECT_EQ(inputsLOCK, c.seated ? 1 : 0);
        EXPECT_EQ(cataBOWL.active, c.seated ? 1 : 0);
        EXPECT_EQ(CATAPULT.physFlags[kCatapultState], c.seated ? kCatapultLoaded : 0);
        EXPECT_EQ(CATAPULT.physFlags[kCatapultWobble], c.seated ? 6 : 0);
        if (!c.seated) continue;
        EXPECT_EQ(CentreX(HERO.rect), seat.h - 2);
        EXPECT_EQ(CentreY(HERO.rect), seat.v - 16);
        EXPECT_EQ(cataBOWL.shape.centerH >> 8, seat.h);
        EXPECT_EQ(cataBOWL.shape.centerV >> 8, seat.v);
        EXPECT_EQ(cataBOWL.shape.angle, 334.0f);
        HERO.actionCode = 0;
    }
}

}  // namespace
