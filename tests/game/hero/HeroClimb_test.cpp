// Climbing: the up control under a ladder, the ladder climb and its top, the
// stair walk.
#include <gtest/gtest.h>

#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameRecords.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/RoomFixture.h"

namespace {

// Mask tiles of the room.
constexpr SInt16 kFloorMask = 1;    // class 200 throughout
constexpr SInt16 kEmptyMask = 2;    // nothing
constexpr SInt16 kRopeMask = 3;     // rope (41) in x 10..19
constexpr SInt16 kStopperMask = 4;  // the same rope, stopper (139) in rows 12..15
constexpr SInt16 kWallMask = 5;     // class 255 throughout
constexpr SInt16 kRopeColumn = 8;   // the rope hangs in column 8: x 266..275

// A 20 x 14 cell room (640 x 448) with a floor along row 10 (y 320), and a
// living hero whose frames are all 20 x 40, standing on it facing right.
class HeroClimbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SizeEveryFrame(20, 40);
        room.FillMask(kFloorMask, 200);
        room.FillMask(kEmptyMask, 0);
        room.PaintMask(kRopeMask, [](int x, int) { return x >= 10 && x <= 19 ? 41 : 0; });
        room.PaintMask(kStopperMask,
                       [](int x, int y) { return x >= 10 && x <= 19 ? (y >= 12 && y <= 15 ? 139 : 41) : 0; });
        room.FillMask(kWallMask, 255);
        for (SInt16 c = 0; c < 20; ++c) room.Put(3, c, 10, kFloorMask);
        helpSYST = HelpSystem{};
        CHOP = ChopInfo{};
        heroFILE.info.exitToLevel = 0;
        heroFILE.info.exitCode = 0;
        heroFILE.powers[3] = 0;
        heroFILE.armor[2] = 0;
        levelEXTRA.sideExit.ManualInit(4);
        for (UInt32 i = 0; i < 4; ++i) levelEXTRA.sideExit[i] = 0;
        for (UInt32 i = 0; i < _LIFT.Size(); ++i) _LIFT[i].on = 0;
        HERO.Reset();
        HERO.UnlinkWeapon();
        HERO.on = HERO.alive = 1;
        HERO.facing = 1;
        HERO.flipH = 0;
        HERO.ropeHandover = -1000;
        Act(standFRAME_ID, 0, Rect{280, 160, 320, 180});
    }
    void TearDown() override { HERO.UnlinkWeapon(); }

    // The hero in `action` at `frame` with the rect `r` (his solid rect too).
    static void Act(SInt16 action, SInt8 frame, Rect r)
    {
        HERO.rect = r;
        SetHeroAction(action, frame, 0, -1);
        HERO.action = action;
        HERO.rect = HERO.realRect = r;
        HERO.hMoving = HERO.vMoving = 0;
        HERO.actionCode = 0;
    }
    // Piece `piece` with mask `mask` in a cell of a layer.
    static void Piece(SInt16 layer, SInt16 column, SInt16 row, UInt16 piece, SInt16 mask = kEmptyMask)
    {
        mainLEVEL.maskTable[piece] = mask;
        mainLEVEL.SetPiece(char(layer), SInt32(row) * mainLEVEL.sizeX + column, piece);
    }
    // A rope hanging through column 8 from row `from` to row `to`.
    void HangRope(SInt16 from, SInt16 to)
    {
        for (SInt16 r = from; r <= to; ++r) room.Put(4, kRopeColumn, r, kRopeMask);
    }
    static UInt8& Flag(UInt8 i) { return HERO.actionFlags[i]; }

    RoomFixture room{20, 14};
};

// ---- The up control

