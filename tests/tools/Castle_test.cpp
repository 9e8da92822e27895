// The castle check: each fault found on a small made-up castle, the plan's
// word taken and held to, and the built rooms passing against the plan file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Files.h"
#include "game/rooms/PlacedKinds.h"
#include "tests/platform/FileTestSupport.h"
#include "tests/tools/ToolRun.h"
#include "tools/castle/Castle.h"

namespace {

using castle::Room;

// A room of 16 cells in 9 layers holding the pieces given (layer, piece),
// one a cell, with the exits given, and a start on foot (3603) in its last
// cell unless told not to.
constexpr std::size_t kStartCell = 15;
Room MadeRoom(SInt16 id, const std::string& name, std::map<std::string, SInt16> exits,
              std::initializer_list<std::pair<int, UInt16>> pieces = {}, bool start = true)
{
    Room r;
    r.id = id;
    r.name = name;
    r.cells = 16;
    r.layers.assign(9, std::vector<UInt16>(16, 0));
    SInt32 cell = 0;
    for (const auto& [layer, piece] : pieces) r.layers[std::size_t(layer)][std::size_t(cell++)] = piece;
    if (start) r.layers[8][kStartCell] = 3603;
    r.exits = std::move(exits);
    return r;
}

// The start and a hall beside it, joined by side exits, and the hall's door
// to a cellar and back.
std::vector<Room> SmallCastle()
{
    return {MadeRoom(129, "Ante Room ll", {{"Right", 130}}, {{8, 2049}}),
            MadeRoom(130, "Hall", {{"Left", 129}, {"Door0", 131}}, {{8, 2048}, {8, 1792}}),
            MadeRoom(131, "Cellar", {{"Door0", 130}}, {{8, 1792}})};
}

// A plan listing every kind (so that only the map is checked), and the
// lines given.
std::string PlanText(const std::string& lines = {}, const std::vector<std::string>& placed = {})
{
    std::string text = lines;
    for (std::size_t k = 0; k < kNumPlacedKinds; ++k)
        if (std::find(placed.begin(), placed.end(), kPlacedKinds[k].name) == placed.end())
            text += std::string("kind ") + kPlacedKinds[k].name + " -- not in the made-up castle\n";
    return text;
}

std::vector<std::string> Faults(const std::vector<Room>& rooms, const std::string& plan = PlanText())
{
    return castle::CheckCastle(rooms, castle::ReadPlan(plan));
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

// Whether one fault holds the text.
bool Finds(const std::vector<std::string>& faults, const std::string& text)
{
    return std::any_of(faults.begin(), faults.end(), [&](const std::string& f) { return f.find(text) != f.npos; });
}

Room& Find(std::vector<Room>& rooms, SInt16 id)
{
    return *std::find_if(rooms.begin(), rooms.end(), [&](const Room& r) { return r.id == id; });
}

TEST(Castle, ASmallJoinedCastlePasses)
{
    EXPECT_TRUE(Faults(SmallCastle()).empty()) << Joined(Faults(SmallCastle()));
    // A rope climbed out through the top: its exit stamp lies on the rope's
    // layer, beside the rope.
    std::vector<Room> c = SmallCastle();
    c.push_back(MadeRoom(132, "Loft", {{"Bottom", 131}}, {{8, 2051}}));
    Find(c, 131).exits["Top"] = 132;
    Find(c, 131).layers[4][5] = 2050;
    EXPECT_TRUE(Faults(c).empty()) << Joined(Faults(c));
}

// Each way that goes wrong, in a castle otherwise sound: the change and the
// fault that names it.
struct Broken {
    const char* what;
    void (*change)(std::vector<Room>&);
    const char* fault;
};

const Broken kBroken[] = {
    {"a room no way leads to", [](std::vector<Room>& c) { c.push_back(MadeRoom(132, "Loft", {})); },
     "room 132 \"Loft\" is not reached from room 129"},
    {"a side exit to a room not in the file",
     [](std::vector<Room>& c) {
         Find(c, 131).exits["Right"] = 999;
         Find(c, 131).layers[8][5] = 2049;
     },
     "room 131 \"Cellar\": its exit \"Right\" leads to room 999, which is not in the file"},
    {"a side exit without its stamp", [](std::vector<Room>& c) { Find(c, 131).exits["Left"] = 130; },
     "room 131 \"Cellar\": its exit \"Left\" leads to room 130, but no exit stamp 2048"},
    {"a side exit stamp without its destination", [](std::vector<Room>& c) { Find(c, 131).layers[8][5] = 2053; },
     "room 131 \"Cellar\": its exit stamp 2053 has no destination (\"Right2\")"},
    {"a door stamp without its destination", [](std::vector<Room>& c) { Find(c, 130).layers[8][5] = 1793; },
     "room 130 \"Hall\": its door stamp 1793 has no destination (\"Door1\")"},
    {"a door's destination without its stamp", [](std::vector<Room>& c) { Find(c, 131).exits["Door2"] = 129; },
     "room 131 \"Cellar\": its \"Door2\" leads to room 129, but no door stamp 1794"},
    {"a door with no door back",
     [](std::vector<Room>& c) {
         Find(c, 129).exits["Door3"] = 131;
         Find(c, 129).layers[8][5] = 1795;
     },
     "room 129 \"Ante Room ll\": its door 3 leads to room 131 \"Cellar\", which has no door back"},
    {"door 7's stamp without its destination", [](std::vector<Room>& c) { Find(c, 130).layers[8][5] = 1799; },
     "room 130 \"Hall\": its door stamp 1799 has no destination (\"Door7\")"},
    {"door 7 with no door back",
     [](std::vector<Room>& c) {
         Find(c, 129).exits["Door7"] = 131;
         Find(c, 129).layers[8][5] = 1799;
     },
     "room 129 \"Ante Room ll\": its door 7 leads to room 131 \"Cellar\", which has no door back"},
    {"a door whose only way back is a side exit",
     [](std::vector<Room>& c) {
         Find(c, 129).exits["Door3"] = 131;
         Find(c, 129).layers[8][5] = 1795;
         Find(c, 131).exits["Left"] = 129;
         Find(c, 131).layers[8][5] = 2048;
     },
     "room 129 \"Ante Room ll\": its door 3 leads to room 131 \"Cellar\", which has no door back"},
    {"a fall into a room not in the file", [](std::vector<Room>& c) { Find(c, 131).layers[8][5] = 2573; },
     "room 131 \"Cellar\": its drop stamp 2573 leads to \"Dungeon\", which is not in the file"},
    {"a labyrinth whose neighbour has no door into it",
     [](std::vector<Room>& c) {
         Find(c, 130).exits["Door1"] = 136;
         Find(c, 130).layers[8][5] = 1793;
         c.push_back(MadeRoom(136, "East Labyrinth", {}));
         c.push_back(MadeRoom(148, "Trouble 3", {{"Left", 130}}, {{8, 2048}}));
         c.push_back(MadeRoom(141, "Wizard's Study", {}));
     },
     "room 148 \"Trouble 3\" lies beside \"East Labyrinth\" (its door 0) but has no door into it"},
    {"a labyrinth's fixed door to a room not in the file",
     [](std::vector<Room>& c) {
         Find(c, 130).exits["Door1"] = 136;
         Find(c, 130).layers[8][5] = 1793;
         c.push_back(MadeRoom(136, "East Labyrinth", {}));
     },
     "room 136 \"East Labyrinth\": its fixed door 0 leads to room 148, which is not in the file"},
    {"the hedge maze's near room without a way in",
     [](std::vector<Room>& c) {
         c.push_back(MadeRoom(174, "Hedge Maze", {}));
         c.push_back(MadeRoom(175, "Giant Tree", {{"Left", 131}}, {{8, 2048}}));
         c.push_back(MadeRoom(176, "Courtyard", {}));
     },
     "room 175 \"Giant Tree\" lies at the hedge maze's entrance but has no way into it"},
    {"a room without a start", [](std::vector<Room>& c) { Find(c, 131).layers[8][kStartCell] = 0; },
     "room 131 \"Cellar\" has no start"},
    {"a start on a layer other than the stamps'",
     [](std::vector<Room>& c) {
         Find(c, 130).layers[8][kStartCell] = 0;
         Find(c, 130).layers[6][kStartCell] = 3603;
     },
     "room 130 \"Hall\" has no start"},
};

class CastleFault : public ::testing::TestWithParam<Broken> {};

TEST_P(CastleFault, IsNamed)
{
    std::vector<Room> c = SmallCastle();
    GetParam().change(c);
    const std::vector<std::string> faults = Faults(c);
    EXPECT_TRUE(Finds(faults, GetParam().fault)) << Joined(faults);
}

INSTANTIATE_TEST_SUITE_P(Castle, CastleFault, ::testing::ValuesIn(kBroken),
                         [](const ::testing::TestParamInfo<Broken>& info) {
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

// The game's own ways join rooms no exit of their data names: the
// labyrinth's fixed doors, falls by the drop stamps, the maze's two ends and
// the ending's rooms after the throne room.
TEST(Castle, TheGamesOwnWaysReachRooms)
{
    std::vector<Room> c = SmallCastle();
    // The cellar leads on to Trouble 3, whose door 0 and the East
    // Labyrinth's fixed door 0 join them; Trouble 3's drop stamp falls into
    // the Dungeon.
    Find(c, 131).exits["Right"] = 148;
    Find(c, 131).layers[8][5] = 2049;
    c.push_back(MadeRoom(148, "Trouble 3", {{"Left", 131}, {"Door0", 136}}, {{8, 2048}, {8, 1792}, {8, 2573}}));
    // The labyrinths and the maze, made on entry, have no start of their
    // own; the flying machine's start counts as one.
    c.push_back(MadeRoom(136, "East Labyrinth", {}, {}, false));
    c.push_back(MadeRoom(142, "Dungeon", {{"Right", 175}}, {{8, 2049}}, false));
    Find(c, 142).layers[8][kStartCell] = 3602;
    // The hedge maze from Giant Tree, its end in the Courtyard, which leads
    // to the throne room; the ending's rooms follow it. The Courtyard's door
    // into the maze's far side needs no door back: the maze's last row is
    // the way back.
    c.push_back(MadeRoom(175, "Giant Tree", {{"Left", 142}, {"Door0", 174}}, {{8, 2048}, {8, 1792}}));
    c.push_back(MadeRoom(174, "Hedge Maze", {}, {}, false));
    c.push_back(MadeRoom(176, "Courtyard", {{"Right", 133}, {"Door0", 174}}, {{8, 2049}, {8, 1792}}));
    c.push_back(MadeRoom(133, "Morvask's Throne Room", {{"Left", 176}}, {{8, 2048}}));
    c.push_back(MadeRoom(180, "The End 2", {}));
    c.push_back(MadeRoom(181, "The End", {}));
    // The labyrinth's other door leads to Wizard's Study, which is planned.
    const std::string plan = PlanText("room 141 Wizard's Study -- the wizard's area\n");
    EXPECT_TRUE(Faults(c, plan).empty()) << Joined(Faults(c, plan));
}

// The plan's word is taken, and held to: a listed room that is reached and a
// listed kind that is placed fail, as does a line the check cannot read.
TEST(Castle, ThePlanExcusesWhatItListsAndNothingMore)
{
    std::vector<Room> c = SmallCastle();
    c.push_back(MadeRoom(132, "Loft", {{"Door0", 999}}, {{8, 1792}}));
    EXPECT_TRUE(Faults(c, PlanText("room 132 Loft -- not yet joined\nroom 999 Tower -- not built yet\n")).empty());

    EXPECT_TRUE(Finds(Faults(SmallCastle(), PlanText("room 131 Cellar -- not yet joined\n")),
                      "room 131 \"Cellar\" is listed in the plan but is reached"));
    EXPECT_TRUE(Finds(Faults(SmallCastle(), PlanText("room 131 Attic -- not yet joined\n")),
                      "the plan lists room 131 as \"Attic\", but the file's is \"Cellar\""));

    // A one-way door the plan names needs no door back.
    c = SmallCastle();
    Find(c, 129).exits["Door3"] = 131;
    Find(c, 129).layers[8][5] = 1795;
    EXPECT_TRUE(Faults(c, PlanText("oneway 129 Door3 -- a trapdoor into the cellar\n")).empty());

    // Kinds: one in no room and not listed, one listed but placed.
    Find(c, 130).layers[8][6] = 1291;  // the gargoyle
    const std::vector<std::string> kinds = Faults(SmallCastle(), PlanText({}, {"Bat"}));
    EXPECT_TRUE(Finds(kinds, "kind \"Bat\" (creature) is placed in no room and the plan does not list it"))
        << Joined(kinds);
    const std::vector<std::string> placed = Faults(c, PlanText("oneway 129 Door3 -- a trapdoor into the cellar\n"));
    EXPECT_TRUE(Finds(placed, "kind \"Gargoyle\" is listed in the plan but room 130 \"Hall\" holds it"))
        << Joined(placed);

    const castle::Plan bad = castle::ReadPlan(
        "room 140 Kitchen\nkind Dragonfly -- somewhere\nkind Bat -- a\nkind Bat -- b\nroom x -- why\nspawn 3 -- why\n");
    const std::string read = Joined(bad.faults);
    for (const char* f : {"line 1: \"room 140 Kitchen\" gives no reason", "line 2: no kind is named \"Dragonfly\"",
                          "line 4: kind \"Bat\" is listed twice", "line 5: \"x\" does not start with a room number",
                          "line 6: an item is \"room\", \"kind\" or \"oneway\""})
        EXPECT_NE(read.find(f), std::string::npos) << f << "\n" << read;
    EXPECT_TRUE(Finds(Faults(SmallCastle(), PlanText("kind Dragonfly -- x\n")), "the plan: line 1"));
}

// The plan names kinds by their names and the census counts a piece for
// one kind: no two kinds share a name or a piece of a layer.
TEST(Castle, EachKindHasItsOwnNameAndPieces)
{
    std::map<std::string, int> names;
    std::map<std::pair<int, UInt16>, std::string> owner;
    for (std::size_t k = 0; k < kNumPlacedKinds; ++k) {
        const PlacedKind& kind = kPlacedKinds[k];
        EXPECT_EQ(++names[kind.name], 1) << kind.name;
        EXPECT_TRUE(kind.layer >= 0 && kind.layer <= 8) << kind.name;
        for (const auto& span : kind.spans) {
            if (span[0] == 0) break;
            EXPECT_LE(span[0], span[1]) << kind.name;
            for (UInt32 p = span[0]; p <= span[1]; ++p) {
                const auto [at, fresh] = owner.emplace(std::make_pair(int(kind.layer), UInt16(p)), kind.name);
                EXPECT_TRUE(fresh) << kind.name << " and " << at->second << " share piece " << p;
            }
        }
    }
}

// The machinery, traps and ladders the census holds beside the creatures
// and items: each counted by every piece that places it, and its loss from
// the one room holding it fails the check.
struct HeldKind {
    const char* kind;
    const char* what;
    int layer;
    std::vector<UInt16> pieces;
};
const HeldKind kHeldKinds[] = {
    {"Conveyor belt", "mechanism", 6, {2424, 2427, 2435, 2680, 2685, 2691}},
    {"Hanging weight", "trap", 7, {4048, 4303, 4305}},
    {"Rope winch", "mechanism", 4, {28}},
    {"Spike wall", "trap", 4, {1309, 1565}},
    {"Ladder", "mechanism", 8, {2816, 2817, 2818, 2819}},
};

std::string LostKind(const HeldKind& h)
{
    return std::string("kind \"") + h.kind + "\" (" + h.what + ") is placed in no room and the plan does not list it";
}

TEST(Castle, LosingTheLastOfAKindFailsTheCheck)
{
    for (const HeldKind& h : kHeldKinds) {
        const std::string plan = PlanText({}, {h.kind});
        for (UInt16 piece : h.pieces) {
            SCOPED_TRACE(std::string(h.kind) + " " + std::to_string(piece));
            std::vector<Room> c = SmallCastle();
            Find(c, 131).layers[std::size_t(h.layer)][9] = piece;
            EXPECT_TRUE(Faults(c, plan).empty()) << Joined(Faults(c, plan));
            Find(c, 131).layers[std::size_t(h.layer)][9] = 0;
            EXPECT_TRUE(Finds(Faults(c, plan), LostKind(h))) << Joined(Faults(c, plan));
        }
    }
}

// The built castle holds each of them, and taking it out of every room
// that holds it fails the check against the plan file.
TEST(Castle, TheBuiltCastleMissesEachOfTheseKindsWhenItIsGone)
{
    FileClass levels;
    levels.Init();
    levels.spec = filetest::SpecIn(GH3_DATA_FOLDER, "GH3 Levels");
    ASSERT_EQ(OpenFile(&levels, 0, 0, 0), mac::noErr);
    const std::vector<Room> built = castle::ReadRooms(levels);
    CloseFile(&levels);
    std::ifstream in(GH3_CASTLE_PLAN);
    std::stringstream text;
    text << in.rdbuf();
    const castle::Plan plan = castle::ReadPlan(text.str());
    ASSERT_TRUE(Faults(built, text.str()).empty()) << Joined(Faults(built, text.str()));

    for (const HeldKind& h : kHeldKinds) {
        SCOPED_TRACE(h.kind);
        const PlacedKind* kind = std::find_if(kPlacedKinds, kPlacedKinds + kNumPlacedKinds,
                                              [&](const PlacedKind& k) { return std::string(k.name) == h.kind; });
        ASSERT_NE(kind, kPlacedKinds + kNumPlacedKinds);
        std::vector<Room> c = built;
        int taken = 0;
        for (Room& r : c) {
            if (r.layers.size() <= std::size_t(h.layer)) continue;
            for (UInt16& piece : r.layers[std::size_t(h.layer)])
                if (kind->Places(SInt8(h.layer), piece)) {
                    piece = 0;
                    ++taken;
                }
        }
        EXPECT_GT(taken, 0) << "the built castle holds it";
        EXPECT_TRUE(Finds(castle::CheckCastle(c, plan), LostKind(h))) << Joined(castle::CheckCastle(c, plan));
    }
}

// The census lists each kind with the rooms holding it, or the plan's word.
TEST(Castle, TheCensusNamesTheRoomsOfEachKind)
{
    std::vector<Room> c = SmallCastle();
    Find(c, 131).layers[6][7] = 12080;  // the villain's marker, on layer 6
    Find(c, 130).layers[8][8] = 1290;   // a dragon
    Find(c, 131).layers[8][8] = 1289;   // and another
    const std::string census = castle::Census(c, castle::ReadPlan("kind Bat -- the belfry\n"));
    EXPECT_NE(census.find("Villain (boss, layer 6: 12080): room 131 \"Cellar\"\n"), std::string::npos) << census;
    EXPECT_NE(census.find("Dragon (boss, layer 8: 1289-1290): room 130 \"Hall\", room 131 \"Cellar\"\n"),
              std::string::npos)
        << census;
    EXPECT_NE(census.find("Bat (creature, layer 8: 256 512 768): planned: the belfry\n"), std::string::npos) << census;
    EXPECT_NE(census.find("Gargoyle (boss, layer 8: 1291): in no room\n"), std::string::npos) << census;
}

// The built rooms hold together against the plan file, silently; the census
// is printed on asking.
TEST(Castle, TheBuiltRoomsPassAgainstThePlan)
{
    using namespace tooltest;
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 " + Quoted(GH3_DATACHECK_PATH) + " --castle " +
                                Quoted(GH3_CASTLE_PLAN) + " " + Quoted(GH3_DATA_FOLDER);
    const Outcome run = RunCommand(command);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "");
    const Outcome census = RunCommand(command + " --census");
    EXPECT_EQ(census.status, 0) << census.output;
    EXPECT_NE(census.output.find("Dragon (boss, layer 8: 1289-1290): room 134 \"Dragon's Lair\""), std::string::npos)
        << census.output;
}

}  // namespace
