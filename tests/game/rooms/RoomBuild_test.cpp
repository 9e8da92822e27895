// The room build: walls, ladders and stairs fitted to the floor, the exit
// zones and stoppers, the lock choice and its draw, the edge stamps, and
// cells past 32,767 in a large room.
#include "game/rooms/RoomBuild.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/PLISTs.h"
#include "engine/core/ProgramUtils.h"
#include "engine/core/TextUtils.h"
#include "engine/rooms/Levels.h"
#include "game/rooms/ExitZones.h"
#include "game/rooms/ObjectPlacement.h"
#include "game/rooms/PieceTags.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomMechanics.h"
#include "game/rooms/RoomStructures.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameRecords.h"
#include "game/shell/HeroFile.h"
#include "game/shell/PieceHash.h"
#include "tests/game/RoomFixture.h"

namespace {

// Mask tiles: 1 solid floor, 2 a floor whose top 16 pixels are open (a wall
// over it is drawn one row lower), 3 a thin floor (the top 8 pixels solid).
constexpr SInt16 kBuildSolid = 1, kLowFloor = 2, kThinFloor = 3;

// A 20 x 10 room whose row 6 is floor in layer 2 (and row 9 below it), the
// skill, the seed, the tags and the profile's walls put back after each
// test.
class RoomBuild : public ::testing::Test {
protected:
    static void SetUpTestSuite() { SetupPieceHash(); }

    void SetUp() override
    {
        savedSkill = heroFILE.skill;
        savedSeed = mainSEED;
        heroFILE.heroData.DeleteChildren();
        CopyString("Build Room"_p, levelNAME);
        mainLEVEL.builtIn = 0;
        levelEXTRA.piecesTag = nullptr;
        levelEXTRA.backStripLoaded = 1;
        Fresh(20, 10);
    }
    void TearDown() override
    {
        ClearStoppers();
        levelEXTRA.piecesTag = nullptr;
        heroFILE.heroData.DeleteChildren();
        heroFILE.skill = savedSkill;
        mainSEED = savedSeed;
        levelNAME[0] = 0;
    }
    void Fresh(SInt16 columns, SInt16 rows)
    {
        room.reset();
        room = std::make_unique<RoomFixture>(columns, rows);
        room->FillMask(kBuildSolid, 255);
        room->PaintMask(kLowFloor, [](int, int y) { return UInt8(y >= 16 ? 255 : 0); });
        room->PaintMask(kThinFloor, [](int, int y) { return UInt8(y < 8 ? 255 : 0); });
        levelEXTRA.bombWall.ManualInit(UInt32(mainLEVEL.NumPieces()));
    }
    void Floor(SInt16 row, SInt16 from, SInt16 to, SInt16 mask = kBuildSolid)
    {
        for (SInt16 c = from; c <= to; ++c) room->Put(2, c, row, mask);
    }
    static SInt32 Cell(SInt16 column, SInt16 row) { return SInt32(row) * mainLEVEL.sizeX + column; }
    static UInt16 L(char layer, SInt16 column, SInt16 row) { return mainLEVEL.GetPiece(layer, Cell(column, row)); }
    // Every non-empty cell of layer 4, by (column, row).
    static std::map<std::pair<int, int>, UInt16> Layer4()
    {
        std::map<std::pair<int, int>, UInt16> out;
        for (SInt32 n = 0; n < mainLEVEL.NumPieces(); ++n)
            if (UInt16 p = mainLEVEL.GetPiece(4, n)) out[{int(n % mainLEVEL.sizeX), int(n / mainLEVEL.sizeX)}] = p;
        return out;
    }
    void Build() { BuildLevelObjects(mainLEVEL, levelEXTRA); }

