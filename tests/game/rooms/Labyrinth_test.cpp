// The generated labyrinth: the same room from the same seed in every process,
// every inner chamber reached, the draws each step takes, one key, textured
// rock; the item attempts, the edge variants and leaving.
#include "game/rooms/Labyrinth.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/ProgramUtils.h"
#include "engine/rooms/PieceSets.h"
#include "game/rooms/AutoPiece.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomMechanics.h"
#include "platform/Reporter.h"
#include "tests/game/ReplayHarness.h"
#include "tests/game/RoomFixture.h"
#include "tests/platform/FileTestSupport.h"

namespace {

constexpr UInt16 kRock = 15501;
constexpr UInt32 kSeed = 0x2545F491;
constexpr UInt16 kPieces = 72 * 256;  // every piece the labyrinth names is below

// The layer our piece sets give each piece the labyrinth places on its own
// layer (everything else: 3).
char LayerOf(UInt16 piece)
{
    static const std::set<UInt16> back = {15757, 15500, 15756, 15758, 16012, 16013, 16014, 16015, 16268, 16269,
                                          16270, 16271, 16524, 16525, 16780, 16781, 33,    286};
    static const std::set<UInt16> ledge = {2936, 3192, 3448};
    static const std::set<UInt16> shade = {20, 276, 532, 3611, 2878, 2879, 3134, 3135};
    static const std::set<UInt16> stamps = {1,    2,    3,    4,    5,    6,    7,    8,    258,  265, 266,
                                            1545, 1546, 1552, 1792, 1793, 2318, 2886, 3089, 3603};
    if (back.count(piece)) return 1;
    if (ledge.count(piece)) return 2;
    if (shade.count(piece)) return 4;
    if (stamps.count(piece)) return 8;
    return 3;
}

// mainLEVEL as LoadLabyrinth leaves it before the build: the size of a skill
// level, nine empty layers, and one set owning every piece with the layers
// above.
class LabyRoom {
public:
    explicit LabyRoom(char skill)
    {
        SizeLabyrinth(skill);
        room = std::make_unique<RoomFixture>(labyWidth, labyHeight);
        savedRow = pieceROW;
        pieceROW = labyWidth;
        set.basePiece = 0;
        set.piecesH = 256;
        set.piecesV = 72;
        set.numPieces = SInt16(kPieces);
        set.layerTable.ManualInit(kPieces);
        for (UInt16 p = 0; p < kPieces; ++p) set.layerTable[p] = LayerOf(p);
        savedSet = mainLEVEL.pset[0];
        mainLEVEL.pset[0] = &set;
        for (UInt16 p = 0; p < kPieces; ++p) mainLEVEL.psetTable[p] = 0;
        labyAccess.ManualInit(UInt32(labySizeH) * UInt32(labySizeV));
        mac::ReporterReset();
        BeginAutoPieceBuild();
    }
    ~LabyRoom()
    {
        mainLEVEL.pset[0] = savedSet;
        for (UInt16 p = 0; p < kPieces; ++p) mainLEVEL.psetTable[p] = char(kNoPieceSet);
        pieceROW = savedRow;
        ExitLabyrinth();
    }
    LabyRoom(const LabyRoom&) = delete;
    LabyRoom& operator=(const LabyRoom&) = delete;

    static UInt16 At(char layer, int x, int y) { return LabyPiece(layer, SInt16(x), SInt16(y)); }
    static bool Reached(int h, int v) { return labyAccess[UInt32(h) * UInt32(labySizeV) + UInt32(v)] != 0; }

private:
    std::unique_ptr<RoomFixture> room;
    PieceSet set;
    PieceSet* savedSet = nullptr;
    SInt16 savedRow = 0;
};

// The number of generator steps from one seed to another (-1: none within
// the limit).
long DrawsBetween(UInt32 from, UInt32 to)
{
    for (long n = 0; n < 1000000; ++n) {
        if (from == to) return n;
        SubRandom_Seed(&from);
    }
    return -1;
}

UInt64 LayerDigest()
{
    replay::StateHash hash;
    for (char layer = 0; layer < 9; ++layer)
        for (SInt32 cell = 0; cell < mainLEVEL.NumPieces(); ++cell) hash.Add(mainLEVEL.GetPiece(layer, cell));
    return hash.Value();
}

struct Case {
    char skill;
    UInt8 west;
};
const Case kCases[] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 0}, {3, 1}};

