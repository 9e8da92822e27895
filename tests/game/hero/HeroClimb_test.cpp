// Climbing: the up control under a ladder, the ladder climb and its top, the
// stair walk, grabbing and climbing a rope, the rope probes and corrections,
// the jump off a rope and the ends of a bar.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/render/GameView.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameRecords.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/RoomFixture.h"

namespace {

// Mask tiles of the room.
constexpr SInt16 kClimbFloorMask = 1;    // class 200 throughout
constexpr SInt16 kClimbEmptyMask = 2;    // nothing
constexpr SInt16 kClimbRopeMask = 3;     // rope (41) in x 10..19
constexpr SInt16 kClimbStopperMask = 4;  // the same rope, stopper (139) in rows 12..15
constexpr SInt16 kWallMask = 5;     // class 255 throughout
constexpr SInt16 kClimbRopeColumn = 8;  // the rope hangs in column 8: x 266..275

// A 20 x 14 cell room (640 x 448) with a floor along row 10 (y 320), and a
// living hero whose frames are all 20 x 40, standing on it facing right.
class HeroClimbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SizeEveryFrame(20, 40);
        room.FillMask(kClimbFloorMask, 200);
        room.FillMask(kClimbEmptyMask, 0);
        room.PaintMask(kClimbRopeMask, [](int x, int) { return x >= 10 && x <= 19 ? 41 : 0; });
        room.PaintMask(kClimbStopperMask,
                       [](int x, int y) { return x >= 10 && x <= 19 ? (y >= 12 && y <= 15 ? 139 : 41) : 0; });
        room.FillMask(kWallMask, 255);
        for (SInt16 c = 0; c < 20; ++c) room.Put(3, c, 10, kClimbFloorMask);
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
    static void Piece(SInt16 layer, SInt16 column, SInt16 row, UInt16 piece, SInt16 mask = kClimbEmptyMask)
    {
        mainLEVEL.maskTable[piece] = mask;
        mainLEVEL.SetPiece(char(layer), SInt32(row) * mainLEVEL.sizeX + column, piece);
    }
    // A rope hanging through column 8 from row `from` to row `to`.
    void HangRope(SInt16 from, SInt16 to)
    {
        for (SInt16 r = from; r <= to; ++r) room.Put(4, kClimbRopeColumn, r, kClimbRopeMask);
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
        {3192, 152, false, 0, 0},
        {3192, 153, true, 0, 176},
        {3192, 179, true, 0, 176},
        {3192, 180, false, 0, 0},
        {3198, 170, true, 1, 176},
        {3710, 170, true, 1, 176},
        {3707, 170, true, 0, 176},
        {3193, 180, true, 0, 192},  // a ladder left of his centre: its right edge
                                    // is the middle
        {3193, 150, false, 0, 0},
        {3199, 180, true, 1, 192},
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

TEST_F(HeroClimbTest, UnderALaboratoryTubeHeStepsInOnlyWhereItLeadsToAFile)
{
    // The tube in column 5, row 7 (72 pixels above his feet); the piece
    // three rows above it names the file's slot.
    heroFILE.New(kSkillNovice);
    std::memcpy(heroFILE.customLevelsName[2], "\x04Mine", 5);
    Piece(3, 5, 7, 16331);
    enum Outcome { kNothing, kShrugs, kEnters };
    const struct {
        bool laboratory;
        UInt16 slotPiece;
        SInt16 left;
        SInt8 slot;
        Outcome outcome;
    } cases[] = {
        {true, 15564, 166, 2, kEnters},  {true, 15563, 166, 1, kShrugs},  // slot 1 names no file
        {true, 17000, 166, -1, kShrugs}, {false, 15564, 166, -1, kShrugs},
        {true, 15564, 152, 5, kNothing},  // not under it: nothing is touched
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.slotPiece << " lab " << c.laboratory << " at " << c.left);
        mainLEVEL.builtIn = c.laboratory ? 1 : 0;
        std::memcpy(levelNAME, "\x0aLaboratory", 11);
        Piece(3, 5, 4, c.slotPiece);
        heroFILE.info.customLevelsSlot = 5;
        Act(standFRAME_ID, 0, Rect{280, c.left, 320, SInt16(c.left + 20)});
        HERO.nextAction = 0;
        HeroActionUp();
        EXPECT_EQ(heroFILE.info.customLevelsSlot, c.slot);
        switch (c.outcome) {
        case kNothing: EXPECT_EQ(HERO.action, standFRAME_ID); break;
        case kShrugs: EXPECT_EQ(HERO.nextAction, giveupFRAME_ID); break;
        case kEnters: EXPECT_EQ(HERO.action, turnforwFRAME_ID); break;
        }
        if (c.outcome != kNothing) {
            EXPECT_EQ(CentreX(HERO.rect), 178);
        }
        if (c.outcome != kEnters) continue;
        EXPECT_EQ(HERO.actionCode, 9);
        EXPECT_EQ(HERO.timer, 4);
        EXPECT_EQ(HERO.alive, 0);
        EXPECT_EQ(HERO.clipRect, (Rect{224 - 54, 160, 256 + 64, 192}));
    }
    mainLEVEL.builtIn = 0;
    levelNAME[0] = 0;
}

TEST_F(HeroClimbTest, UpAtADoorOfExitPixelsWalksInAndOntoTheStairBehindIt)
{
    // An exit opening in layer 2 over column 5, rows 8 and 9 (x 160..191,
    // y 256..319), its door stamp beside it leading to room 5.
    levelEXTRA.doorExit.ManualInit(8);
    for (UInt32 i = 0; i < 8; ++i) levelEXTRA.doorExit[i] = 0;
    levelEXTRA.doorExit[0] = 5;
    Piece(8, 5, 8, 1792);
    const struct {
        UInt8 left, right;  // the exit classes of the opening's halves
        SInt16 rows;        // how many rows tall
        UInt16 code;
        SInt32 dv;
    } cases[] = {
        {7, 7, 2, 162, -6}, {9, 9, 2, 161, 6}, {8, 8, 2, 0, 0},
        {7, 9, 2, 0, 0},    {7, 7, 1, 0, 0},  // a low opening is a crawl hole
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.left) << "/" << int(c.right) << " rows " << c.rows);
        room.PaintMask(9, [&](int x, int) { return x < 16 ? c.left : c.right; });
        room.Put(2, 5, 8, c.rows == 2 ? 9 : kClimbEmptyMask);
        room.Put(2, 5, 9, 9);
        heroFILE.info.exitToLevel = 0;
        Act(standFRAME_ID, 0, Rect{280, 166, 320, 186});
        HERO.startDV = 0;
        HeroActionUp();
        if (c.rows < 2) {
            EXPECT_EQ(HERO.action, standFRAME_ID);
            EXPECT_EQ(heroFILE.info.exitToLevel, 0);
            continue;
        }
        EXPECT_EQ(HERO.action, turnbackFRAME_ID);
        EXPECT_EQ(HERO.nextAction, enterdoorFRAME_ID);
        EXPECT_EQ(CentreX(HERO.rect), 176 + 2);
        EXPECT_EQ(heroFILE.info.exitToLevel, 5);
        EXPECT_EQ(heroFILE.info.exitCode, 1792);
        EXPECT_EQ(HERO.actionCode, c.code);
        EXPECT_EQ(HERO.startDV, c.dv);
        EXPECT_EQ(HERO.clipRect, (Rect{SInt16(HERO.rect.top - 32), SInt16(HERO.rect.left - 16), HERO.rect.bottom,
                                       SInt16(HERO.rect.right + 16)}));
    }
    // Not with a weapon in hand.
    room.PaintMask(9, [](int, int) { return 7; });
    room.Put(2, 5, 8, 9);
    Weapon w;
    w.SetFrame(frameLIST[swordFRAME_ID]);
    HERO.LinkWeapon(&w);
    Act(standFRAME_ID, 0, Rect{280, 166, 320, 186});
    HeroActionUp();
    EXPECT_EQ(HERO.action, standFRAME_ID);
    HERO.UnlinkWeapon();
}