    std::unique_ptr<RoomFixture> room;
    SInt8 savedSkill{};
    UInt32 savedSeed{};
};

using Pieces = std::map<std::pair<int, int>, UInt16>;

// One stamp at (5, 3) over the floor of row 6 (columns 4 to 6) and row 9,
// built at a skill: the pieces it leaves in layer 4.
TEST_F(RoomBuild, EachStampLaysItsPiecesByTheSkill)
{
    // kLow: the floor of row 6 open at its top; kLowBottom: row 9's.
    enum Setup { kPlain, kBlasted, kRecorded, kLow, kLowBottom };
    const struct {
        const char* what;
        UInt16 stamp;
        SInt8 skill;
        Setup setup;
        Pieces expected;
    } cases[] = {
        {"bomb wall, closed", 274, 0, kPlain, {{{5, 4}, 1152}, {{5, 5}, 1408}}},
        {"bomb wall blasted at its stamp's cell", 274, 3, kBlasted, {{{5, 4}, 1413}, {{5, 5}, 1669}}},
        {"always-open wall", 18, 3, kPlain, {{{5, 4}, 1413}, {{5, 5}, 1669}}},
        {"530 below Intermediate: open", 530, 1, kPlain, {{{5, 4}, 1413}, {{5, 5}, 1669}}},
        {"530 at Intermediate: a bomb wall", 530, 2, kPlain, {{{5, 4}, 1152}, {{5, 5}, 1408}}},
        {"786 at Intermediate: open", 786, 2, kPlain, {{{5, 4}, 1413}, {{5, 5}, 1669}}},
        {"786 at Advanced: a bomb wall", 786, 3, kPlain, {{{5, 4}, 1152}, {{5, 5}, 1408}}},
        {"wide bomb wall", 275, 0, kPlain, {{{5, 4}, 1153}, {{5, 5}, 1409}, {{6, 4}, 1154}, {{6, 5}, 1410}}},
        {"closed wall over a low floor", 274, 0, kLow, {{{5, 4}, 1664}, {{5, 5}, 1920}, {{5, 6}, 2176}}},
        {"open wall over a low floor", 18, 0, kLow, {{{5, 4}, 1415}, {{5, 5}, 1669}, {{5, 6}, 1671}}},
        {"recorded wall not yet blasted", 1042, 0, kPlain, {{{5, 4}, 896}, {{5, 5}, 896}}},
        {"recorded wall once blasted", 1042, 0, kRecorded, {}},
        {"ladder", 2816, 0, kPlain, {{{5, 5}, 2936}, {{5, 6}, 3192}, {{5, 7}, 3448}, {{5, 8}, 3704}}},
        {"up ladder: headless, down from the floor it stands in",
         2818,
         0,
         kPlain,
         {{{5, 6}, 3198}, {{5, 7}, 3454}, {{5, 8}, 3710}}},
        {"wide ladder", 2817, 0, kPlain,
         {{{5, 5}, 2937}, {{6, 5}, 2938}, {{5, 6}, 3193}, {{6, 6}, 3194}, {{5, 7}, 3449}, {{6, 7}, 3450},
          {{5, 8}, 3705}, {{6, 8}, 3706}}},
        {"ladder over a low floor: a half head", 2816, 0, kLow, {{{5, 6}, 2939}, {{5, 7}, 3704}, {{5, 8}, 3192}}},
        {"ladder ending 16 pixels above the floor: a foot",
         2816,
         0,
         kLowBottom,
         {{{5, 5}, 2936}, {{5, 6}, 3192}, {{5, 7}, 3448}, {{5, 8}, 3704}, {{5, 9}, 3195}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh(20, 10);
        Floor(6, 4, 6, c.setup == kLow ? kLowFloor : kBuildSolid);
        Floor(9, 0, 19, c.setup == kLowBottom ? kLowFloor : kBuildSolid);
        heroFILE.skill = c.skill;
        mainLEVEL.SetPiece(8, Cell(5, 3), c.stamp);
        if (c.setup == kBlasted) levelEXTRA.bombWall[UInt32(Cell(5, 3))] = 1;
        if (c.setup == kRecorded) {
            heroFILE.SaveWall(levelNAME, Cell(5, 5));
            mainLEVEL.SetPiece(6, Cell(5, 4), 13461);
            mainLEVEL.SetPiece(6, Cell(5, 5), 13461);
        }
        Build();
        EXPECT_EQ(Layer4(), c.expected);
        if (c.setup == kRecorded) {
            EXPECT_EQ(L(6, 5, 4), 0);
            EXPECT_EQ(L(6, 5, 5), 0);
        }
    }
}

// The skill stamps change layers 3, 6 and 8 from their skill on; lower
// skills keep the designer's pieces.
TEST_F(RoomBuild, SkillStampsChangeTheRoomFromTheirSkillOn)
{
    const struct {
        UInt16 stamp, layer3;
        SInt8 skill;
        UInt16 expect3, expect6, expect8;
    } cases[] = {
        {15481, 77, 0, 0, 2425, 15481},     {15736, 77, 1, 77, 0, 15736},   {15736, 77, 2, 0, 2424, 15736},
        {15997, 77, 2, 77, 0, 15997},       {15997, 77, 3, 0, 2682, 15997}, {16249, 77, 2, 286, 0, 16249},
        {16253, 41, 2, 553, 0, 16253},      {16253, 1069, 2, 555, 0, 16253}, {16254, 77, 3, 77, 0, 16254},
        {16256, 77, 2, 0, 0, 2827},         {16257, 77, 1, 77, 0, 16257},   {16513, 77, 3, 0, 0, 2828},
        {16504, 77, 2, 77, 0, 16504},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stamp * 10 + c.skill);
        Fresh(20, 10);
        heroFILE.skill = c.skill;
        mainLEVEL.SetPiece(3, 44, c.layer3);
        mainLEVEL.SetPiece(8, 44, c.stamp);
        Build();
        EXPECT_EQ(mainLEVEL.GetPiece(3, 44), c.expect3);
        EXPECT_EQ(mainLEVEL.GetPiece(6, 44), c.expect6);
        EXPECT_EQ(mainLEVEL.GetPiece(8, 44), c.expect8);
    }
}

// Marked stone: one draw picks the 2 x 2 decoration under a stone on stone,
// then the stone takes the variant of its diagonal (from the cell index);
// each crow stamp draws once and goes with the skill's share.
TEST_F(RoomBuild, StoneAndCrowsDrawInCellOrder)
{
    mainSEED = 777;
    mainLEVEL.SetPiece(6, Cell(5, 2), 17228);
    mainLEVEL.SetPiece(6, Cell(5, 3), 17229);
    mainLEVEL.SetPiece(6, Cell(3, 7), 17230);
    mainLEVEL.SetPiece(8, Cell(9, 8), 1547);
    mainLEVEL.SetPiece(8, Cell(9, 1), 1547);
    heroFILE.skill = 1;
    UInt32 seed = mainSEED;
    const UInt16 r = UInt16((SubRandom_Seed(&seed) & 7) * 2);
    const UInt32 crowLow = UInt32(SubRandom_Seed(&seed)) % 100, crowHigh = UInt32(SubRandom_Seed(&seed)) % 100;
    Build();
    EXPECT_EQ(mainSEED, seed);
    EXPECT_EQ(L(7, 4, 2), 17468 + r);
    EXPECT_EQ(L(7, 5, 2), 17469 + r);
    EXPECT_EQ(L(7, 4, 3), 17724 + r);
    EXPECT_EQ(L(7, 5, 3), 17725 + r);
    // Cell 45 (row 2): b = (2 - 5 + 19) % 20; cell 65 (row 3): b = (3 - 5 + 19) % 20;
    // cell 143 (row 7): a = (7 + 3) % 20.
    EXPECT_EQ(L(6, 5, 2), 16719 - 16);
    EXPECT_EQ(L(6, 5, 3), 15695 - 17);
    EXPECT_EQ(L(6, 3, 7), 15420 + 10);
    EXPECT_EQ(L(8, 9, 8), crowLow < 50 ? 0 : 1547);
    EXPECT_EQ(L(8, 9, 1), crowHigh < 50 ? 0 : 1547);
}

// A wall over a gap with no floor down to the last row builds nothing.
TEST_F(RoomBuild, AWallOverABottomlessGapIsNotBuilt)
{
    mainLEVEL.SetPiece(8, Cell(5, 3), 274);
    mainLEVEL.SetPiece(8, Cell(7, 9), 1043);
    Build();
    EXPECT_TRUE(Layer4().empty());
}

// Stair pieces merge with the piece already in the cell through the merge
// table in either order, the variant kind shifted by eight columns; a cell
// under stamp 3343 keeps its piece.
TEST_F(RoomBuild, StairPiecesMergeWithWhatTheCellHolds)
{
    const struct {
        UInt16 old, piece;
        SInt8 kind;
        UInt16 guard, expected;
    } cases[] = {
        {124, 635, 0, 0, 126}, {635, 124, 0, 0, 126}, {132, 635, 1, 0, 134},
        {0, 124, 0, 0, 124},   {77, 124, 0, 0, 124},  {124, 635, 0, 3343, 124},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.old * 100000 + c.piece);
        mainLEVEL.SetPiece(4, 3, c.old);
        mainLEVEL.SetPiece(8, 3, c.guard);
        SetPiece_Stairs(mainLEVEL, 3, c.piece, c.kind, 1, 0);
        EXPECT_EQ(mainLEVEL.GetPiece(4, 3), c.expected);
    }
}

// A staircase down to the right from a thin ledge: two rows for three
// columns, then on the lower floor the end piece.
TEST_F(RoomBuild, AStaircaseDescendsFromItsLedge)
{
    Floor(4, 0, 2, kThinFloor);
    Floor(7, 0, 19, kThinFloor);
    mainLEVEL.SetPiece(8, Cell(2, 4), 3073);
    Build();
    const Pieces expected{{{2, 4}, 124}, {{3, 4}, 125}, {{2, 5}, 380}, {{3, 5}, 381}, {{4, 5}, 382},
                          {{5, 5}, 383}, {{4, 6}, 638}, {{5, 6}, 124}, {{6, 6}, 125}};
    EXPECT_EQ(Layer4(), expected);
}

// Stairs whose columns run past the room's last column leave the next row
// alone.
TEST_F(RoomBuild, StairsAtTheRoomsEdgeStayInTheirColumns)
{
    for (SInt8 d : {SInt8(1), SInt8(-1)}) {
        SCOPED_TRACE(int(d));
        Fresh(20, 10);
        Floor(4, 0, 19, kThinFloor);
        const SInt16 column = d > 0 ? 18 : 1;
        // Column 19 (or 0) is open, so the ledge ends under the stamp.
        room->Put(2, SInt16(column + d), 4, -1);
        BuildStairs(mainLEVEL, levelEXTRA, Cell(column, 4), d, 0, 0);
        for (const auto& [at, piece] : Layer4()) {
            SCOPED_TRACE(at.first * 100 + at.second);
            EXPECT_TRUE(d > 0 ? at.first >= column : at.first <= column) << piece;
        }
        EXPECT_FALSE(Layer4().empty());
    }
}

// Exit stamps: side exits fitted to the floor and widened outward, stacked
// stamps one zone, a barrier keeping its cell, flying-machine exits as
// they are; a room without exit stamps has every zone empty.
TEST_F(RoomBuild, ExitStampsMakeTheirZones)
{
    Floor(6, 0, 19);
    mainLEVEL.SetPiece(8, Cell(0, 5), 2048);
    mainLEVEL.SetPiece(8, Cell(0, 4), 2048);
    mainLEVEL.SetPiece(8, Cell(19, 3), 2049);
    mainLEVEL.SetPiece(8, Cell(1, 3), 2052);
    mainLEVEL.SetPiece(4, Cell(1, 3), 541);
    mainLEVEL.SetPiece(8, Cell(18, 2), 2057);
    Build();
    EXPECT_EQ(leftEXIT.rect, (Rect{128, -16, 192, 32}));
    EXPECT_EQ(rightEXIT.rect, (Rect{160, 608, 192, 656}));
    EXPECT_EQ(left2EXIT.rect, (Rect{96, 16, 128, 64}));
    EXPECT_EQ(chopRightEXIT.rect, (Rect{64, 576, 96, 608}));
    EXPECT_EQ(right2EXIT.rect, (Rect{-1000, -1000, -1000, -984}));
    EXPECT_EQ(chopLeftEXIT.rect, (Rect{-1000, -1000, -1000, -1000}));

    Fresh(20, 10);
    leftEXIT.rect = Rect{1, 2, 3, 4};
    Build();
    EXPECT_EQ(leftEXIT.rect, (Rect{-1000, -1016, -1000, -1000}));
}

// Stopper stamps at x = 320: the two rects by the stamp's shifts, trimmed;
// a stopper whose "Enabled" tag is off adds nothing; a build starts from an
// empty list.
TEST_F(RoomBuild, StopperStampsSplitTheirCell)
{
    const struct {
        UInt16 stamp;
        SInt16 leftFrom, rightFrom;  // -1: no rect
    } cases[] = {
        {2313, 320, 336}, {2312, 336, 320}, {2568, 336, -1}, {2569, -1, 320},
        {2824, 332, 348}, {3081, 312, 328}, {3337, 316, 332},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stamp);
        Fresh(20, 10);
        mainLEVEL.SetPiece(8, Cell(10, 2), c.stamp);
        Build();
        ASSERT_EQ(stopLIST.Count(), 1);
        const Stopper& s = *stopLIST.FirstItem();
        const auto zone = [](SInt16 from) {
            return from < 0 ? Rect{0, 0, 0, 0} : Rect{64, from, 96, SInt16(from + 16)};
        };
        EXPECT_EQ(s.leftStop, zone(c.leftFrom));
        EXPECT_EQ(s.rightStop, zone(c.rightFrom));
    }