std::string Name(const Case& c) { return "skill " + std::to_string(c.skill) + (c.west ? " west" : " east"); }

// Which chambers an independent flood over open cells reaches from the top
// door room: open is no rock, a tunnel, or the door ledge (the hero drops
// through it). A chamber counts as reached when any of its cells is.
std::vector<bool> FloodChambers()
{
    const int W = labyWidth, H = labyHeight;
    auto open = [](UInt16 p) { return p == 0 || p == 17558 || p == 17814 || p == 15503; };
    std::vector<bool> seen(size_t(W * H)), chambers(size_t(labySizeH * labySizeV));
    std::vector<int> todo = {3 * W + 21 * doorRoom[0] + 11};
    seen[size_t(todo[0])] = true;
    while (!todo.empty()) {
        const int cell = todo.back();
        todo.pop_back();
        const int x = cell % W, y = cell / W;
        chambers[size_t((x / 21) * labySizeV + y / 14)] = true;
        const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
        for (const auto& n : next) {
            if (n[0] < 0 || n[1] < 0 || n[0] >= W || n[1] >= H) continue;
            const int c = n[1] * W + n[0];
            if (seen[size_t(c)] || !open(LabyRoom::At(3, n[0], n[1]))) continue;
            seen[size_t(c)] = true;
            todo.push_back(c);
        }
    }
    return chambers;
}

// The inner walls (h, v) between chambers h and h + 1 that a layer-3 test at
// row `row` of the wall finds to be `piece` (or, with `other`, not it).
std::set<std::pair<int, int>> Walls(int row, UInt16 piece, bool other)
{
    std::set<std::pair<int, int>> walls;
    for (int v = 1; v < labySizeV - 1; ++v)
        for (int h = 0; h + 1 < labySizeH; ++h)
            if ((LabyRoom::At(3, 21 * h + 21, 14 * v + row) == piece) != other) walls.insert({h, v});
    return walls;
}