TEST_F(HeroClimbTest, UpAtADoorPieceWalksInWhereItLeadsSomewhere)
{
    levelEXTRA.doorExit.ManualInit(8);
    for (UInt32 i = 0; i < 8; ++i) levelEXTRA.doorExit[i] = 0;
    levelEXTRA.doorExit[1] = 4;
    levelEXTRA.doorExit[3] = 6;
    const struct {
        UInt16 piece;
        SInt16 left;
        UInt16 stamp;  // two rows above the door piece
        SInt16 to;
    } cases[] = {
        {4541, 170, 0, 6},    {4541, 168, 0, 0},     // not inside its window
        {4545, 170, 0, 0},                           // the hedge maze's door, outside the maze
        {9594, 170, 1793, 4}, {9594, 170, 1792, 0},  // a stamp whose door leads nowhere
        {9594, 170, 2000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.piece << " at " << c.left << " stamp " << c.stamp);
        Piece(3, 5, 9, c.piece);
        Piece(8, 5, 7, c.stamp);
        heroFILE.info.exitToLevel = 0;
        Act(standFRAME_ID, 0, Rect{280, c.left, 320, SInt16(c.left + 20)});
        HeroActionUp();
        EXPECT_EQ(heroFILE.info.exitToLevel, c.to);
        EXPECT_EQ(HERO.action, c.to ? turnbackFRAME_ID : standFRAME_ID);
        if (c.to) {
            EXPECT_EQ(CentreX(HERO.rect), 192 + 2);
        }
    }
}

