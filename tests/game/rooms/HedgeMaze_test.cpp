// The hedge maze: its walls, their repair, its rows built as rooms, moving
// between rows and the giant tree.
#include "game/rooms/HedgeMaze.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/ProgramUtils.h"
#include "engine/rooms/Levels.h"
#include "engine/rooms/PieceSets.h"
#include "game/rooms/HedgeMazeSlice.h"
#include "game/rooms/MazeGenerator.h"
#include "game/rooms/MazeVars.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomMechanics.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "platform/Reporter.h"
#include "tests/game/ReplayHarness.h"

namespace {

constexpr SInt16 kAcross[4] = {4, 5, 6, 7}, kDown[4] = {4, 5, 7, 9};

bool Open(SInt16 c, SInt16 r, short dx, short dy)
{
    return MazeData(char(c), char(r), dx, dy, -1) == 0;
}

// Rooms reachable from the entrance, by a walk of our own over the walls.
std::set<std::pair<int, int>> Reachable()
{
    std::set<std::pair<int, int>> seen;
    std::vector<std::pair<int, int>> todo{{maze.entryColumn, 0}};
    while (!todo.empty()) {
        const auto [c, r] = todo.back();
        todo.pop_back();
        if (c < 0 || c >= maze.across || r < 0 || r >= maze.down || !seen.insert({c, r}).second) continue;
        if (Open(SInt16(c), SInt16(r), 0, 1)) todo.push_back({c - 1, r});
        if (Open(SInt16(c), SInt16(r), 19, 1)) todo.push_back({c + 1, r});
        if (Open(SInt16(c), SInt16(r), 9, 0)) todo.push_back({c, r - 1});
        if (Open(SInt16(c), SInt16(r), 9, 2)) todo.push_back({c, r + 1});
    }
    return seen;
}

// Generates a maze of the skill from the seed, without a room.
void Generate(int skill, UInt32 seed, UInt8 far = 0)
{
    maze.SetSize(skill);
    maze.MakeArrays();
    mainSEED = seed;
    BuildNewHedgeMaze(far);
}

class MazeWalls : public ::testing::Test {
protected:
    void SetUp() override { saved = mainSEED; }
    void TearDown() override
    {
        ExitHedgeMaze();
        mainSEED = saved;
    }
    UInt32 saved = 0;
};

// Each skill's maze from several seeds: its size, its entrance and exit, one
// passage per boundary avoiding its neighbours', closed outer walls, and
// every room reached both by the fill and by a walk of our own.
TEST_F(MazeWalls, EverySkillGivesAClosedMazeWhoseRoomsAreAllReachable)
{
    for (int skill = 0; skill < 4; ++skill)
        for (UInt32 seed : {1u, 77u, 123456789u, 0x7FFFFFF0u}) {
            SCOPED_TRACE(std::to_string(skill) + " seed " + std::to_string(seed));
            Generate(skill, seed);
            const SInt16 a = maze.across, d = maze.down;
            ASSERT_EQ(a, kAcross[skill]);
            ASSERT_EQ(d, kDown[skill]);
            EXPECT_EQ(maze.sliceWidth, 19 * a + 1);

            // The first two draws choose the entrance and the exit.
            UInt32 s = seed;
            const SInt16 entry = SInt16(UInt32(SubRandom_Seed(&s)) % UInt32(a));
            const SInt16 exit = SInt16(UInt32(SubRandom_Seed(&s)) % UInt32(a));
            EXPECT_EQ(maze.entryColumn, entry);
            EXPECT_EQ(maze.exitColumn, exit);
            EXPECT_EQ(mazeROOM, entry);
            EXPECT_EQ(maze.seed, mainSEED);

            // Then one passage column per boundary, redrawn while it equals
            // the entrance (first), the exit (last) or the one above.
            SInt16 prev = -1;
            for (SInt16 b = 0; b <= d - 2; ++b) {
                const SInt16 avoid = b == 0 ? entry : b == d - 2 ? exit : -1;
                SInt16 col;
                do col = SInt16(UInt32(SubRandom_Seed(&s)) % UInt32(a));
                while (col == avoid || col == prev);
                EXPECT_TRUE(Open(col, b, 9, 2)) << "boundary " << b;
                prev = col;
            }

            for (SInt16 c = 0; c < a; ++c) {
                EXPECT_EQ(Open(c, 0, 9, 0), c == entry) << c;
                EXPECT_EQ(Open(c, SInt16(d - 1), 9, 2), c == exit) << c;
            }
            for (SInt16 r = 0; r < d; ++r) {
                EXPECT_FALSE(Open(0, r, 0, 1));
                EXPECT_FALSE(Open(SInt16(a - 1), r, 19, 1));
                // The rooms of a row start as one corridor; nothing closes it.
                for (SInt16 c = 1; c < a; ++c) EXPECT_TRUE(Open(c, r, 0, 1));
            }
            EXPECT_EQ(Reachable().size(), size_t(a * d));
            for (SInt16 c = 0; c < a; ++c)
                for (SInt16 r = 0; r < d; ++r) EXPECT_EQ(maze.access[maze.AccessIndex(c, r)], 1);
        }
}

TEST_F(MazeWalls, FromTheFarSideTheHeroStartsInTheExitColumn)
{
    Generate(3, 4242, 1);
    EXPECT_EQ(mazeROOM, maze.exitColumn);
    Generate(3, 4242, 0);
    EXPECT_EQ(mazeROOM, maze.entryColumn);
}

// A maze too narrow for a passage column that differs from two others (or
// without its grids) is refused with a report, not drawn for ever.
TEST_F(MazeWalls, AMazeTooSmallToDrawIsRefused)
{
    maze.SetSize(0);
    maze.across = 2;
    maze.MakeArrays();
    mainSEED = 11;
    mac::ReporterReset();
    mac::ReporterSetEcho(false);
    BuildNewHedgeMaze(0);
    mac::ReporterSetEcho(true);
    EXPECT_EQ(mac::ReporterCount(), 1);
    EXPECT_EQ(mainSEED, 11u);
    mac::ReporterReset();
}

// Two neighbouring rooms share one wall cell; a cell outside the grid reads
// as a wall and takes no write.
TEST_F(MazeWalls, NeighboursShareTheirWallAndOutsideIsWall)
{
    Generate(0, 5);
    MazeData(1, 2, 19, 1, 1);
    EXPECT_EQ(MazeData(2, 2, 0, 1, -1), 1);
    MazeData(2, 2, 0, 1, 0);
    EXPECT_EQ(MazeData(1, 2, 19, 1, -1), 0);
    const std::vector<char> before(maze.data.Data(), maze.data.Data() + maze.data.Size());
    EXPECT_EQ(MazeData(4, 0, 1, 1, 0), 1);   // right of the last room
    EXPECT_EQ(MazeData(0, 4, 9, 1, 0), 1);   // below the last row
    EXPECT_EQ(MazeData(0, 0, -1, 1, 0), 1);  // left of the first room
    EXPECT_EQ(std::vector<char>(maze.data.Data(), maze.data.Data() + maze.data.Size()), before);
}

// Rooms walled off on their left are joined to the reached rooms on their
// right, each row scanned again after a wall opens.
TEST_F(MazeWalls, TheRepairOpensSideWallsUntilEveryRoomIsReached)
{
    Generate(0, 9);
    // Row 1: every room closed on every side but the first's right wall;
    // only room (1, 1) has a way up to row 0.
    for (SInt16 c = 0; c < 4; ++c) {
        MazeData(char(c), 1, 0, 1, 1);
        MazeData(char(c), 1, 9, 0, c == 1 ? 0 : 1);
        MazeData(char(c), 1, 9, 2, 1);
    }
    MazeData(0, 1, 19, 1, 0);
    for (UInt32 i = 0; i < maze.access.Size(); ++i) maze.access[i] = 0;
    CheckMazeAccess(maze.entryColumn, 0);
    for (SInt16 c = 0; c < 4; ++c) EXPECT_EQ(maze.access[maze.AccessIndex(c, 1)], 1) << c;
    // Room 2 opened on its left (to the reached room 1), room 3 on its left
    // after the rescan; room 0 was reached through its open right wall.
    EXPECT_TRUE(Open(2, 1, 0, 1));
    EXPECT_TRUE(Open(3, 1, 0, 1));
    EXPECT_FALSE(Open(0, 1, 0, 1));
}

// ---- The slice build -----------------------------------------------------

// One set of the maze room, made in memory: a rectangle of the piece space
// with one layer per piece.
struct SetSpec {
    const unsigned char* name;
    UInt16 base;
    SInt16 across, down;
};
// The layers our data gives the pieces the slice build reads back, the
// stamps, and the rest of each set (4).
char HedgeLayerOf(UInt16 piece)
{
    const UInt16 row = piece >> 8, col = piece & 0xFF;
    if (piece == 4549 || piece == 5313) return 7;  // the doorways of the doors down
    if (piece == 4545 || piece == 7720 || piece == 7721) return 1;
    if (piece == 4541) return 3;  // the entrance's door, where the hero's up reads it
    if (piece == 7976 || piece == 7977) return 3;  // the lawn the hero stands on
    if (piece == 5575) return 8;                   // the backdrop stamp
    if (row < 15 && col < 20) return 8;            // the stamps
    if (row < 15) return 2;                        // the basic trim
    if (piece >= 10040 && piece <= 10043) return 6;
    if (piece == 5318 || piece == 5319) return 5;       // bushes
    if (row >= 21 && row <= 24 && col < 186) return 1;  // the picture block behind the hedge
    return 4;
}
const SetSpec kSets[] = {
    {"Basic Stamps"_p, 0, 20, 15},
    {"Basic Stuff"_p, 20, 20, 15},
    {"Hedge Maze"_p, 15 * 256 + 180, 20, 10},
    {"Basic Assembly"_p, 40 * 256, 1, 1},
    {"Forest Stuff"_p, 30 * 256 + 40, 20, 10},
    {"Giant Tree"_p, 41 * 256, 1, 1},
};

bool IsCreature(UInt16 stamp)
{
    return stamp == 258 || stamp == 263 || stamp == 267 || stamp == 1287;
}

class MazeRoom : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedSeed = mainSEED;
        savedSkill = heroFILE.skill;
        std::memcpy(savedName, levelNAME, sizeof savedName);
        std::memcpy(levelNAME, "\x0AHedge Maze", 11);
        for (const SetSpec& spec : kSets) {
            PieceSet* set = new PieceSet;
            std::memcpy(set->name, spec.name, size_t(spec.name[0]) + 1);
            set->basePiece = spec.base;
            set->piecesH = spec.across;
            set->piecesV = spec.down;
            set->numPieces = SInt16(spec.across * spec.down);
            set->layerTable.ManualInit(UInt32(set->numPieces));
            for (SInt16 i = 0; i < set->numPieces; ++i)
                set->layerTable[UInt32(i)] =
                    HedgeLayerOf(UInt16(spec.base + 256 * (i / spec.across) + i % spec.across));
            psetLIST.AddItem(set);
            sets.push_back(set);
        }
        inMAZE = mazeSliceCHANGE = 0;
        mac::ReporterReset();
    }
    void TearDown() override
    {
        ExitHedgeMaze();
        mainLEVEL.Dispose();
        for (PieceSet* set : sets) {
            psetLIST.RemoveItem(set);
            set->Release();
        }
        heroFILE.skill = savedSkill;
        std::memcpy(levelNAME, savedName, sizeof savedName);
        mainSEED = savedSeed;
        mac::ReporterReset();
    }

    void Enter(char skill, UInt32 seed, UInt8 far)
    {
        heroFILE.skill = skill;
        mainSEED = seed;
        inMAZE = 0;
        GoToHedgeMaze(far);
    }
    std::vector<UInt16> Layer(char layer)
    {
        std::vector<UInt16> cells;
        for (SInt32 i = 0; i < mainLEVEL.NumPieces(); ++i) cells.push_back(mainLEVEL.GetPiece(layer, i));
        return cells;
    }
    std::vector<UInt16> AllLayers()
    {
        std::vector<UInt16> cells;
        for (char layer = 0; layer < 9; ++layer) {
            const auto l = Layer(layer);
            cells.insert(cells.end(), l.begin(), l.end());
        }
        return cells;
    }
    UInt16 At(char layer, SInt16 x, SInt16 y) { return mainLEVEL.GetPiece(layer, x + SInt32(pieceROW) * y); }

    std::vector<PieceSet*> sets;
    UInt32 savedSeed = 0;
    char savedSkill = 0;
    Str255 savedName{};
};