TEST_F(HeroClimbTest, UpUnderALadderClimbsOnlyWellInsideItsCell)
{
    // Ladder pieces in column 5 (x 160..191, centre 176), row 9 over the
    // floor: his left edge must be greater than 152 and his right less than
    // 200.
    const struct {
        UInt16 piece;
        SInt16 left;
        bool climbs;
        UInt8 rungs;
        SInt16 centre;
    } cases[] = {
        {3192, 152, false, 0, 0},  {3192, 153, true, 0, 176}, {3192, 179, true, 0, 176},
        {3192, 180, false, 0, 0},  {3198, 170, true, 1, 176}, {3710, 170, true, 1, 176},
        {3707, 170, true, 0, 176}, {3193, 180, true, 0, 192},  // a ladder left of his centre: its right edge is the
                                                               // middle
        {3193, 150, false, 0, 0},  {3199, 180, true, 1, 192},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.piece << " at " << c.left);
        Piece(4, 5, 9, c.piece);
        Act(standFRAME_ID, 0, Rect{280, c.left, 320, SInt16(c.left + 20)});
        HeroActionUp();
        EXPECT_EQ(upKey, 1);
        if (!c.climbs) {
            EXPECT_EQ(HERO.action, standFRAME_ID);
            continue;
        }
        EXPECT_EQ(HERO.action, turnbackFRAME_ID);
        EXPECT_EQ(HERO.nextAction, climbFRAME_ID);
        EXPECT_EQ(HERO.vDirection, -1);
        EXPECT_EQ(HERO.cell, c.piece);
        EXPECT_EQ(CentreX(HERO.rect), c.centre + 2);
        EXPECT_EQ(HERO.rect.bottom, 320);
        EXPECT_EQ(Flag(kActStepSound), c.rungs);
    }
    // Not with a weapon in hand, nor while ladders are not yet taught.
    Piece(4, 5, 9, 3192);
    Weapon w;
    w.SetFrame(frameLIST[swordFRAME_ID]);
    HERO.LinkWeapon(&w);
    Act(standFRAME_ID, 0, Rect{280, 166, 320, 186});
    HeroActionUp();
    EXPECT_EQ(HERO.action, standFRAME_ID);
    HERO.UnlinkWeapon();
    helpSYST.canLadders = 0;
    HeroActionUp();
    EXPECT_EQ(HERO.action, standFRAME_ID);
}

TEST_F(HeroClimbTest, UpKeepsAClimbGoingAndReversesADescentOnStairs)
{
    Act(climbFRAME_ID, 0, Rect{200, 160, 256, 180});
    HERO.vDirection = 1;
    HeroActionUp();
    EXPECT_EQ(HERO.vMoving, 1);
    EXPECT_EQ(HERO.vDirection, -1);
    // On a chain he only hangs.
    Act(ropeclimbFRAME_ID, 0, Rect{200, 160, 256, 180});
    HERO.actionCode = 6;
    HeroActionUp();
    EXPECT_EQ(HERO.vMoving, 0);
    Act(upstairFRAME_ID, 0, Rect{200, 160, 256, 180});
    HeroActionUp();
    EXPECT_EQ(HERO.vMoving, 1);
}

// ---- Ladders

TEST_F(HeroClimbTest, ALadderStepMoves8PixelsAndCyclesItsThreeFrames)
{
    const struct {
        SInt8 dir, from, to;
        SInt16 height;
    } cases[] = {{-1, 0, 1, 48}, {-1, 1, 2, 56}, {-1, 2, 0, 56}, {1, 0, 2, 56}, {1, 2, 1, 48}, {1, 1, 0, 56}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.dir) << " from " << int(c.from));
        Act(climbFRAME_ID, c.from, Rect{180, 160, 236, 180});
        HERO.vDirection = c.dir;
        HERO.vMoving = 1;
        HeroSteps_Climb();
        EXPECT_EQ(HERO.action, climbFRAME_ID);
        EXPECT_EQ(HERO.frameIndex, c.to);
        EXPECT_EQ(HERO.rect.bottom - HERO.rect.top, c.height);
        EXPECT_EQ(CentreY(HERO.rect), 208 + 8 * c.dir);
    }
    // Without a press nothing moves.
    Act(climbFRAME_ID, 1, Rect{180, 160, 236, 180});
    HeroSteps_Climb();
    EXPECT_EQ(HERO.rect, (Rect{180, 160, 236, 180}));
    EXPECT_EQ(HERO.frameIndex, 1);
}

