// Where the hero starts in a room he enters, and the restart copy heroSTART.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/ProgramUtils.h"
#include "engine/rooms/PieceSets.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroShared.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomMechanics.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "platform/Reporter.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/RoomFixture.h"

namespace {

constexpr SInt16 kFrom = 7;  // the room the hero comes from

// A 20 x 14 cell room (640 x 448) with a floor along row 10 and a ledge
// under cells (0..2, 5). Mask 20 is floor, 21 an exit opening, 22 stairs.
class Arrival : public ::testing::Test {
protected:
    void SetUp() override
    {
        SizeEveryFrame(24, 48);
        room.FillMask(20, 200);
        room.FillMask(21, 9);
        room.FillMask(22, 1);
        for (SInt16 c = 0; c < 20; ++c) room.Put(2, c, 10, 20);
        for (SInt16 c = 0; c < 3; ++c) room.Put(2, c, 6, 20);
        savedInfo = heroFILE.info;
        ClearTables();
        HERO.Reset();
        heroSTART.Reset();
        HERO.rect = Rect{100, 300, 148, 324};
        HERO.action = standFRAME_ID;
        HERO.on = 1;
    }
    void TearDown() override
    {
        ClearTables();
        heroFILE.info = savedInfo;
        HERO.Reset();
        heroSTART.Reset();
        Act(kActDoorTransit) = 0;
        HERO.conditionFlags[kCondFlyingMachine] = 0;
    }
    static void ClearTables()
    {
        for (UInt32 i = 0; i < 4; ++i) levelEXTRA.sideExit[i] = levelEXTRA.sideExit2[i] = 0;
        for (UInt32 i = 0; i < 8; ++i) levelEXTRA.doorExit[i] = 0;
        levelEXTRA.rightLock = 0;
        levelEXTRA.lockCount = 0;
    }
    static void Stamp(SInt16 column, SInt16 row, UInt16 stamp)
    {
        mainLEVEL.SetPiece(8, SInt32(row) * mainLEVEL.sizeX + column, stamp);
    }
    static SInt32 Cell(SInt16 column, SInt16 row) { return SInt32(row) * 20 + column; }
    // The hero left room kFrom by `code` from cell (column, row).
    static void CameBy(UInt16 code, SInt16 column, SInt16 row)
    {
        heroFILE.info.exitFromLevel = kFrom;
        heroFILE.info.exitToLevel = 3;
        heroFILE.info.exitCode = code;
        HERO.cell = Cell(column, row);
    }

public:
    // A door opening of two cells, (column, 8) and (column, 9).
    void Opening(SInt16 column)
    {
        room.Put(2, column, 8, 21);
        room.Put(2, column, 9, 21);
    }

protected:
    RoomFixture room{20, 14};
    HeroInfo savedInfo{};
};

// Each arrival puts heroSTART where the room's stamps say: the exit partner
// on the row (or column) he left by, else the first one naming the room he
// came from; the door whose lock is the right one; a slide piece after a
// fall; the flying machine's foot start; a ladder.
TEST_F(Arrival, TheStartMatchesTheWayHeCameIn)
{
    const struct Case {
        const char* what;
        std::function<void(Arrival&)> setUp;
        UInt8 found;
        SInt16 action;
        Rect start;
    } cases[] = {
        {"right exit: the left entry on his row",
         [](Arrival&) {
             Stamp(0, 5, 2048);
             Stamp(0, 9, 2048);
             levelEXTRA.sideExit[0] = kFrom;
             CameBy(2049, 19, 9);
         },
         1, standFRAME_ID, Rect{288, 10, 320, 42}},
        {"no entry on his row: the first naming the room",
         [](Arrival&) {
             Stamp(0, 5, 2048);
             Stamp(0, 9, 2048);
             levelEXTRA.sideExit[0] = kFrom;
             CameBy(2049, 19, 7);
         },
         1, standFRAME_ID, Rect{160, 10, 192, 42}},
        {"a second exit answers from the second table",
         [](Arrival&) {
             Stamp(0, 5, 2052);
             Stamp(0, 9, 2048);
             levelEXTRA.sideExit[0] = kFrom;
             levelEXTRA.sideExit2[0] = kFrom;
             CameBy(2053, 19, 5);
         },
         1, standFRAME_ID, Rect{160, 10, 192, 42}},
        {"a top exit: the bottom entry in his column, right of the middle faces left",
         [](Arrival&) {
             Stamp(4, 13, 2051);
             Stamp(12, 13, 2051);
             levelEXTRA.sideExit[3] = kFrom;
             CameBy(2050, 12, 0);
         },
         1, standFRAME_ID, Rect{416, 374, 448, 406}},
        {"a bottom exit: the top entry in his column, left of the middle faces right",
         [](Arrival&) {
             Stamp(4, 0, 2050);
             Stamp(12, 0, 2050);
             levelEXTRA.sideExit[2] = kFrom;
             CameBy(2051, 4, 13);
         },
         1, standFRAME_ID, Rect{288, 138, 320, 170}},
        {"a second bottom exit: the second top entry in his column, from the second table",
         [](Arrival&) {
             Stamp(3, 0, 2054);
             Stamp(15, 0, 2054);
             Stamp(15, 1, 2050);
             levelEXTRA.sideExit[2] = kFrom;
             levelEXTRA.sideExit2[2] = kFrom;
             CameBy(2055, 15, 13);
         },
         1, standFRAME_ID, Rect{288, 470, 320, 502}},
        {"a bottom entry over a ladder: climbing, on the rungs",
         [](Arrival&) {
             Stamp(12, 13, 2051);
             mainLEVEL.SetPiece(4, Cell(13, 13), 3195);
             levelEXTRA.sideExit[3] = kFrom;
             CameBy(2050, 12, 0);
         },
         1, climbFRAME_ID, Rect{408, 420, 456, 444}},
        {"a fall: the first slide piece",
         [](Arrival&) {
             mainLEVEL.SetPiece(7, Cell(12, 3), 6345);
             mainLEVEL.SetPiece(7, Cell(15, 3), 6344);
             HERO.action = fallFRAME_ID;
         },
         1, standFRAME_ID, Rect{288, 374, 320, 406}},
        {"the flying machine's foot start", [](Arrival&) { Stamp(3, 9, 3603); }, 1, standFRAME_ID,
         Rect{288, 96, 320, 128}},
        {"a door: the one whose entry names the room",
         [](Arrival& a) {
             a.Opening(5);
             Stamp(5, 9, 1792);
             levelEXTRA.doorExit[0] = kFrom;
             CameBy(1792, 0, 0);
             Act(kActDoorTransit) = 1;
         },
         1, standFRAME_ID, Rect{272, 164, 320, 188}},
        {"a locked door that is not the right lock is passed over",
         [](Arrival& a) {
             a.Opening(5);
             a.Opening(14);
             Stamp(5, 9, 1792);
             Stamp(5, 8, 2059);  // lock 1 over the first door
             Stamp(14, 9, 1793);
             levelEXTRA.doorExit[0] = levelEXTRA.doorExit[1] = kFrom;
             levelEXTRA.rightLock = 0;
             levelEXTRA.lockCount = 3;
             CameBy(1793, 0, 0);
             Act(kActDoorTransit) = 1;
         },
         1, standFRAME_ID, Rect{272, 452, 320, 476}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.setUp(*this);
        const UInt8 found = Act(kActDoorTransit) && HeroFindDoor() ? 1 : HeroFindStart();
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(heroSTART.rect, c.start);
        EXPECT_EQ(heroSTART.action, c.action);
        EXPECT_EQ(heroSTART.on, 1);
        EXPECT_EQ(Act(kActDoorTransit), 0);
        TearDown();
        for (SInt32 cell = 0; cell < mainLEVEL.NumPieces(); ++cell)
            for (char layer : {4, 7, 8}) mainLEVEL.SetPiece(layer, cell, 0);
        for (SInt16 c2 = 0; c2 < 20; ++c2)
            for (SInt16 r = 8; r < 10; ++r) mainLEVEL.SetPiece(2, Cell(c2, r), 0);
    }
}

// The door behind the right lock is taken, and the right lock is drawn
// anew; a door leaves the pending exit done.
TEST_F(Arrival, TheRightLockIsTakenAndRedrawn)
{
    Opening(5);
    Stamp(5, 9, 1792);
    Stamp(5, 8, 2059);
    levelEXTRA.doorExit[0] = kFrom;
    levelEXTRA.rightLock = 1;
    levelEXTRA.lockCount = 3;
    const UInt32 kept = mainSEED;
    // The new lock is the next draw taken over the room's locks, for any seed.
    for (UInt32 seed : {1u, 2u, 5u, 77u, 1000u, 123457u}) {
        SCOPED_TRACE(seed);
        CameBy(1792, 0, 0);
        levelEXTRA.rightLock = 1;
        mainSEED = seed;
        ASSERT_EQ(HeroFindDoor(), 1);
        UInt32 next = seed;
        EXPECT_EQ(int(levelEXTRA.rightLock), SubRandom_Seed(&next) % 3);
        EXPECT_EQ(mainSEED, next) << "one draw";
        EXPECT_EQ(heroSTART.rect, (Rect{272, 164, 320, 188}));
        EXPECT_EQ(heroFILE.info.exitCode, 0);
        EXPECT_EQ(heroFILE.info.exitToLevel, 0);
    }
    mainSEED = kept;
}

// A room with nothing that matches keeps the hero where the exit put him,
// and the restart copy is that hero, visible.
TEST_F(Arrival, WithoutAStartTheHeroStaysVisibleWhereTheExitPutHim)
{
    Stamp(0, 9, 2048);
    levelEXTRA.sideExit[0] = 12;  // leads elsewhere
    CameBy(2049, 19, 9);
    const Rect where = HERO.rect;
    mac::ReporterReset();
    EXPECT_EQ(HeroFindStart(), 0);
    EXPECT_EQ(mac::ReporterCount(), 0);
    EXPECT_EQ(HERO.rect, where);
    EXPECT_EQ(heroSTART.rect, where);
    EXPECT_EQ(heroSTART.on, 1);
    ResetHero();
    EXPECT_EQ(HERO.rect, where);
    EXPECT_EQ(HERO.on, 1);
}

// A room with no start for a hero nothing brought in (no exit, no door),
// as a custom room may be: he is told once and stands on the floor under the
// room's centre, visible, and restarts there.
TEST_F(Arrival, WithNoStartAndNoExitTheHeroStandsOnTheFloorUnderTheCentre)
{
    mac::ReporterReset();
    mac::ReporterSetEcho(false);
    heroFILE.info.exitToLevel = 0;
    heroFILE.info.exitCode = 0;
    HERO.rect = Rect{0, 0, 0, 0};
    EXPECT_EQ(HeroFindStart(), 0);
    EXPECT_EQ(mac::ReporterCount(), 1);
    EXPECT_EQ(heroSTART.on, 1);
    EXPECT_EQ(heroSTART.action, standFRAME_ID);
    EXPECT_EQ(heroSTART.rect, (Rect{288, 304, 320, 336}));  // the floor of row 10 is at 320
    EXPECT_EQ(heroSTART.facing, 1);
    ResetHero();
    EXPECT_EQ(HERO.on, 1);
    EXPECT_EQ(HERO.rect.bottom, 320);
    EXPECT_EQ(CentreX(HERO.rect), 320);
    mac::ReporterReset();
    mac::ReporterSetEcho(true);
}

// Arriving on stairs: the step down the stairs facing their way, the facing
// kept, no step forward.
TEST_F(Arrival, AnEntryOnStairsStartsOnTheStairs)
{
    for (SInt16 c = 0; c < 4; ++c) room.Put(2, c, 9, 22);
    Stamp(0, 9, 2048);
    levelEXTRA.sideExit[0] = kFrom;
    CameBy(2049, 19, 9);
    EXPECT_EQ(HeroFindStart(), 1);
    EXPECT_EQ(heroSTART.action, downstairFRAME_ID);
    EXPECT_EQ(heroSTART.frameIndex, 3);
    EXPECT_EQ(heroSTART.facing, -1);  // a stair without the rising property
    EXPECT_EQ(HERO.arrivalCode, 2048);
    EXPECT_EQ(HERO.cell, Cell(0, 9));
}

// After his placement a hero who left falling, rolling off (211) or stoned
// (whatever his step: the entry has taken the stone off him by now) slides
// in from the first slide piece; one who walked out stays where he was put.
TEST_F(Arrival, FallenRollingAndStonedHeroesSlideIn)
{
    const struct {
        const char* what;
        SInt16 action;
        UInt8 stoned;
        bool slides;
    } cases[] = {
        {"rolling off", rolloffFRAME_ID, 0, true},
        {"falling", fallFRAME_ID, 0, true},
        {"stoned, standing", standFRAME_ID, 1, true},
        {"walking out", standFRAME_ID, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        mainLEVEL.SetPiece(7, Cell(12, 3), 6345);
        mainLEVEL.SetPiece(7, Cell(15, 3), 6344);
        HERO.action = c.action;
        const Rect where = HERO.rect;
        HeroArrival(c.stoned);
        EXPECT_EQ(HERO.action == slideFRAME_ID, c.slides);
        EXPECT_EQ(heroSTART.action == slideFRAME_ID, c.slides);
        if (c.slides) {
            EXPECT_EQ(HERO.facing, -1);  // the first piece, 6345 at column 12
            EXPECT_EQ(CentreX(HERO.rect), 12 * 32 + 16 + 36);
        } else {
            EXPECT_EQ(HERO.rect, where);
        }
        TearDown();
        for (SInt32 cell = 0; cell < mainLEVEL.NumPieces(); ++cell) mainLEVEL.SetPiece(7, cell, 0);
    }
}

// The stair's way comes from the whole property its piece set gives the
// layer-4 piece at the start's centre; the room's own table keeps only the
// low byte, which no rising property above 255 survives.
TEST_F(Arrival, TheStairsRiseByTheirPiecesWholeProperty)
{
    constexpr UInt16 kStairBase = 0x2000;  // a set of four pieces in row 32
    auto* stairs = new PieceSet;
    stairs->pieceW = stairs->pieceH = 32;
    stairs->basePiece = kStairBase;
    stairs->piecesH = 4;
    stairs->piecesV = 1;
    stairs->SetPieceRects();
    stairs->propTable.ManualInit(4);
    const SInt16 props[4] = {249, 270, 292, 14};
    for (UInt32 i = 0; i < 4; ++i) stairs->propTable[i] = props[i];
    const SInt16 savedSets = mainLEVEL.numPsets;
    mainLEVEL.psetName.ManualInit(1);
    mainLEVEL.numPsets = 1;
    mainLEVEL.pset[0] = stairs;
    mainLEVEL.RebuildPieceSetTable();
    mainLEVEL.SyncPropTable(0);

    for (SInt16 c = 0; c < 4; ++c) room.Put(2, c, 9, 22);
    Stamp(0, 9, 2048);
    levelEXTRA.sideExit[0] = kFrom;
    for (UInt16 i = 0; i < 4; ++i) {
        SCOPED_TRACE(props[i]);
        mainLEVEL.SetPiece(4, Cell(0, 9), UInt16(kStairBase + i));
        HERO.Reset();
        HERO.rect = Rect{100, 300, 148, 324};
        HERO.action = standFRAME_ID;
        HERO.on = 1;
        heroSTART.Reset();
        CameBy(2049, 19, 9);
        EXPECT_EQ(HeroFindStart(), 1);
        EXPECT_EQ(heroSTART.action, downstairFRAME_ID);
        EXPECT_EQ(heroSTART.facing, props[i] == 14 ? -1 : 1);
    }
    mainLEVEL.SetPiece(4, Cell(0, 9), 0);
    mainLEVEL.pset[0] = nullptr;
    mainLEVEL.RebuildPieceSetTable();
    mainLEVEL.numPsets = savedSets;
    stairs->Release();
}

TEST(SwapSideExits, EachSideCodeSwapsWithItsPartner)
{
    const struct {
        UInt16 code, partner;
        SInt8 side;
    } cases[] = {{2048, 2049, 1}, {2049, 2048, 0}, {2050, 2051, 3},  {2051, 2050, 2},  {2052, 2053, 5}, {2053, 2052, 4},
                 {2054, 2055, 7}, {2055, 2054, 6}, {2047, 2047, -9}, {2056, 2056, -9}, {1792, 1792, -9}};
    for (const auto& c : cases) {
        UInt16 code = c.code;
        SInt8 side = -9;
        SwapSideExitValues(&code, &side);
        EXPECT_EQ(code, c.partner);
        EXPECT_EQ(side, c.side);
    }
}

}  // namespace