TEST_F(HeroClimbTest, StairsBesideHimAreTakenUpOrDownFromTheirRunsEnd)
{
    // Class 2 leads off to the left of its entry, class 1 to the right.
    room.PaintMask(10, [](int x, int) { return x < 20 ? 2 : 0; });   // x 160..179 in column 5
    room.PaintMask(11, [](int x, int) { return x >= 12 ? 1 : 0; });  // x 236..255 in column 7
    room.Put(4, 5, 9, 10);
    Act(standFRAME_ID, 0, Rect{280, 178, 320, 198});  // centre 188: the left probe at 172
    CheckStairsUp();
    EXPECT_EQ(HERO.action, upstairFRAME_ID);
    EXPECT_EQ(HERO.facing, -1);
    EXPECT_EQ(CentreX(HERO.rect), 180 + 8);

    // Layer 4 before layer 8, whatever side.
    room.Put(4, 5, 9, -1);
    room.Put(8, 5, 9, 10);
    room.Put(4, 7, 9, 11);
    Act(standFRAME_ID, 0, Rect{280, 210, 320, 230});  // centre 220: probes 204..212 and 228..236
    HERO.facing = -1;
    room.Put(8, 6, 9, 10);  // x 192..211 in layer 8
    CheckStairsUp();
    EXPECT_EQ(HERO.action, upstairFRAME_ID);
    EXPECT_EQ(HERO.facing, 1);
    EXPECT_EQ(CentreX(HERO.rect), 235 - 7);

    // Down: the run below the floor line, to its rightmost pixel.
    room.Put(4, 5, 10, 10);
    Act(standFRAME_ID, 0, Rect{280, 170, 320, 190});  // centre 180: probes 168 and 176
    CheckStairsDown();
    EXPECT_EQ(HERO.action, downstairFRAME_ID);
    EXPECT_EQ(HERO.facing, -1);
    EXPECT_EQ(CentreX(HERO.rect), 179);

    // A run that goes on past the room's edge is no staircase.
    room.FillMask(12, 2);
    room.Put(4, 19, 9, 12);
    room.Put(4, 18, 9, 12);
    Act(standFRAME_ID, 0, Rect{280, 600, 320, 620});
    CheckStairsUp();
    EXPECT_EQ(HERO.action, standFRAME_ID);
}