TEST_F(HeroClimbTest, ClimbingDownOntoAFloorTurnsHimToStand)
{
    Act(climbFRAME_ID, 0, Rect{260, 160, 316, 180});
    HERO.vDirection = 1;
    HERO.vMoving = 1;
    HeroSteps_Climb();
    EXPECT_EQ(HERO.action, turnbackFRAME_ID);
    EXPECT_EQ(HERO.animDir, -1);
    EXPECT_EQ(HERO.nextAction, standFRAME_ID);
    EXPECT_EQ(HERO.prevAction, climbFRAME_ID);
    EXPECT_EQ(HERO.rect.bottom, 320);
}

TEST_F(HeroClimbTest, AtTheLaddersTopHeClimbsOffAndTurnsToStandOnTheTopFloor)
{
    // The top floor: row 5 of column 5 (y 160..191).
    room.Put(3, 5, 5, kFloorMask);
    Act(climbFRAME_ID, 2, Rect{140, 166, 196, 186});  // hands (top + 16) above it, top + 24 in it
    HERO.vDirection = -1;
    HERO.vMoving = 1;
    Flag(kActAutoClimb) = 1;
    HeroSteps_Climb();
    EXPECT_EQ(HERO.action, endclimbFRAME_ID);
    EXPECT_EQ(HERO.animDir, 1);
    EXPECT_EQ(CentreX(HERO.rect), 176);
    EXPECT_EQ(CentreY(HERO.rect), 196 - 30);
    // Two frames up 8 pixels each, then off the ladder.
    const SInt16 start = CentreY(HERO.rect);
    HeroSteps_Climb();
    HeroSteps_Climb();
    EXPECT_EQ(HERO.frameIndex, 2);
    EXPECT_EQ(CentreY(HERO.rect), start - 16);
    HeroSteps_Climb();
    EXPECT_EQ(HERO.action, turnbackFRAME_ID);
    EXPECT_EQ(HERO.nextAction, standFRAME_ID);
    EXPECT_EQ(HERO.prevAction, climbFRAME_ID);
    EXPECT_EQ(HERO.rect.bottom, 160);  // standing on the top floor
    EXPECT_EQ(CentreX(HERO.rect), 178);
    EXPECT_EQ(Flag(kActAutoClimb), 0);
}

TEST_F(HeroClimbTest, OffTheTopBesideAnOrbPedestalHePicksTheOrbUp)
{
    room.Put(3, 5, 5, kFloorMask);
    const struct {
        UInt16 piece;
        SInt16 column;
        UInt8 orbCarried;
        bool picks;
    } cases[] = {{8099, 5, 0, true}, {8096, 5, 0, true}, {8100, 5, 0, true}, {8099, 5, 1, false}, {8099, 8, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.piece);
        for (SInt16 col = 0; col < 20; ++col) mainLEVEL.SetPiece(4, 4 * 20 + col, 0);
        Piece(4, c.column, 4, c.piece);
        heroFILE.powers[3] = c.orbCarried;
        Act(endclimbFRAME_ID, 2, Rect{130, 168, 170, 188});
        HERO.animDir = 1;
        HERO.nextAction = 0;
        HeroSteps_Climb();
        EXPECT_EQ(HERO.nextAction, c.picks ? orbgetFRAME_ID : standFRAME_ID);
        if (c.picks) {
            EXPECT_EQ(HERO.cell, 4 * 20 + c.column);
        }
    }
}