// The first entry makes a room one slice wide and builds the entrance's row
// (or the exit's, from the far side) with the hero's start in his room.
TEST_F(MazeRoom, TheSliceIsTheRowsRoomsSideBySideWithTheStartInTheHerosRoom)
{
    const struct {
        char skill;
        UInt8 far;
        SInt16 width;
    } cases[] = {{0, 0, 77}, {1, 1, 96}, {2, 0, 115}, {3, 1, 134}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.skill) * 10 + c.far);
        Enter(c.skill, 31337, c.far);
        ASSERT_EQ(mainLEVEL.sizeX, c.width);
        EXPECT_EQ(mainLEVEL.sizeY, 14);
        EXPECT_EQ(pieceROW, c.width);
        EXPECT_TRUE(inMAZE);
        EXPECT_EQ(mazeSliceCHANGE, 0);
        EXPECT_EQ(mazeSLICE, c.far ? maze.down - 1 : 0);
        EXPECT_EQ(mazeROOM, c.far ? maze.exitColumn : maze.entryColumn);
        EXPECT_EQ(At(8, 0, 0), 5575);
        EXPECT_EQ(At(8, 0, 3), 2321);

        const SInt16 x0 = SInt16(19 * mazeROOM);
        EXPECT_EQ(At(8, SInt16(x0 + 10), 12), 3603);
        EXPECT_EQ(At(8, SInt16(x0 + 10), 11), 3088);
        int starts = 0, creatures = 0;
        for (SInt16 y = 0; y < 14; ++y)
            for (SInt16 x = 0; x < c.width; ++x) {
                starts += At(8, x, y) == 3603;
                if (IsCreature(At(8, x, y))) {
                    ++creatures;
                    EXPECT_NE(x / 19, mazeROOM) << "a creature at " << x << ", " << y;
                }
            }
        EXPECT_EQ(starts, 1);
        EXPECT_GT(creatures, 0);
        // The closing column: the hedge, shaded on its left.
        EXPECT_EQ(At(4, SInt16(c.width - 1), 11), 5055);
        EXPECT_EQ(At(2, SInt16(c.width - 2), 11), 1317);
    }
    EXPECT_EQ(mac::ReporterCount(), 0);
}