    PlistTag root;
    levelEXTRA.piecesTag = root.NewDictionary("Pieces");
    levelEXTRA.piecesTag->NewDictionary("42")->NewDictionary("Stopper")->NewDictionary("Beginner")->NewBoolean(
        "Enabled", 0);
    heroFILE.skill = 0;
    mainLEVEL.SetPiece(8, 42, 2313);
    Build();
    EXPECT_EQ(stopLIST.Count(), 1);
    levelEXTRA.piecesTag = nullptr;
}

// The lock stamps give the count of lock kinds (the highest stamp's) and
// one draw picks the lock, one of 0 .. count - 1, each of them for some
// seed; a room without them draws nothing.
TEST_F(RoomBuild, LockStampsCountTheLocksAndDrawOnce)
{
    mainSEED = 12345;
    levelEXTRA.lockCount = 9;
    levelEXTRA.rightLock = 5;
    Build();
    EXPECT_EQ(mainSEED, 12345u);
    EXPECT_EQ(levelEXTRA.lockCount, 0);
    EXPECT_EQ(levelEXTRA.rightLock, 0);

    mainLEVEL.SetPiece(8, Cell(3, 2), 2058);
    mainLEVEL.SetPiece(8, Cell(9, 7), 2060);
    UInt32 seed = mainSEED;
    const UInt32 draw = UInt32(SubRandom_Seed(&seed));
    Build();
    EXPECT_EQ(mainSEED, seed);
    EXPECT_EQ(levelEXTRA.lockCount, 3);
    EXPECT_EQ(levelEXTRA.rightLock, SInt8(draw % 3));

    for (UInt16 highest = 2058; highest <= 2062; ++highest) {
        const int count = highest - 2057;
        SCOPED_TRACE(testing::Message() << count << " locks");
        Fresh(20, 10);
        mainLEVEL.SetPiece(8, Cell(2, 2), 2058);
        mainLEVEL.SetPiece(8, Cell(12, 5), highest);
        std::vector<int> chosen(size_t(count), 0);
        for (UInt32 s = 1; s <= 40; ++s) {
            mainSEED = s * 7919u;
            UInt32 next = mainSEED;
            const UInt32 d = UInt32(SubRandom_Seed(&next));
            Build();
            ASSERT_EQ(levelEXTRA.lockCount, count);
            ASSERT_GE(levelEXTRA.rightLock, 0);
            ASSERT_LT(levelEXTRA.rightLock, count) << "seed " << s * 7919u;
            EXPECT_EQ(levelEXTRA.rightLock, SInt8(d % UInt32(count)));
            ++chosen[size_t(levelEXTRA.rightLock)];
        }
        for (int lock = 0; lock < count; ++lock) EXPECT_GT(chosen[size_t(lock)], 0) << "lock " << lock;
    }
}