TEST_F(HeroClimbTest, ClimbingPastTheRoomsTopOrBottomArmsOnlyAStampedExitThatLeadsSomewhere)
{
    const struct {
        SInt8 dir;
        SInt16 top;  // of a 40-pixel hero centred on x 176
        UInt16 stamp;
        SInt16 column;  // of the stamp, row = the hero's middle
        SInt16 to;      // the side's destination
        SInt16 armed;
    } cases[] = {
        {-1, -5, 2050, 5, 7, 7}, {-1, -5, 2050, 4, 7, 7}, {-1, -5, 2050, 6, 7, 7}, {-1, -5, 2050, 7, 7, 0},
        {-1, 0, 2050, 5, 7, 0},  {-1, -5, 2050, 5, 0, 0}, {1, 400, 2051, 5, 9, 9}, {1, 399, 2051, 5, 9, 0},
        {1, 400, 2051, 3, 9, 0}, {1, 400, 2050, 5, 9, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stamp << " top " << c.top << " column " << c.column);
        for (SInt32 cell = 0; cell < mainLEVEL.NumPieces(); ++cell) mainLEVEL.SetPiece(8, cell, 0);
        for (SInt16 i = 0; i < 4; ++i) levelEXTRA.sideExit[UInt32(i)] = 0;
        levelEXTRA.sideExit[c.dir < 0 ? 2 : 3] = c.to;
        heroFILE.info.exitToLevel = 0;
        HERO.rect = Rect{c.top, 166, SInt16(c.top + 40), 186};
        Piece(8, c.column, SInt16(CentreY(HERO.rect) / 32), c.stamp);
        HERO.vDirection = c.dir;
        CheckExitUpDown();
        EXPECT_EQ(heroFILE.info.exitToLevel, c.armed);
        if (c.armed) {
            EXPECT_EQ(heroFILE.info.exitCode, c.stamp);
        }
    }
}

// ---- Stairs

TEST_F(HeroClimbTest, AStairPressWalksFourFramesTwelveOnAndEightDownOrUp)
{
    const struct {
        SInt16 action;
        SInt8 facing;
        SInt16 dx, dy;
    } cases[] = {
        {downstairFRAME_ID, 1, 12, 8},
        {downstairFRAME_ID, -1, -12, 8},
        {upstairFRAME_ID, 1, 12, -8},
        {upstairFRAME_ID, -1, -12, -8},
    };
    for (const auto& c : cases) {
        for (SInt8 start : {7, 3}) {
            SCOPED_TRACE(testing::Message() << c.action << " facing " << int(c.facing) << " from " << int(start));
            const Rect home{100, 300, 140, 320};
            Act(c.action, start, home);
            HERO.facing = c.facing;
            HERO.hMoving = 1;
            for (int i = 0; i < 5; ++i) HeroSteps_Climb();  // the fifth waits for the next press
            EXPECT_EQ(HERO.frameIndex, (start + 4) & 7);
            EXPECT_EQ(HERO.rect.left - home.left, c.dx);
            EXPECT_EQ(HERO.rect.top - home.top, c.dy);
            EXPECT_EQ(HERO.hMoving, 0);
            EXPECT_EQ(HERO.vMoving, 0);
            EXPECT_EQ(HERO.vDirection, c.action == downstairFRAME_ID ? 1 : -1);
            EXPECT_EQ(HERO.action, c.action);
        }
    }
}

TEST_F(HeroClimbTest, TheStairsEndWhereTheFloorUnderHimIsLevel)
{
    // Down: the floor's top 2 pixels above his bottom at the end of a step,
    // and empty mask 3 pixels above it; level ground 16 pixels beside him.
    Act(downstairFRAME_ID, 3, Rect{274, 300, 314, 320});  // ends a step 8 lower: bottom 322
    HERO.vMoving = 1;
    Flag(kActStepSound) = 1;
    for (int i = 0; i < 4; ++i) HeroSteps_Climb();
    EXPECT_EQ(HERO.action, standFRAME_ID);
    EXPECT_EQ(HERO.rect.bottom, 320);
    EXPECT_EQ(Flag(kActStepSound), 0);

    // Up: onto the floor whose top lies 6 pixels above his bottom.
    Act(upstairFRAME_ID, 3, Rect{294, 300, 334, 320});  // a step up: bottom 326
    HERO.vMoving = 1;
    Flag(kActAutoClimb) = 1;
    for (int i = 0; i < 4; ++i) HeroSteps_Climb();
    EXPECT_EQ(HERO.action, standFRAME_ID);
    EXPECT_EQ(HERO.rect.bottom, 320);
    EXPECT_EQ(HERO.rect.left, 300 + 12 + 2);
    EXPECT_EQ(Flag(kActAutoClimb), 0);
}

}  // namespace