// Every row built twice, the second time after other draws and other rows,
// is the same to the cell: each build starts from the maze's own seed.
TEST_F(MazeRoom, ARowBuiltTwiceIsTheSame)
{
    Enter(3, 2024, 0);
    std::vector<std::vector<UInt16>> first;
    for (SInt16 r = 0; r < maze.down; ++r) {
        BuildHedgeMazeSlice(char(r), 0);
        first.push_back(AllLayers());
    }
    for (SInt16 r = SInt16(maze.down - 1); r >= 0; --r) {
        SubRandom();
        BuildHedgeMazeSlice(char(r), 1);
        EXPECT_EQ(AllLayers(), first[size_t(r)]) << "row " << r;
    }
}

// Row 0's entrance: its gate and maces, its door to the giant tree, and the
// henchman only where the hero does not start.
TEST_F(MazeRoom, TheEntranceHasItsGateMacesAndHenchmanUnlessTheHeroStartsThere)
{
    for (bool heroThere : {true, false}) {
        SCOPED_TRACE(heroThere);
        Enter(1, 99, 0);
        levelEXTRA.doorExit[3] = 0;
        mazeROOM = heroThere ? maze.entryColumn : SInt16((maze.entryColumn + 1) % maze.across);
        BuildHedgeMazeSlice(0, 0);
        const SInt16 x = SInt16(19 * maze.entryColumn + 8);
        EXPECT_EQ(At(4, x, 10), 4028);
        EXPECT_EQ(At(4, SInt16(x + 3), 12), 4543);
        EXPECT_EQ(At(2, x, 12), 2075);
        EXPECT_EQ(At(8, SInt16(x - 1), 12), 12);
        EXPECT_EQ(At(8, SInt16(x + 1), 12), 13);
        EXPECT_EQ(At(8, SInt16(x - 5), 12), 13);
        EXPECT_EQ(At(8, SInt16(x + 5), 12), 12);
        EXPECT_EQ(At(8, SInt16(x - 1), 11), 3345);
        EXPECT_EQ(At(8, x, 12), heroThere ? 0 : 1287);
        EXPECT_EQ(At(8, x, 11), heroThere ? 0 : 3089);
        EXPECT_EQ(levelEXTRA.doorExit[3], 175);
        ExitHedgeMaze();
    }
}