TEST(LabyrinthTest, EachStepDrawsAsCountedAndEveryInnerChamberIsReached)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(Name(c));
        LabyRoom room(c.skill);
        const int SH = labySizeH, SV = labySizeV;
        mainSEED = kSeed;

        // Carving: pests, doors, two routes, one side-passage draw per inner
        // chamber.
        UInt32 before = mainSEED;
        CarveLabyrinth(c.west);
        EXPECT_EQ(DrawsBetween(before, mainSEED), SH + 2 + (SV - 3) + 2 * (SV - 1) + SH * (SV - 2));
        EXPECT_EQ(keysRoomV, c.west ? 1 : SV - 2);

        // Access: one draw per wall cut open.
        const auto closed = Walls(7, kRock, false);
        before = mainSEED;
        CheckLabyAccess(doorRoom[0], 0);
        long cuts = 0;
        for (const auto& w : closed) {
            const UInt16 cut = room.At(3, 21 * w.first + 21, 14 * w.second + 7);
            cuts += cut != kRock;
            // Advanced: every access cut is a tunnel; Novice and Beginner: none.
            if (c.skill == 3 && cut != kRock) {
                EXPECT_EQ(cut, 17558);
            }
        }
        EXPECT_EQ(DrawsBetween(before, mainSEED), cuts);
        if (tunnelPerc == 0) {
            EXPECT_TRUE(Walls(7, 17558, false).empty());
        }

        // Tunnel chambers and widening: one draw per tunnel chamber and one
        // per tunnel left between two ordinary chambers.
        const auto tunnels = Walls(7, 17558, false);
        before = mainSEED;
        MakeTunnelChambers();
        std::set<std::pair<int, int>> tunnelChambers;
        for (int v = 1; v < SV - 1; ++v)
            for (int h = 0; h < SH; ++h)
                if (room.At(3, 21 * h + 10, 14 * v + 8) == 17815) {
                    tunnelChambers.insert({h, v});
                    // Only ever at a chamber's centre, in its tunnel floor.
                    EXPECT_EQ(room.At(3, 21 * h + 11, 14 * v + 8), 17816);
                    EXPECT_EQ(room.At(3, 21 * h + 10, 14 * v + 9), 18071);
                    EXPECT_EQ(room.At(3, 21 * h + 11, 14 * v + 9), 18072);
                    EXPECT_EQ(room.At(3, 21 * h + 9, 14 * v + 8), 17814);
                }
        long widenTests = 0;
        for (const auto& w : tunnels)
            widenTests += !tunnelChambers.count(w) && !tunnelChambers.count({w.first + 1, w.second});
        EXPECT_EQ(DrawsBetween(before, mainSEED), long(tunnelChambers.size()) + widenTests);

        // The flood agrees with the reached flags; every inner chamber is
        // reached, and of the outer rows only the door rooms and the chamber
        // under the last inner row's blind pit.
        const std::vector<bool> flood = FloodChambers();
        for (int h = 0; h < SH; ++h)
            for (int v = 0; v < SV; ++v) {
                SCOPED_TRACE("chamber " + std::to_string(h) + "," + std::to_string(v));
                EXPECT_EQ(flood[size_t(h * SV + v)], room.Reached(h, v));
                if (v > 0 && v < SV - 1) {
                    EXPECT_TRUE(room.Reached(h, v));
                }
                if (v == 0) {
                    EXPECT_EQ(room.Reached(h, v), h == doorRoom[0]);
                }
            }
        int bottom = 0;
        for (int h = 0; h < SH; ++h) bottom += room.Reached(h, SV - 1);
        EXPECT_TRUE(room.Reached(doorRoom[1], SV - 1));
        EXPECT_EQ(bottom, 2);  // the bottom door room and the pit's chamber, always apart

        // The rope pass and the variants draw nothing.
        before = mainSEED;
        MakeLabyRopes();
        EXPECT_EQ(mainSEED, before);
        TextureLabyrinth();
        before = mainSEED;
        CycleLabyPieces();
        EXPECT_EQ(mainSEED, before);
        EXPECT_EQ(mac::ReporterCount(), 0);
    }
}

// The cuts that join unreached chambers are crawl tunnels by the skill's
// share: never at Beginner and Novice, always at Advanced, mostly in
// between; over many seeds, so that a small share shows.
TEST(LabyrinthTest, AccessCutsAreTunnelsByTheSkillsShareOverManySeeds)
{
    const struct {
        char skill;
        bool passages, tunnels;  // whether any cut is each
    } skills[] = {{0, true, false}, {1, true, false}, {2, true, true}, {3, false, true}};
    for (const auto& c : skills) {
        SCOPED_TRACE(testing::Message() << "skill " << int(c.skill));
        long tunnels = 0, passages = 0;
        LabyRoom room(c.skill);
        for (UInt32 seed = 1; seed <= 30; ++seed) {
            // Carving lays every cell of the rock layer afresh.
            labyAccess.ManualInit(UInt32(labySizeH) * UInt32(labySizeV));
            mainSEED = seed * 2654435761u;
            CarveLabyrinth(UInt8(seed & 1));
            const auto closed = Walls(7, kRock, false);
            CheckLabyAccess(doorRoom[0], 0);
            for (const auto& w : closed) {
                const UInt16 cut = room.At(3, 21 * w.first + 21, 14 * w.second + 7);
                tunnels += cut == 17558;
                passages += cut != kRock && cut != 17558;
            }
        }
        EXPECT_EQ(tunnels > 0, c.tunnels) << tunnels << " tunnels";
        EXPECT_EQ(passages > 0, c.passages) << passages << " passages";
        if (c.skill == 2) {
            EXPECT_GT(tunnels, passages) << "three in four";
        }
    }
}

