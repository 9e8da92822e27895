// The jump puzzle: one seed lays one path at every skill, every step of it a
// jump the hero can make; the failures alert and lay what the walk reached.
#include "game/rooms/JumpPuzzle.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/ProgramUtils.h"
#include "engine/rooms/Levels.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "platform/Reporter.h"
#include "tests/game/RoomFixture.h"
#include "tests/platform/FileTestSupport.h"

namespace {

using filetest::Text;

constexpr SInt16 kFloorMask = 3;

// A room of `columns` x `rows` with mask tile 3 solid; the test lays the
// field. Cells are given as (column, row).
class JumpPuzzle : public ::testing::Test {
protected:
    void SetUp() override
    {
        mac::ReporterReset();
        mac::ReporterSetEcho(false);
        savedSeed = mainSEED;
        savedSkill = heroFILE.skill;
    }
    void TearDown() override
    {
        mainSEED = savedSeed;
        heroFILE.skill = savedSkill;
        mac::ReporterSetEcho(true);
    }
    void MakeRoom(SInt16 columns, SInt16 rows)
    {
        room.reset();
        room = std::make_unique<RoomFixture>(columns, rows);
        room->FillMask(kFloorMask, 255);
    }
    static SInt32 Cell(SInt16 column, SInt16 row) { return SInt32(row) * mainLEVEL.sizeX + column; }
    static void Set(SInt8 layer, SInt16 column, SInt16 row, UInt16 piece)
    {
        mainLEVEL.SetPiece(char(layer), Cell(column, row), piece);
    }
    static UInt16 Get(SInt8 layer, SInt16 column, SInt16 row)
    {
        return mainLEVEL.GetPiece(char(layer), Cell(column, row));
    }
    // Layer `layer` as text, one line a row: '.' empty, 'o' a block, '[' and
    // ']' a platform, 'E' an END piece, '?' anything else.
    static std::string Picture(SInt8 layer)
    {
        std::string out;
        for (SInt16 row = 0; row < mainLEVEL.sizeY; ++row) {
            for (SInt16 column = 0; column < mainLEVEL.sizeX; ++column) {
                const UInt16 p = Get(layer, column, row);
                out += p == 0                      ? '.'
                       : p == kPuzzleBlock         ? 'o'
                       : p == kPuzzlePlatformLeft  ? '['
                       : p == kPuzzlePlatformRight ? ']'
                       : p == kPuzzleEnd           ? 'E'
                                                   : '?';
            }
            out += '\n';
        }
        return out;
    }