// Openings up and down: the doorways the hero's door test reads on layer 7,
// and the exit's in the last row.
TEST_F(MazeRoom, OpeningsDownHaveTheirDoorwayOnLayer7)
{
    Enter(2, 555, 0);
    for (SInt16 r = 0; r < maze.down; ++r) {
        BuildHedgeMazeSlice(char(r), 0);
        for (SInt16 c = 0; c < maze.across; ++c) {
            const SInt16 x = SInt16(19 * c + 9);
            const bool down = Open(c, r, 9, 2), up = Open(c, r, 9, 0) && r > 0;
            const UInt16 doorway = !down ? 0 : r == maze.down - 1 ? 5313 : 4549;
            EXPECT_EQ(At(7, x, 12), doorway) << c << ", " << r;
            EXPECT_EQ(At(1, x, 12) == 4545, up) << c << ", " << r;
            EXPECT_EQ(At(4, SInt16(19 * c), 11), Open(c, r, 0, 1) ? 5818 : 5055) << c << ", " << r;
        }
    }
}

// A reset in the maze puts back the stamps of the row as it was built (the
// creatures' and items' markers, taken out as they came into view).
TEST_F(MazeRoom, RestoreStampsPutsBackTheRowsStamps)
{
    Enter(0, 8080, 0);
    const auto built = Layer(8);
    for (SInt32 i = 0; i < mainLEVEL.NumPieces(); ++i) mainLEVEL.SetPiece(8, i, 0);
    RestoreStamps();
    EXPECT_EQ(Layer(8), built);
    inMAZE = 0;
    for (SInt32 i = 0; i < mainLEVEL.NumPieces(); ++i) mainLEVEL.SetPiece(8, i, 0);
    RestoreStamps();
    EXPECT_EQ(Layer(8), std::vector<UInt16>(built.size(), 0));
}