TEST(LabyrinthTest, ABuildLeavesOneKeyOneStartAndNoRawRock)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(Name(c));
        LabyRoom room(c.skill);
        mainSEED = kSeed;
        inLABY = 0;
        BuildNewLabyrinth(c.west);
        EXPECT_EQ(inLABY, 1);

        std::vector<std::pair<int, int>> keys, starts;
        int rock = 0;
        for (int y = 0; y < labyHeight; ++y)
            for (int x = 0; x < labyWidth; ++x) {
                const UInt16 shade = room.At(4, x, y);
                if (shade == 1560 || shade == 1561) keys.push_back({x, y});
                if (room.At(8, x, y) == 3603) starts.push_back({x, y});
                rock += room.At(3, x, y) == kRock;
            }
        EXPECT_EQ(rock, 0);
        ASSERT_EQ(keys.size(), 1u);
        EXPECT_EQ(keys[0].second, 14 * keysRoomV + 8);
        EXPECT_EQ(keys[0].first / 21, keysRoomH);
        EXPECT_EQ(keysRoomV, c.west ? 1 : labySizeV - 2);
        // The key lies on open ground, at chamber column 4 or 16.
        EXPECT_TRUE(keys[0].first % 21 == 4 || keys[0].first % 21 == 16);

        // The start is in the top door room in the east, the bottom one in
        // the west: the key's row is next to the other door room.
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0].first, 21 * doorRoom[c.west ? 1 : 0] + 8);
        EXPECT_EQ(starts[0].second, c.west ? 14 * (labySizeV - 1) + 9 : 3);
        EXPECT_EQ(mac::ReporterCount(), 0);
    }
}

// The digest of every layer and the final seed of each case's build from the
// same seed, as "digest seed" lines.
std::string BuildAll()
{
    std::ostringstream out;
    for (const Case& c : kCases) {
        LabyRoom room(c.skill);
        mainSEED = kSeed;
        BuildNewLabyrinth(c.west);
        char line[64];
        std::snprintf(line, sizeof line, "%016llx %08x\n", static_cast<unsigned long long>(LayerDigest()),
                      unsigned(mainSEED));
        out << line;
    }
    return out.str();
}

constexpr const char* kFolderVar = "GH3_LABY_BUILD_FOLDER";

// The replaying half: builds every case and writes what it got.
TEST(LabyrinthReplayChild, DISABLED_BuildsEveryCase)
{
    const char* folder = std::getenv(kFolderVar);
    ASSERT_NE(folder, nullptr) << "run by LabyrinthTest.AFreshProcessBuildsThePinnedRooms";
    std::ofstream(std::string(folder) + "/builds.txt") << BuildAll();
}

TEST(LabyrinthTest, AFreshProcessBuildsThePinnedRooms)
{
    const std::string here = BuildAll();
    // Pinned: a change here changes every recorded demo that enters a
    // labyrinth.
    EXPECT_EQ(here,
              "489fe41171489be6 05b46f3d\n25e69e5ae886c52d 05b46f3d\nb9313e7a1edd739b 00bcfa73\n"
              "d2beeed36a09ba11 00bcfa73\ndc09cb84f5af3a7b 0203a68f\n7515f71b9aa441ae 0203a68f\n"
              "8b43a328807b48e7 0a8b790a\n3a94db76940821c3 0a8b790a\n");

    filetest::TempFolder folder;
    const replay::ChildRun child =
        replay::RunChild(folder.path(), "LabyrinthReplayChild.DISABLED_BuildsEveryCase", kFolderVar, "child.txt");
    ASSERT_FALSE(child.timedOut) << child.output;
    EXPECT_EQ(child.status, 0) << child.output;
    EXPECT_EQ(replay::ReadText(folder / "builds.txt"), here) << child.output;
}

// A small room with the labyrinth's globals, for the item attempts and the
// edge variants.
class LabySmallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedRow = pieceROW;
        pieceROW = 8;
        labyWidth = 8;
        labyHeight = 6;
    }
    void TearDown() override { pieceROW = savedRow; }
    static UInt16 At(char layer, int x, int y) { return LabyPiece(layer, SInt16(x), SInt16(y)); }

    RoomFixture room{8, 6};
    SInt16 savedRow = 0;
};