// An edge stamp fills the empty cells below it down to the cell above the
// floor; one directly above the floor fills nothing; one over a floorless
// column stops at the last row.
TEST_F(RoomBuild, EdgeStampsRunDownToTheFloor)
{
    Floor(6, 0, 9);
    mainLEVEL.SetPiece(8, Cell(2, 1), 1548);
    mainLEVEL.SetPiece(8, Cell(4, 5), 1549);
    mainLEVEL.SetPiece(8, Cell(15, 2), 1548);
    Build();
    for (SInt16 r = 1; r <= 5; ++r) EXPECT_EQ(L(8, 2, r), 1548) << r;
    EXPECT_EQ(L(8, 2, 6), 0);
    EXPECT_EQ(L(8, 4, 4), 0);
    EXPECT_EQ(L(8, 4, 6), 0);
    for (SInt16 r = 2; r <= 9; ++r) EXPECT_EQ(L(8, 15, r), 1548) << r;
}

// In a 200 x 200 room the cells past 32,767 build where their stamps are:
// a wall, an edge stamp and a piece applied two rows down.
TEST_F(RoomBuild, StampsPastCell32767BuildInTheirOwnCells)
{
    Fresh(200, 200);
    Floor(178, 0, 199);
    mainLEVEL.SetPiece(8, Cell(5, 175), 274);
    mainLEVEL.SetPiece(8, Cell(7, 170), 1548);
    Build();
    EXPECT_EQ(L(4, 5, 176), 1152);
    EXPECT_EQ(L(4, 5, 177), 1408);
    for (SInt16 r = 170; r <= 177; ++r) EXPECT_EQ(L(8, 7, r), 1548) << r;
    EXPECT_EQ(L(8, 7, 178), 0);
    EXPECT_EQ(L(8, 7, 169), 0);

    mainLEVEL.SetPiece(4, Cell(9, 190), 276);
    ApplyPiece_(mainLEVEL, 4, Cell(9, 188), 2, 2955);
    EXPECT_EQ(L(4, 9, 190), 2440);
}

}  // namespace