TEST_F(HeroClimbTest, UpLiftsTheFlyingMachineOffAndMakesItClimb)
{
    heroFILE.info.gas = 3;
    CHOP.engineOn = 1;
    const struct {
        UInt8 gas, broken;
        bool liftsOff;
    } cases[] = {{3, 0, true}, {0, 0, false}, {3, 1, false}};
    for (const auto& c : cases) {
        CHOP.liftOff = 0;
        CHOP.broken = c.broken;
        heroFILE.info.gas = SInt8(c.gas);
        Act(choplandFRAME_ID, 0, Rect{200, 160, 240, 180});
        HERO.timer = 0;
        HeroActionUp();
        EXPECT_EQ(CHOP.liftOff, c.liftsOff ? 1 : 0);
        EXPECT_EQ(HERO.timer, c.liftsOff ? 8 : 0);
    }
    // In flight each held tick climbs 3 faster, up to 10.
    Act(chopflyFRAME_ID, 0, Rect{200, 160, 240, 180});
    HERO.velV = 2;
    for (SInt32 expected : {-1, -4, -7, -10, -10}) {
        HeroActionUp();
        EXPECT_EQ(HERO.velV, expected);
        EXPECT_EQ(HERO.vMoving, 1);
    }
    CHOP.driftTarget = 2;  // sputtering: no climb
    HERO.velV = 0;
    HeroActionUp();
    EXPECT_EQ(HERO.velV, 0);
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
    room.Put(3, 5, 5, kClimbFloorMask);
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
    room.Put(3, 5, 5, kClimbFloorMask);
    const SInt16 savedRoom = levelNUM;
    const UInt8 savedBuiltIn = mainLEVEL.builtIn;
    mainLEVEL.builtIn = 1;  // a room of the game's own file, numbered
    const struct {
        UInt16 piece;
        SInt16 column;
        UInt8 orbCarried;
        SInt16 roomNumber;  // never in room 129
        bool picks;
    } cases[] = {{8099, 5, 0, 1, true},  {8096, 5, 0, 1, true},  {8100, 5, 0, 1, true},
                 {8099, 5, 1, 1, false}, {8099, 8, 0, 1, false}, {8099, 5, 0, 129, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.piece << " in room " << c.roomNumber);
        levelNUM = c.roomNumber;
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
    levelNUM = savedRoom;
    mainLEVEL.builtIn = savedBuiltIn;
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

TEST_F(HeroClimbTest, ALedgeDescentReachesDownOrOntoABoat)
{
    Act(endclimbFRAME_ID, 1, Rect{200, 160, 240, 180});
    HERO.animDir = -1;
    HERO.actionCode = 228;
    HeroSteps_Climb();
    EXPECT_EQ(HERO.action, reachFRAME_ID);
    EXPECT_EQ(HERO.frameIndex, 1);
    EXPECT_EQ(HERO.rect, (Rect{208, 156, 248, 176}));  // (-4 x facing, 8)

    SpriteGH& boat = _LIFT[3];
    boat.action = boatFRAME_ID;
    Act(endclimbFRAME_ID, 1, Rect{200, 160, 240, 180});
    HERO.animDir = -1;
    HERO.actionCode = 228;
    HERO.platform = &boat;
    HeroSteps_Climb();
    EXPECT_EQ(HERO.action, duckFRAME_ID);
    EXPECT_EQ(HERO.animDir, 1);
    EXPECT_EQ(HERO.rect.bottom, 236);

    // Back up: the climb down from the ledge, 9 pixels higher.
    Act(endclimbFRAME_ID, 1, Rect{200, 160, 240, 180});
    HERO.animDir = 1;
    HERO.actionCode = 228;
    HeroSteps_Climb();
    EXPECT_EQ(HERO.action, downclimbFRAME_ID);
    EXPECT_EQ(HERO.frameIndex, 1);
    EXPECT_EQ(HERO.animDir, -1);
    EXPECT_EQ(HERO.rect.top, 191);

    // Climbing down onto the ladder from its top: back on it, facing down.
    Act(endclimbFRAME_ID, 0, Rect{200, 160, 240, 180});
    HERO.animDir = -1;
    HERO.vMoving = 1;
    HeroSteps_Climb();
    EXPECT_EQ(HERO.action, climbFRAME_ID);
    EXPECT_EQ(HERO.vDirection, 1);
    EXPECT_EQ(HERO.vMoving, 0);
    EXPECT_EQ(HERO.rect.top, 202);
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

// ---- Ropes

TEST_F(HeroClimbTest, ARopeGrabPutsHimOnTheRopesLine)
{
    HangRope(2, 9);
    for (SInt8 facing : {1, -1}) {
        SCOPED_TRACE(int(facing));
        Act(jumpFRAME_ID, 4, Rect{150, 258, 190, 278});
        HERO.facing = facing;
        HERO.ropeHandover = SInt16(-1000 * facing);  // no limit to the search
        HERO.velH = 6 * facing;
        HERO.velV = 0;
        ASSERT_EQ(HeroCheckRopes(HERO), 1);
        EXPECT_EQ(HERO.action, ropeclimbFRAME_ID);
        // The scan stops on the first pixel left of the rope (265): the line
        // lies 5 pixels right of it.
        EXPECT_EQ(HERO.ropeSegment, 265 + 5);
        EXPECT_EQ(CentreX(HERO.rect), HERO.ropeSegment - 2 * facing);
        EXPECT_EQ(HERO.vDirection, -1);
        EXPECT_EQ(HERO.velH, 0);
        EXPECT_EQ(HERO.actionCode, 0);
        EXPECT_EQ(HERO.platform, nullptr);
    }
    // Falling onto it he drops by his speed first.
    Act(jumpFRAME_ID, 4, Rect{150, 258, 190, 278});
    HERO.velV = 7;
    ASSERT_EQ(HeroCheckRopes(HERO), 1);
    EXPECT_EQ(HERO.rect.top, 157);
    // No rope at his centre nor 8 pixels ahead: no grab.
    Act(jumpFRAME_ID, 4, Rect{150, 220, 190, 240});
    EXPECT_EQ(HeroCheckRopes(HERO), 0);
    EXPECT_EQ(HERO.action, jumpFRAME_ID);
}

TEST_F(HeroClimbTest, AStopperAtHisHandsMiddleOrFeetPreventsTheGrab)
{
    HangRope(2, 9);
    // The stopper tile sits in row 5: stopper at y 172..175.
    const struct {
        SInt16 top;
        const char* where;
    } cases[] = {{172 - 8, "hands"}, {172 - 20, "middle"}, {172 - 32, "feet"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        room.Put(4, kClimbRopeColumn, 5, kClimbRopeMask);
        Act(jumpFRAME_ID, 4, Rect{c.top, 258, SInt16(c.top + 40), 278});
        EXPECT_EQ(HeroCheckRopes(HERO), 1) << "plain rope";
        room.Put(4, kClimbRopeColumn, 5, kClimbStopperMask);
        Act(jumpFRAME_ID, 4, Rect{c.top, 258, SInt16(c.top + 40), 278});
        EXPECT_EQ(HeroCheckRopes(HERO), 0);
        EXPECT_EQ(HERO.action, jumpFRAME_ID);
    }
    // A wall behind the rope, 8 pixels against his facing, with open space
    // ahead of it, also keeps him off: x 256..266 of the rope's column.
    room.Put(4, kClimbRopeColumn, 5, kClimbRopeMask);
    room.PaintMask(6, [](int x, int) { return x <= 10 ? 255 : 0; });
    Act(jumpFRAME_ID, 4, Rect{150, 256, 190, 276});  // centre 266; 8 ahead, 274
    EXPECT_EQ(HeroCheckRopes(HERO), 1);
    for (SInt16 r = 2; r <= 9; ++r) room.Put(3, kClimbRopeColumn, r, 6);
    Act(jumpFRAME_ID, 4, Rect{150, 256, 190, 276});
    EXPECT_EQ(HeroCheckRopes(HERO), 0);
}

TEST_F(HeroClimbTest, FourClimbingStepsMoveHim30PixelsAndBackToHisColumn)
{
    HangRope(1, 12);
    for (SInt8 dir : {-1, 1}) {
        SCOPED_TRACE(int(dir));
        Act(jumpFRAME_ID, 4, Rect{200, 258, 240, 278});
        ASSERT_EQ(HeroCheckRopes(HERO), 1);
        const Rect start = HERO.rect;
        for (int i = 0; i < 4; ++i) {
            HERO.vDirection = dir;
            HERO.vMoving = 1;
            HeroSteps_Climb();
            ASSERT_EQ(HERO.action, ropeclimbFRAME_ID);
        }
        EXPECT_EQ(HERO.rect.top - start.top, 30 * dir);
        EXPECT_EQ(HERO.rect.left, start.left);
        EXPECT_EQ(HERO.frameIndex, 0);
        // Hanging still, the step only counts his timer down.
        HERO.vMoving = 0;
        HERO.timer = 2;
        const Rect still = HERO.rect;
        HeroSteps_Climb();
        EXPECT_EQ(HERO.rect, still);
        EXPECT_EQ(HERO.timer, 1);
    }
}

TEST_F(HeroClimbTest, AJumpOffARopeFacingRightGoesLeft)
{
    HangRope(2, 9);
    Act(jumpFRAME_ID, 4, Rect{150, 258, 190, 278});
    ASSERT_EQ(HeroCheckRopes(HERO), 1);
    HeroJump(HERO);
    EXPECT_EQ(HERO.action, jumpFRAME_ID);
    EXPECT_EQ(HERO.facing, -1);
    EXPECT_EQ(HERO.velH, -9);
    EXPECT_EQ(HERO.velV, -5);
}

TEST_F(HeroClimbTest, OffTheRopesEndHeDropsButAStopperHoldsHim)
{
    HangRope(2, 6);  // rope down to y 223
    const struct {
        SInt16 top;  // middle = top + 20; the hands at middle + 4, below them middle
                     // + 12
        UInt8 below;
        UInt8 drops;
    } cases[] = {{190, 0, 0}, {200, 0, 1}, {196, 1, 1}, {180, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.top << " below " << int(c.below));
        Act(ropeclimbFRAME_ID, 0, Rect{c.top, 258, SInt16(c.top + 40), 278});
        HERO.ropeSegment = 270;
        EXPECT_EQ(CheckEndOfRope(c.below), c.drops);
        EXPECT_EQ(HERO.action, c.drops ? jumpFRAME_ID : ropeclimbFRAME_ID);
        if (c.drops) {
            EXPECT_EQ(HERO.frameIndex, 5);
            EXPECT_EQ(HERO.fallTop, HERO.rect.bottom);
        }
    }
    // A stopper just below the hands counts as rope: y 204..207.
    room.Put(4, kClimbRopeColumn, 6, kClimbStopperMask);
    HangRope(2, 5);
    Act(ropeclimbFRAME_ID, 0, Rect{180, 258, 220, 278});  // hands at 204
    HERO.ropeSegment = 270;
    EXPECT_EQ(CheckEndOfRope(0), 0);
    room.Put(4, kClimbRopeColumn, 6, -1);
    EXPECT_EQ(CheckEndOfRope(0), 1);
}

TEST_F(HeroClimbTest, OffTheRopesEndsHeIsPutBackOnItOrLeftWhereHeWas)
{
    HangRope(5, 9);  // rope from y 160
    // His top passed the rope's upper end: frame 0, down onto the rope.
    Act(ropeclimbFRAME_ID, 2, Rect{140, 258, 180, 278});
    HERO.ropeSegment = 270;
    HERO.hMoving = 1;
    EXPECT_EQ(HeroAdjustRope(), 1);
    EXPECT_EQ(HERO.frameIndex, 0);
    EXPECT_EQ(HERO.rect.top, 160 - 4);  // the rope at top + 4
    EXPECT_EQ(CentreX(HERO.rect), 268);
    EXPECT_EQ(HERO.hMoving, 0);
    // On the rope nothing changes.
    EXPECT_EQ(HeroAdjustRope(), 0);
    // A rope that is nowhere in his column: the search finds no end and
    // leaves him where it began.
    Act(ropeclimbFRAME_ID, 0, Rect{140, 358, 180, 378});
    HERO.ropeSegment = 370;
    EXPECT_EQ(HeroAdjustRope(), 1);
    EXPECT_EQ(HERO.rect, (Rect{140, 358, 180, 378}));
}

TEST_F(HeroClimbTest, RopeSideProbesBlockOnlyStoppersAndOneSidedWalls)
{
    HangRope(2, 9);
    Act(ropeclimbFRAME_ID, 0, Rect{150, 258, 190, 278});
    HERO.ropeSegment = 270;
    EXPECT_EQ(RopeCheckSide(-40), 1);
    for (SInt16 r = 2; r <= 9; ++r) room.Put(3, 7, r, kWallMask);  // x 224..255
    EXPECT_EQ(RopeCheckSide(-40), 0);                              // wall at 230, open at 310
    for (SInt16 r = 2; r <= 9; ++r) room.Put(3, 9, r, kWallMask);  // x 288..319
    EXPECT_EQ(RopeCheckSide(-40), 1);                              // walls on both sides
    EXPECT_EQ(RopeCheckSide(-2), 1);                               // the rope itself
    room.Put(4, kClimbRopeColumn, 5, kClimbStopperMask);           // a stopper at y 172, B - 18
    EXPECT_EQ(RopeCheckSide(-2), 0);
}

TEST_F(HeroClimbTest, RopeStoppersPushHimSidewaysUntilFree)
{
    // A stopper column two pixels wide, x 256..257, from row 2 to row 9. His
    // probes: left + 2 and left + 10, then right - 3 and right - 11.
    room.PaintMask(6, [](int x, int) { return x < 2 ? 139 : 0; });
    for (SInt16 r = 2; r <= 9; ++r) room.Put(4, 8, r, 6);
    const struct {
        SInt16 left, endLeft;
    } cases[] = {{254, 256}, {247, 248 - 2}, {240, 238}, {230, 230}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        Act(jumpFRAME_ID, 4, Rect{150, c.left, 190, SInt16(c.left + 20)});
        AdjustRopeStoppers();
        EXPECT_EQ(HERO.rect.left, c.endLeft);
        EXPECT_EQ(HERO.rect.top, 150);
    }
    // A stopper filling the room leaves him where he was.
    room.FillMask(6, 139);
    for (SInt16 col = 0; col < 20; ++col)
        for (SInt16 r = 0; r < 14; ++r) room.Put(4, col, r, 6);
    Act(jumpFRAME_ID, 4, Rect{150, 246, 190, 266});
    AdjustRopeStoppers();
    EXPECT_EQ(HERO.rect, (Rect{150, 246, 190, 266}));
}

TEST_F(HeroClimbTest, TheNextRopeIsFoundBesideHimOrNotAtAll)
{
    HangRope(2, 9);
    Act(ropeclimbFRAME_ID, 0, Rect{150, 190, 190, 210});
    HERO.ropeSegment = 200;
    FindRopeLoc(1);
    EXPECT_EQ(HERO.ropeSegment, 266 + 4);
    EXPECT_EQ(HERO.ropeHandover, 270);
    HERO.ropeSegment = 340;
    FindRopeLoc(-1);
    EXPECT_EQ(HERO.ropeSegment, 275 - 3);
    // No rope to the right: he keeps his column.
    HERO.ropeSegment = 300;
    FindRopeLoc(1);
    EXPECT_EQ(HERO.ropeSegment, 300);
    EXPECT_EQ(HERO.ropeHandover, 300);
}

TEST_F(HeroClimbTest, AJumpOffARopeReachesForTheLedgeAhead)
{
    // The rope at x 100, the hero's middle at y 170: the probe drops from
    // (140, 170) onto a ledge in row 6 (y 192..223) whose near edge is at
    // `edge`, then walks back 4 pixels at a time to its first open pixel.
    const struct {
        SInt16 edge;
        SInt32 velH, velV;
    } cases[] = {{113, 0, 0}, {121, 2, 0}, {125, 2, 0}, {129, 4, -2}, {90, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edge);
        room.PaintMask(7, [&](int x, int) { return 96 + x >= c.edge ? 255 : 0; });
        room.PaintMask(8, [&](int x, int) { return 128 + x >= c.edge ? 255 : 0; });
        room.Put(3, 2, 6, kWallMask);
        room.Put(3, 3, 6, 7);  // x 96..127
        room.Put(3, 4, 6, 8);  // x 128..159
        Act(ropeclimbFRAME_ID, 0, Rect{150, 90, 190, 110});
        HERO.facing = 1;
        HERO.ropeSegment = 100;
        HERO.velH = HERO.velV = 0;
        AdjustRopeJump();
        EXPECT_EQ(HERO.velH, c.velH);
        EXPECT_EQ(HERO.velV, c.velV);
    }
    // Facing left the same ledge, mirrored, counts alike.
    room.PaintMask(7, [](int x, int) { return 64 + x <= 70 ? 255 : 0; });  // near edge at 70
    room.Put(3, 1, 6, kWallMask);
    room.Put(3, 2, 6, 7);
    room.Put(3, 3, 6, kClimbEmptyMask);
    room.Put(3, 4, 6, kClimbEmptyMask);
    Act(ropeclimbFRAME_ID, 0, Rect{150, 90, 190, 110});
    HERO.facing = -1;
    HERO.ropeSegment = 100;
    HERO.velH = HERO.velV = 0;
    AdjustRopeJump();
    EXPECT_EQ(HERO.velH, -4);
    EXPECT_EQ(HERO.velV, -2);
}

TEST_F(HeroClimbTest, AtABarsEndHeStopsTwelvePixelsInside)
{
    // Bar pieces in row 5 (y 160..191): the left end in column 3 (x 96..127),
    // the right end in column 6 (x 192..223), whose right edge may reach 212.
    Piece(4, 3, 5, 2068);
    Piece(4, 4, 5, 2069);
    Piece(4, 6, 5, 2070);  // the right end, x 192..223
    const struct {
        SInt16 left;
        UInt8 moved;
        SInt16 endLeft;
    } cases[] = {{100, 1, 108}, {107, 1, 108}, {108, 0, 108}, {130, 0, 130}, {200, 1, 192}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        Act(hangbarFRAME_ID, 0, Rect{170, c.left, 210, SInt16(c.left + 20)});
        HERO.velH = -3;
        HERO.facing = -1;
        EXPECT_EQ(AdjustHeroToBar(), c.moved);
        EXPECT_EQ(HERO.rect.left, c.endLeft);
        EXPECT_EQ(HERO.velH, c.moved ? 0 : -3);
    }
}

TEST_F(HeroClimbTest, AChainLiftIsGrabbedAndARunningJumpCatchesARopesEnd)
{
    SpriteGH& chain = _LIFT[4];
    chain.on = 1;
    chain.action = chainliftFRAME_ID;
    chain.realRect = Rect{100, 300, 260, 312};  // centre (306, 180)
    Act(jumpFRAME_ID, 4, Rect{150, 294, 190, 314});
    ASSERT_EQ(HeroCheckRopes(HERO), 1);
    EXPECT_EQ(HERO.action, ropeclimbFRAME_ID);
    EXPECT_EQ(HERO.actionCode, 6);
    EXPECT_EQ(HERO.platform, &chain);
    EXPECT_EQ(HERO.ropeSegment, 306);
    EXPECT_EQ(CentreX(HERO.rect), 304);
    EXPECT_EQ(CentreY(HERO.rect), 180);
    EXPECT_EQ(liftNum, 4);
    chain.on = 0;

    // A rope ending at y 159: his top 12 pixels reach it, his feet do not.
    HangRope(2, 4);
    for (SInt16 action : {jumpFRAME_ID, runjumpFRAME_ID}) {
        Act(action, 4, Rect{140, 258, 180, 278});
        HERO.frameIndex = 4;
        EXPECT_EQ(HeroCheckRopes(HERO), action == runjumpFRAME_ID ? 1 : 0) << action;
    }
}

TEST_F(HeroClimbTest, TheRopeTurnAndTheGrabPoseSettleIntoTheHold)
{
    HangRope(1, 12);
    Act(ropeturnFRAME_ID, 0, Rect{200, 258, 240, 278});
    HERO.ropeSegment = 270;
    HeroSteps_Climb();
    EXPECT_EQ(HERO.action, ropeclimbFRAME_ID);
    EXPECT_EQ(HERO.facing, -1);
    EXPECT_EQ(HERO.flipH, 1);
    EXPECT_EQ(HERO.rect.left, 260);
    EXPECT_EQ(HERO.timer, 1);

    Act(ropegrabFRAME_ID, 0, Rect{200, 240, 240, 260});
    HERO.facing = 1;
    HERO.ropeSegment = 270;
    HeroSteps_Climb();
    EXPECT_EQ(HERO.action, ropeclimbFRAME_ID);
    EXPECT_EQ(CentreX(HERO.rect), 268);
    EXPECT_EQ(HERO.rect.top, 194);
    EXPECT_EQ(HERO.vDirection, -1);
    EXPECT_EQ(HERO.timer, 1);
}

TEST_F(HeroClimbTest, ClimbingOutOfTheRoomStopsAtItsEdgeAndArmsOnlyAnExitThatLeadsSomewhere)
{
    const Rect savedView = viewRECT;
    viewRECT = Rect{0, 0, 440, 640};
    HangRope(0, 13);
    const struct {
        SInt8 dir;
        SInt16 top;
        char layer;
        SInt16 column, row;  // where the exit piece lies
        UInt16 piece;
        SInt16 to, armed;
        SInt16 endTop;
    } cases[] = {
        {-1, 6, 4, 9, 0, 2050, 7, 7, 0},  // the cell right of his centre's
        {-1, 6, 4, 8, 0, 2050, 7, 0, 0},     {-1, 6, 4, 9, 0, 2050, 0, 0, 0},      {-1, 6, 8, 9, 0, 2050, 7, 0, 0},
        {1, 396, 8, 7, 13, 2051, 9, 9, 400},  // 32 pixels left of his centre
        {1, 396, 8, 9, 13, 2051, 9, 9, 400}, {1, 396, 8, 10, 13, 2051, 9, 0, 400}, {1, 396, 8, 8, 13, 2051, 0, 0, 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.piece << " at column " << c.column);
        for (char layer : {4, 8})
            for (SInt32 col = 0; col < 20; ++col) mainLEVEL.SetPiece(layer, c.row * 20 + col, 0);
        HangRope(0, 13);
        Piece(c.layer, c.column, c.row, c.piece, c.layer == 4 ? kClimbRopeMask : kClimbEmptyMask);
        for (UInt32 i = 0; i < 4; ++i) levelEXTRA.sideExit[i] = 0;
        levelEXTRA.sideExit[c.dir < 0 ? 2 : 3] = c.to;
        heroFILE.info.exitToLevel = 0;
        Act(ropeclimbFRAME_ID, 0, Rect{c.top, 258, SInt16(c.top + 40), 278});
        HERO.ropeSegment = 270;
        HERO.vDirection = c.dir;
        HERO.vMoving = 1;
        HeroSteps_Climb();
        EXPECT_EQ(HERO.rect.top, c.endTop);
        EXPECT_EQ(HERO.frameIndex, 0);
        EXPECT_EQ(heroFILE.info.exitToLevel, c.armed);
        if (c.armed) {
            EXPECT_EQ(heroFILE.info.exitCode, c.piece);
        }
    }
    viewRECT = savedView;
}

TEST_F(HeroClimbTest, GreasedRopeDropsHimUnlessHeWearsTheGauntlets)
{
    // Greased rope (piece 24, mask 23) in rows 4 to 6 (y 128..223).
    room.PaintMask(23, [](int x, int) { return x >= 10 && x <= 19 ? 41 : 0; });
    HangRope(1, 3);
    for (SInt16 r = 4; r <= 6; ++r) room.Put(4, kClimbRopeColumn, r, 23);
    Act(ropeclimbFRAME_ID, 0, Rect{150, 258, 190, 278});
    HERO.ropeSegment = 270;
    HeroSteps_Climb();  // hanging still
    EXPECT_EQ(HERO.action, fallFRAME_ID);

    heroFILE.armor[2] = 1;
    Act(ropeclimbFRAME_ID, 0, Rect{150, 258, 190, 278});
    HERO.ropeSegment = 270;
    HeroSteps_Climb();
    EXPECT_EQ(HERO.action, ropeclimbFRAME_ID);
    EXPECT_EQ(HERO.rect.top, 155);
    // Near the rope's end (y 223) the slide takes him off it.
    Act(ropeclimbFRAME_ID, 0, Rect{175, 258, 215, 278});  // middle + 12 after the slide: 212
    HERO.ropeSegment = 270;
    HeroSteps_Climb();
    EXPECT_EQ(HERO.action, ropeclimbFRAME_ID);
    Act(ropeclimbFRAME_ID, 0, Rect{185, 258, 225, 278});  // 222: still rope
    HERO.ropeSegment = 270;
    HeroSteps_Climb();
    EXPECT_EQ(HERO.action, ropeclimbFRAME_ID);
    Act(ropeclimbFRAME_ID, 0, Rect{187, 258, 227, 278});  // 224: off the rope
    HERO.ropeSegment = 270;
    HeroSteps_Climb();
    EXPECT_EQ(HERO.action, fallFRAME_ID);

    // The prince's climb does not test the hero's rope.
    heroFILE.armor[2] = 0;
    Act(ropeclimbFRAME_ID, 0, Rect{150, 258, 190, 278});
    HERO.ropeSegment = 270;
    ALDOUS.action = ropeclimbFRAME_ID;
    ALDOUS.vMoving = 0;
    AnimateHero_RopeClimb(ALDOUS);
    EXPECT_EQ(HERO.action, ropeclimbFRAME_ID);
}

TEST_F(HeroClimbTest, TheWinchsEndTouchesAFloorBelowItOrIsPastTheRoomsBottom)
{
    if (WINCH.parts.Size() == 0) WINCH.parts.ManualInit(1);
    Rect& end = WINCH.parts[0].rect;
    const struct {
        SInt16 bottom;
        UInt8 touches;
    } cases[] = {{280, 1}, {279, 0}, {304, 1}, {440, 0}, {449, 1}};
    // Floor from y 320: the probes reach 16 to 40 below the end's bottom.
    for (SInt16 c = 0; c < 20; ++c)
        for (SInt16 r = 11; r < 14; ++r) room.Put(3, c, r, kClimbEmptyMask);
    for (const auto& c : cases) {
        end = Rect{SInt16(c.bottom - 20), 100, c.bottom, 120};
        EXPECT_EQ(RopeWinchTouchFloor(), c.touches) << c.bottom;
    }
}

}  // namespace