TEST_F(LabySmallTest, AnItemAttemptDrawsSevenTimesOnlyOnAFreeCellWithTheCounterAtZero)
{
    mainSEED = kSeed;
    UInt8 delay = 3;
    PlaceLabyItem(2, 2, &delay);
    EXPECT_EQ(delay, 2);
    EXPECT_EQ(mainSEED, kSeed);

    delay = 0;
    SetLabyPiece(8, 2, 2, 1792);
    PlaceLabyItem(2, 2, &delay);
    PlaceLabyItem(-1, 2, &delay);  // off the room
    EXPECT_EQ(delay, 0);
    EXPECT_EQ(mainSEED, kSeed);
    EXPECT_EQ(At(8, 2, 2), 1792);

    // On a free cell: seven draws; the last hit's stamp, and eight quiet
    // calls after an item.
    const UInt32 odds[7] = {40, 40, 50, 50, 70, 80, 100};
    const UInt16 stamps[7] = {1, 2, 5, 7, 6, 4, 3};
    for (int tries = 0; tries < 400; ++tries) {
        UInt32 seed = mainSEED;
        UInt16 expected = 0;
        for (int i = 0; i < 7; ++i)
            if (UInt32(SubRandom_Seed(&seed)) % odds[i] == 0) expected = stamps[i];
        delay = 0;
        SetLabyPiece(8, 3, 3, 0);
        PlaceLabyItem(3, 3, &delay);
        ASSERT_EQ(mainSEED, seed);
        ASSERT_EQ(At(8, 3, 3), expected);
        ASSERT_EQ(delay, expected ? 8 : 0);
    }
}

TEST_F(LabySmallTest, EdgeRunsCycleFromTheirEndPieces)
{
    // Row 1: a ceiling's left end, then ceilings; row 4: floors from the
    // row's start. Column 6: a ceiling's right end above left-open walls.
    SetLabyPiece(3, 0, 1, 15504);
    for (int x = 1; x < 6; ++x) SetLabyPiece(3, x, 1, 15505);
    for (int x = 0; x < 6; ++x) SetLabyPiece(3, x, 4, 16785);
    SetLabyPiece(3, 6, 0, 15509);
    for (int y = 1; y < 6; ++y) SetLabyPiece(3, 6, y, 15765);
    SetLabyPiece(3, 7, 2, 33);
    const UInt32 seed = mainSEED;
    CycleLabyPieces();
    EXPECT_EQ(mainSEED, seed);
    const UInt16 ceilings[5] = {15505, 15506, 15507, 15508, 15505};
    for (int x = 1; x < 6; ++x) EXPECT_EQ(At(3, x, 1), ceilings[x - 1]) << x;
    for (int x = 0; x < 6; ++x) EXPECT_EQ(At(3, x, 4), 16785 + x % 4) << x;
    const UInt16 walls[5] = {16533, 15765, 16021, 16277, 16533};
    for (int y = 1; y < 6; ++y) EXPECT_EQ(At(3, 6, y), walls[y - 1]) << y;
    EXPECT_EQ(At(3, 0, 1), 15504);
    EXPECT_EQ(At(3, 6, 0), 15509);
    EXPECT_EQ(At(3, 7, 2), 33);
}

TEST_F(LabySmallTest, TexturePieceOnlyReplacesThePlainInterior)
{
    SetLabyPiece(1, 1, 1, 15757);
    SetLabyPiece(1, 2, 1, 15500);
    TexturePiece(1, 1, 15758);
    TexturePiece(2, 1, 15758);
    TexturePiece(8, 1, 15758);  // off the row: not the next row's first cell
    EXPECT_EQ(At(1, 1, 1), 15758);
    EXPECT_EQ(At(1, 2, 1), 15500);
    EXPECT_EQ(At(1, 0, 2), 0);
}

TEST(LabyrinthExitTest, LeavingFreesTheFlagsAndMayBeRepeated)
{
    labyAccess.ManualInit(24);
    inLABY = 1;
    ExitLabyrinth();
    EXPECT_EQ(labyAccess.Size(), 0u);
    EXPECT_EQ(inLABY, 0);
    inLABY = 1;
    ExitLabyrinth();
    EXPECT_EQ(labyAccess.Size(), 0u);
    EXPECT_EQ(inLABY, 0);
}

}  // namespace