// Each skill's walls, generator state and every row as built, the same in a
// fresh process (run again on this test, writing its digests for us).
TEST_F(MazeRoom, WallsAndRowsAreTheSameInAFreshProcess)
{
    std::string digests;
    for (char skill = 0; skill < 4; ++skill) {
        Enter(skill, 0x1234567u + UInt32(skill), skill & 1);
        UInt64 h = 1469598103934665603ull;
        auto mix = [&h](UInt64 v) { h = (h ^ v) * 1099511628211ull; };
        for (SInt16 y = 0; y <= 2 * maze.down; ++y)
            for (SInt16 x = 0; x <= 19 * maze.across; ++x) mix(UInt64(MazeData(0, 0, x, y, -1)));
        mix(maze.seed);
        for (SInt16 r = 0; r < maze.down; ++r) {
            BuildHedgeMazeSlice(char(r), 0);
            for (UInt16 p : AllLayers()) mix(p);
        }
        digests += std::to_string(h) + " " + std::to_string(mainSEED) + "\n";
        ExitHedgeMaze();
    }

    constexpr const char* kVar = "GH3_MAZE_REPLAY";
    if (const char* folder = std::getenv(kVar)) {
        std::ofstream(std::string(folder) + "/digests") << digests;
        return;
    }
    const filetest::TempFolder folder;
    const replay::ChildRun child =
        replay::RunChild(folder.path(), "MazeRoom.WallsAndRowsAreTheSameInAFreshProcess", kVar, "child.txt");
    EXPECT_EQ(child.status, 0) << child.output;
    EXPECT_EQ(replay::ReadText(folder / "digests"), digests);
}