    std::unique_ptr<RoomFixture> room;
    UInt32 savedSeed = 0;
    SInt8 savedSkill = 0;
};

// A field of blocks on the even columns 2-16 of rows 1-11 over a floor on
// row 12; START at (2, 1) on a block, END at (16, 11).
void LayField()
{
    for (SInt16 row = 1; row <= 11; ++row)
        for (SInt16 column = 2; column <= 16; column += 2) mainLEVEL.SetPiece(3, row * 20 + column, kPuzzleBlock);
    for (SInt16 column = 0; column < 20; ++column) mainLEVEL.SetPiece(2, 12 * 20 + column, kFloorMask + 1);
    mainLEVEL.maskTable[kFloorMask + 1] = kFloorMask;
    mainLEVEL.SetPiece(8, 1 * 20 + 2, kPuzzleStart);
    mainLEVEL.SetPiece(8, 11 * 20 + 16, kPuzzleEnd);
}

// The left halves laid, as (column, row).
std::set<std::pair<int, int>> Platforms()
{
    std::set<std::pair<int, int>> out;
    for (SInt32 c = 0; c < mainLEVEL.NumPieces(); ++c)
        if (mainLEVEL.GetPiece(3, c) == kPuzzlePlatformLeft) out.emplace(c % mainLEVEL.sizeX, c / mainLEVEL.sizeX);
    return out;
}

// At every skill the same seed lays the same platforms with the same draws,
// and other seeds lay other paths. Every platform is one jump (two cells and
// a row, or four cells level) from another, whole and on a block of the
// field; the walk reaches the row above the floor without a report.
TEST_F(JumpPuzzle, OneSeedLaysOnePathOfJumpsDownToTheFloor)
{
    for (SInt8 skill = 0; skill < kNumSkills; ++skill) {
        std::set<std::string> layouts;
        for (UInt32 seed : {1u, 2u, 3u, 77u, 12345u}) {
            SCOPED_TRACE(testing::Message() << "skill " << int(skill) << " seed " << seed);
            std::string first;
            UInt32 after = 0;
            for (int pass = 0; pass < 2; ++pass) {
                MakeRoom(20, 14);
                LayField();
                heroFILE.skill = skill;
                mainSEED = seed;
                mac::ReporterReset();
                BuildJumpPuzzle(mainLEVEL, Cell(2, 1));
                EXPECT_EQ(mac::ReporterCount(), 0);
                EXPECT_EQ(jumpPuzzleSeed, seed);
                const std::string laid = Picture(3) + Picture(4);
                if (pass == 0) {
                    first = laid;
                    after = mainSEED;
                } else {
                    EXPECT_EQ(laid, first);
                    EXPECT_EQ(mainSEED, after);
                }
            }
            layouts.insert(first);

            const auto platforms = Platforms();
            bool reachesFloorRow = false;
            for (const auto& [column, row] : platforms) {
                EXPECT_EQ(Get(3, SInt16(column + 1), SInt16(row)), kPuzzlePlatformRight) << column << "," << row;
                EXPECT_TRUE(column % 2 == 0 && column >= 2 && column <= 16 && row >= 1 && row <= 11)
                    << column << "," << row;
                reachesFloorRow |= row == 11;
                bool linked = false;
                for (const auto& [dx, dy] : {std::pair{2, 1}, {2, -1}, {-2, 1}, {-2, -1}, {4, 0}, {-4, 0}})
                    linked |= platforms.count({column + dx, row + dy}) != 0;
                EXPECT_TRUE(linked) << column << "," << row;
            }
            EXPECT_TRUE(reachesFloorRow);
            EXPECT_TRUE(platforms.count({2, 1})) << "START on a block gets a platform";
        }
        EXPECT_GE(layouts.size(), 3u) << int(skill);
    }
}

// A staircase from START (1, 1) down to the floor on row 7, and at (3, 2) a
// block four cells ahead, (7, 2), which a long jump takes. The long-jump draw
// comes only there (level, with a block ahead); the coin only where up and
// down are both open, which the short path meets once at (5, 3). The chance
// is the skill's, 10 more with END three rows below START.
TEST_F(JumpPuzzle, LongJumpsDrawTheSkillsChanceWhereALevelBlockLiesAhead)
{
    using Cells = std::set<std::pair<int, int>>;
    const Cells shortPath{{3, 2}, {5, 3}, {7, 4}, {9, 5}, {11, 6}};
    const Cells longPath{{3, 2}, {7, 2}, {5, 3}, {7, 4}, {9, 5}, {11, 6}};
    const struct {
        SInt8 skill;
        SInt16 endRow;  // rows below START: endRow - 1
        UInt32 seed;
        UInt32 firstDraw;  // the long-jump draw mod 100
        bool jumps;
    } cases[] = {
        {0, 6, 9, 8, false},  {0, 4, 9, 8, true},    // Novice: 0, 10 near END
        {2, 6, 5, 44, true},  {2, 6, 2, 71, false},  // Intermediate: 50
        {3, 6, 1, 80, false}, {3, 4, 1, 80, true},   // Advanced: 75, 85 near END
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "skill " << int(c.skill) << " END row " << c.endRow << " seed " << c.seed);
        UInt32 probe = c.seed;
        ASSERT_EQ(UInt32(SubRandom_Seed(&probe)) % 100, c.firstDraw);

        MakeRoom(16, 8);
        for (const auto& [column, row] : shortPath) Set(3, SInt16(column), SInt16(row), kPuzzleBlock);
        Set(3, 7, 2, kPuzzleBlock);
        Set(3, 7, 3, kPuzzleBlock);  // a block below the landing keeps the jump allowed
        for (SInt16 column = 0; column < 16; ++column) room->Put(2, column, 7, kFloorMask);
        Set(8, 1, 1, kPuzzleStart);
        Set(8, 13, c.endRow, kPuzzleEnd);
        heroFILE.skill = c.skill;
        mainSEED = c.seed;

        BuildJumpPuzzle(mainLEVEL, Cell(1, 1));
        EXPECT_EQ(Platforms(), c.jumps ? longPath : shortPath);
        UInt32 expected = c.seed;
        for (int draw = 0; draw < (c.jumps ? 1 : 2); ++draw) SubRandom_Seed(&expected);
        EXPECT_EQ(mainSEED, expected);
        EXPECT_EQ(mac::ReporterCount(), 0);
    }
}

// START below END, and a START without a block two cells to either side,
// lay nothing and draw nothing; each is one alert. A START 130 rows above
// its END is above it (the row count is not a byte).
TEST_F(JumpPuzzle, AnInvalidStartAlertsAndLaysNothing)
{
    const struct {
        SInt16 rows, startRow, endRow;
        const char* message;
    } cases[] = {
        {6, 4, 1, "Jump Puzzle failed because START must be above END."},
        {6, 1, 4, "Jump Puzzle failed because start is invalid."},
        {140, 0, 130, "Jump Puzzle failed because start is invalid."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message + std::to_string(c.rows));
        MakeRoom(10, c.rows);
        Set(8, 3, c.startRow, kPuzzleStart);
        Set(3, 3, c.startRow, kPuzzleBlock);
        Set(8, 7, c.endRow, kPuzzleEnd);
        // Blocks that a walk could take, but not two cells beside START.
        Set(3, 6, SInt16(c.startRow + 1), kPuzzleBlock);
        const std::string before = Picture(3) + Picture(4);
        mainSEED = 4242;
        mac::ReporterReset();

        BuildJumpPuzzle(mainLEVEL, Cell(3, c.startRow));
        ASSERT_EQ(mac::ReporterCount(), 1);
        EXPECT_EQ(Text(mac::ReporterRecent(0)->message), c.message);
        EXPECT_EQ(Text(mac::ReporterRecent(0)->detail), "");
        EXPECT_EQ(Picture(3) + Picture(4), before);
        EXPECT_EQ(mainSEED, 4242u);
    }
}

// A walk into a cell without a block keeps what it laid, marks that cell
// and the next with END pieces in layer 4 and shows the seed it started
// from. A platform or mark on the room's last column writes nothing into
// the next row.
TEST_F(JumpPuzzle, AWalkIntoABlocklessCellMarksItAndShowsTheSeed)
{
    const struct {
        SInt16 columns, start, block;  // START at (start, 2); one block at (block, 3)
        SInt16 failColumn;             // where the walk then fails, on row 4
    } cases[] = {
        {10, 2, 4, 2}, {8, 5, 7, 5},  // the platform lies on the last column
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.columns);
        MakeRoom(c.columns, 6);
        Set(8, c.start, 2, kPuzzleStart);
        Set(3, c.block, 3, kPuzzleBlock);
        mainSEED = 3000000000u;
        mac::ReporterReset();

        BuildJumpPuzzle(mainLEVEL, Cell(c.start, 2));
        ASSERT_EQ(mac::ReporterCount(), 2);
        EXPECT_EQ(Text(mac::ReporterRecent(1)->message), "Jump Puzzle failed because end is invalid.");
        EXPECT_EQ(Text(mac::ReporterRecent(0)->message), "Random seed");
        EXPECT_EQ(Text(mac::ReporterRecent(0)->detail), "3000000000");
        EXPECT_EQ(jumpPuzzleSeed, 3000000000u);

        std::string want3(size_t(c.columns) * 6 + 6, '.'), want4 = want3;
        auto at = [&](SInt16 column, SInt16 row) -> size_t { return size_t(row) * (c.columns + 1) + column; };
        for (SInt16 row = 0; row < 6; ++row) want3[at(c.columns, row)] = want4[at(c.columns, row)] = '\n';
        want3[at(c.block, 3)] = '[';
        if (c.block + 1 < c.columns) want3[at(c.block + 1, 3)] = ']';
        want4[at(c.failColumn, 4)] = want4[at(c.failColumn + 1, 4)] = 'E';
        EXPECT_EQ(Picture(3), want3);
        EXPECT_EQ(Picture(4), want4);
    }
}

}  // namespace