// ---- Between the rows ----------------------------------------------------

// The room column from the hero's centre; a row change inside the maze keeps
// it; past the first or the last row the maze is left.
TEST_F(MazeRoom, CalcMazeRoomMovesTheRowAndLeavesPastEitherEnd)
{
    Enter(0, 4, 0);  // four rows
    const struct {
        SInt16 slice;
        SInt8 change;
        SInt16 left, right;
        SInt16 room, newSlice;
        bool stays;
    } cases[] = {
        {1, -1, 600, 640, 1, 2, true},   // centre 620
        {2, 1, 1200, 1240, 2, 1, true},  // centre 1220
        {3, -1, 10, 50, 0, 4, false},    // past the last row: out to the courtyard
        {0, 1, 10, 50, 0, -1, false},    // past row 0: out to the giant tree
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slice * 10 + c.change);
        inMAZE = mazeSliceCHANGE = 1;
        mazeSLICE = c.slice;
        HERO.rect = Rect{300, c.left, 364, c.right};
        CalcMazeRoom(c.change);
        EXPECT_EQ(mazeROOM, c.room);
        EXPECT_EQ(mazeSLICE, c.newSlice);
        EXPECT_EQ(inMAZE != 0, c.stays);
        EXPECT_EQ(mazeSliceCHANGE != 0, c.stays);
    }
}

// Going through a door down: the room entry asks for no room, rebuilds the
// maze's next row with the hero in the room he walked from, and marks the
// slice change that keeps his health.
TEST_F(MazeRoom, ARowChangeThroughAMazeDoorIsEntered)
{
    Enter(0, 777, 0);
    const auto row0 = AllLayers();
    HERO.rect = Rect{300, SInt16(19 * 32 * 2 + 20), 364, SInt16(19 * 32 * 2 + 60)};
    CalcMazeRoom(-1);
    ASSERT_TRUE(inMAZE);
    EXPECT_EQ(GoToLevel(""_p, -1, 0), 1);
    EXPECT_EQ(mazeSLICE, 1);
    EXPECT_EQ(mainLEVEL.sizeX, 77);
    EXPECT_NE(AllLayers(), row0);
    EXPECT_EQ(At(8, SInt16(19 * 2 + 10), 12), 3603);
}

// The giant tree nears as the rows near it: its size, parallax and overlay.
TEST_F(MazeRoom, TheGiantTreeGrowsTowardsRowZero)
{
    SetupFrames();
    const struct {
        char skill;
        SInt16 slice;
        SInt8 frame;
        float factor;
        UInt8 overlay;
    } cases[] = {
        {0, 0, 3, 0.35f, 0}, {0, -1, 3, 0.35f, 0}, {0, 3, 0, 0.87f, 9}, {3, 8, 0, 0.87f, 9},
        {3, 4, 1, 0.78f, 6}, {3, 1, 2, 0.62f, 3},  {2, 6, 0, 0.87f, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.skill) * 100 + c.slice);
        maze.SetSize(c.skill);
        maze.entryColumn = 2;
        mazeSLICE = c.slice;
        ActivateGiantTree();
        EXPECT_EQ(TREE.frameIndex, c.frame);
        EXPECT_FLOAT_EQ(TREE.floatFactor, c.factor);
        EXPECT_EQ(TREE.tint.alpha, c.overlay);
        EXPECT_EQ(TREE.posH, 2 * 608);
        EXPECT_TRUE(TREE.on);
    }
    TREE.Reset();
}

}  // namespace
