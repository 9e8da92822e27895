// The rooms under the keep, "Cave Dungeon" and "Trouble 3", played from the
// built data: their traps and creatures come up where a player meets them,
// the ladders take the hero between their two floors, the side exit between
// them and the labyrinths' doors arrive where the rooms name, and the loose
// bricks of "Trouble 3" sink the spike wall that shuts its lower floor.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <utility>

#include "engine/rooms/Levels.h"
#include "game/creatures/Rocks.h"
#include "game/hero/HeroShared.h"
#include "game/render/FreeQuads.h"
#include "game/rooms/Activators.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"
#include "platform/Events.h"
#include "tests/game/rooms/BuiltGame.h"

namespace {
namespace underkeep {

#if defined(GH3_DATA_FOLDER)

constexpr int kLeft = mac::scan::A, kRight = mac::scan::D, kUp = mac::scan::W, kDown = mac::scan::S;
// The two floors' surfaces of both rooms: the upper floor is row 13, the
// lower row 25.
constexpr SInt16 kUpper = 416, kLower = 800;

std::string Where()
{
    std::string name(reinterpret_cast<const char*>(levelNAME) + 1, levelNAME[0]);
    return "\"" + name + "\" hero x " + std::to_string(CentreX(HERO.rect)) + " feet " +
           std::to_string(HERO.rect.bottom) + " action " + std::to_string(HERO.action);
}

bool InRoom(const char* name)
{
    const std::string here(reinterpret_cast<const char*>(levelNAME) + 1, levelNAME[0]);
    return here == name;
}

UInt16 Piece(int layer, int column, int row)
{
    return mainLEVEL.GetPiece(char(layer), row * mainLEVEL.sizeX + column);
}

template <typename Pool, typename Test>
int Count(Pool& pool, Test test)
{
    int n = 0;
    for (UInt32 i = 0; i < pool.Size(); ++i)
        if (pool[i].on && test(pool[i])) ++n;
    return n;
}

class UnderTheKeep : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(std::string(GH3_DATA_FOLDER) + "/GH3 Levels"))
            GH3_MISSING() << "no built data at " << GH3_DATA_FOLDER;
        ASSERT_TRUE(game.Boot(GH3_DATA_FOLDER));
    }
    void TearDown() override { game.Shutdown(); }

    // The room entered by its start, the hero left standing.
    void Enter(const char* room)
    {
        game.EnterRoom(room);
        ASSERT_TRUE(InRoom(room)) << Where();
        ASSERT_TRUE(game.PlayUntil({}, 120, BuiltGame::HeroStandsStill)) << Where();
    }
    // The hero put down standing with his centre on x and his feet on floor.
    void PutHero(SInt16 x, SInt16 floor)
    {
        OffsetSprite(HERO, SInt16(x - CentreX(HERO.rect)), SInt16(floor - HERO.rect.bottom));
        // Put down, not fallen: no fall measured from where he stood before.
        HERO.fallTop = HERO.rect.bottom;
        ASSERT_TRUE(game.PlayUntil({}, 60, BuiltGame::HeroStandsStill)) << Where();
    }
    template <typename Done>
    bool Play(std::initializer_list<int> keys, int limit, Done done)
    {
        return game.PlayUntil(keys, limit, done);
    }
    // The mutants, whose touch kills, and their marker taken out of the room.
    static void NoMutants()
    {
        for (UInt32 i = 0; i < _MUTANT.Size(); ++i) _MUTANT[i].on = 0;
        for (SInt32 cell = 0; cell < mainLEVEL.NumPieces(); ++cell)
            if (mainLEVEL.GetPiece(8, cell) == 267) mainLEVEL.SetPiece(8, cell, 0);
    }
    // Up pressed where the hero stands until he turns to a door, then let
    // go (held on, he would go back in at once) until he is in another room.
    void ThroughDoor()
    {
        const std::string from(reinterpret_cast<const char*>(levelNAME) + 1, levelNAME[0]);
        ASSERT_TRUE(Play({kUp}, 30, [] { return HERO.action != standFRAME_ID; })) << "no door: " << Where();
        ASSERT_TRUE(Play({}, 240, [&] { return !InRoom(from.c_str()); })) << "the door led nowhere: " << Where();
        ASSERT_TRUE(Play({}, 240, BuiltGame::HeroStandsStill)) << Where();
    }

    BuiltGame game;
};

TEST_F(UnderTheKeep, TheCaveDungeonsTrapsAndCreaturesAreInPlace)
{
    Enter("Cave Dungeon");
    EXPECT_EQ(mainLEVEL.sizeX, 20);
    EXPECT_EQ(mainLEVEL.sizeY, 26);
    EXPECT_EQ(HERO.rect.bottom, kUpper) << Where();
    // The ladder down from the upper floor's right end: its head over the
    // floor, its rungs through the floor to the lower floor.
    EXPECT_EQ(Piece(4, 18, 12), 2936);
    for (int row = 13; row <= 24; ++row) EXPECT_NE(Piece(4, 18, row), 0) << "no rung in row " << row;
    // The trap door in the upper floor is shut as he comes in and falls open
    // within two seconds.
    EXPECT_EQ(Piece(3, 12, 13), 1320);
    Play({}, 90, [] { return false; });
    EXPECT_EQ(Piece(3, 12, 13), 1576);
    EXPECT_EQ(Piece(3, 13, 13), 1577);
    EXPECT_EQ(Count(_EYE, [](const SpriteGH& e) { return e.kind == 1; }), 1) << "no slime eye";
    EXPECT_EQ(Count(_MUTANT, [](const SpriteGH&) { return true; }), 1) << "no mutant on the upper floor";
    EXPECT_TRUE(swingBLADE.active) << "no swinging blade";
    // It swings in the lower floor's tunnel at the height of a hero walking
    // under it (his rect 40 pixels tall, his feet on the floor).
    Play({}, 7, [] { return false; });
    EXPECT_GT(swingBLADE.hitRect.bottom, kLower - 40);
    EXPECT_LT(swingBLADE.hitRect.top, kLower - 16);
    EXPECT_NEAR((swingBLADE.hitRect.left + swingBLADE.hitRect.right) / 2, 8 * 32 + 16, 32);
    EXPECT_EQ(Count(_TRAP, [](const SpriteGH& t) { return t.action == spikesFRAME_ID; }), 2);
}

// Each room's ladder between its floors: down key at its head takes the
// hero to the lower floor, up key at its foot back to the upper floor.
class UnderTheKeepLadders : public UnderTheKeep, public ::testing::WithParamInterface<std::pair<const char*, SInt16>> {};

TEST_P(UnderTheKeepLadders, JoinTheTwoFloors)
{
    Enter(GetParam().first);
    NoMutants();
    PutHero(SInt16(32 * GetParam().second + 16), kUpper);
    ASSERT_TRUE(Play({kDown}, 120, [] { return HERO.action == climbFRAME_ID; })) << "no climb down: " << Where();
    ASSERT_TRUE(Play({kDown}, 900, BuiltGame::HeroStandsStill)) << "the climb down never ended: " << Where();
    // The ladder's foot stands on a block of stone, which he stands a pixel
    // into.
    EXPECT_NEAR(HERO.rect.bottom, kLower, 1) << Where();
    ASSERT_TRUE(Play({kUp}, 120, [] { return HERO.action == climbFRAME_ID; })) << "no climb up: " << Where();
    ASSERT_TRUE(Play({kUp}, 900, BuiltGame::HeroStandsStill)) << "the climb up never ended: " << Where();
    EXPECT_EQ(HERO.rect.bottom, kUpper) << Where();
}

INSTANTIATE_TEST_SUITE_P(Rooms, UnderTheKeepLadders,
                         ::testing::Values(std::make_pair("Cave Dungeon", SInt16(18)), std::make_pair("Trouble 3", SInt16(14))),
                         [](const auto& info) { return std::string(info.param.first[0] == 'C' ? "CaveDungeon" : "Trouble3"); });

// The lower floors of the two rooms join at a side exit; each way the hero
// arrives at the other room's side on its lower floor.
TEST_F(UnderTheKeep, TheLowerFloorsJoinTheTwoRooms)
{
    Enter("Cave Dungeon");
    PutHero(17 * 32, kLower);
    ASSERT_TRUE(Play({kRight}, 240, [] { return InRoom("Trouble 3"); })) << Where();
    ASSERT_TRUE(Play({}, 240, BuiltGame::HeroStandsStill)) << Where();
    EXPECT_EQ(HERO.rect.bottom, kLower) << Where();
    EXPECT_LT(CentreX(HERO.rect), 64) << Where();
    ASSERT_TRUE(Play({kLeft}, 240, [] { return InRoom("Cave Dungeon"); })) << Where();
    ASSERT_TRUE(Play({}, 240, BuiltGame::HeroStandsStill)) << Where();
    EXPECT_EQ(HERO.rect.bottom, kLower) << Where();
    EXPECT_GT(CentreX(HERO.rect), 576) << Where();
}

// Each door into a labyrinth, and the labyrinth's door of the same number
// back: the hero comes out where he went in.
struct LabyrinthDoor {
    const char* room;
    const char* labyrinth;
    SInt16 column;  // the door's left column
    SInt16 floor;   // its floor's surface
};

class UnderTheKeepDoors : public UnderTheKeep, public ::testing::WithParamInterface<LabyrinthDoor> {};

TEST_P(UnderTheKeepDoors, LeadIntoTheLabyrinthAndBack)
{
    const LabyrinthDoor& d = GetParam();
    Enter(d.room);
    PutHero(SInt16(32 * d.column + 32), d.floor);
    ThroughDoor();
    ASSERT_TRUE(InRoom(d.labyrinth)) << Where();
    // Through the labyrinth's door he came out of, back.
    ThroughDoor();
    ASSERT_TRUE(InRoom(d.room)) << Where();
    EXPECT_EQ(HERO.rect.bottom, d.floor) << Where();
    EXPECT_NEAR(CentreX(HERO.rect), 32 * d.column + 32, 24) << Where();
}

const LabyrinthDoor kLabyrinthDoors[] = {
    {"Cave Dungeon", "West Labyrinth", 3, kUpper},
    {"Trouble 3", "East Labyrinth", 3, kUpper},
    {"Dragon's Lair", "West Labyrinth", 8, 292},
    {"Wizard's Study", "East Labyrinth", 8, 384},
};
INSTANTIATE_TEST_SUITE_P(Rooms, UnderTheKeepDoors, ::testing::ValuesIn(kLabyrinthDoors),
                         [](const ::testing::TestParamInfo<LabyrinthDoor>& info) {
                             std::string name;
                             for (const char* c = info.param.room; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

// The two loose bricks over the spike wall broken (as a thrown rock breaks
// them), the wall sinks and the lower floor opens to the hero.
TEST_F(UnderTheKeep, TheLooseBricksSinkTheSpikeWall)
{
    Enter("Trouble 3");
    EXPECT_EQ(Piece(4, 8, 23), 1309);
    EXPECT_EQ(Piece(4, 8, 24), 1565);
    PutHero(5 * 32, kLower);
    ASSERT_EQ(BreakBrick(21 * 20 + 8), 1);
    Play({}, 10, [] { return false; });
    EXPECT_FALSE(BARRIER.on) << "the first brick sank the wall";
    ASSERT_EQ(BreakBrick(22 * 20 + 8), 1);
    ASSERT_TRUE(Play({}, 5, [] { return BARRIER.on && BARRIER.action == spikewallFRAME_ID; })) << "no spike wall";
    EXPECT_EQ(Piece(4, 8, 23), 0);
    EXPECT_EQ(Piece(4, 8, 24), 1053);
    ASSERT_TRUE(Play({}, 120, [] { return !BARRIER.on; })) << "the wall never sank";
    ASSERT_TRUE(Play({kRight}, 240, [] { return CentreX(HERO.rect) > 12 * 32; })) << Where();
    EXPECT_TRUE(HERO.alive) << Where();
}

// The slaves hang on the back wall of the upper floor and watch the hero
// who walks past them.
TEST_F(UnderTheKeep, TheSlavesWatchTheHeroGoingBy)
{
    Enter("Trouble 3");
    ASSERT_TRUE(SLAVES.present);
    EXPECT_EQ(SLAVES.heads[0].left, 7 * 32 - 12);
    PutHero(16 * 32, kUpper);
    // The whip henchman who works them, whose lash would drive the hero off.
    for (UInt32 i = 0; i < _HENCH.Size(); ++i) _HENCH[i].on = 0;
    Play({}, 30, [] { return false; });
    EXPECT_EQ(SLAVES.state, 0) << Where();
    PutHero(9 * 32, kUpper);
    EXPECT_TRUE(Play({}, 60, [] { return SLAVES.state == 1; })) << Where();
}

// Left alone, the whip henchman lashes the slaves: his lash lands on their
// bodies, and they cry out and flinch (pose 1) at each lash of his bouts.
TEST_F(UnderTheKeep, TheWhipHenchmansLashMakesTheSlavesFlinch)
{
    Enter("Trouble 3");
    // Far from him and out of the slaves' zone, on the upper floor.
    PutHero(17 * 32, kUpper);
    ASSERT_EQ(Count(_HENCH, [](const Henchman& h) { return h.kind == 0 && h.alive; }), 1) << Where();
    int flinches = 0;
    bool wasStruck = false;
    Play({}, 400, [&] {
        const bool struck = SLAVES.pose == 1;
        flinches += struck && !wasStruck;
        wasStruck = struck;
        return false;
    });
    EXPECT_GE(flinches, 2) << Where();
    EXPECT_TRUE(HERO.alive) << Where();
}

// What "Trouble 3" holds beside the slaves comes to life where its marker
// stands: the rat and the treasure behind the spike wall, the whip henchman
// by the slaves on the upper floor.
TEST_F(UnderTheKeep, TheRatTheTreasureAndTheWhipHenchmanComeToLife)
{
    Enter("Trouble 3");
    struct Placed {
        const char* what;
        int column, row;
        int (*count)(SInt32 cell);
    };
    static const Placed kPlaced[] = {
        {"rat", 11, 24,
         [](SInt32 cell) { return Count(_PEST, [&](const SpriteGH& p) { return p.markerCell == cell && p.markerPiece == 257; }); }},
        {"treasure", 17, 24,
         [](SInt32 cell) {
             return Count(_ITEM, [&](const ItemGH& i) { return i.homeIndex == cell && i.action == treasureFRAME_ID; });
         }},
        {"whip henchman", 10, 12,
         [](SInt32 cell) { return Count(_HENCH, [&](const Henchman& h) { return h.homeIndex == cell && h.alive; }); }},
    };
    for (const Placed& p : kPlaced) {
        SCOPED_TRACE(p.what);
        PutHero(SInt16(p.row == 24 ? 5 * 32 : 16 * 32), p.row == 24 ? kLower : kUpper);
        EXPECT_EQ(p.count(p.row * 20 + p.column), 1) << Where();
    }
    EXPECT_EQ(Piece(4, 17, 24), 0) << "the treasure's piece stays behind its sprite";
}

// What comes by itself (the hero kept in health while he waits): the slime
// eye's acid lands in puddles on the upper floor, the mutant takes its rope
// down, and with the hero on the lower floor rats and snakes drop in at the
// top of the view, through the trap door's hole, and the snake hole there
// is at work.
TEST_F(UnderTheKeep, TheCaveDungeonsCreaturesComeByThemselves)
{
    Enter("Cave Dungeon");
    PutHero(6 * 32, kUpper);
    const auto seen = [](Array<SpriteGH>& pool, auto test) {
        return [&pool, test] {
            HERO.health = 100;
            return Count(pool, test) > 0;
        };
    };
    EXPECT_TRUE(Play({}, 1200, seen(_FIRE, [](const SpriteGH& f) { return f.action == acidpuddleFRAME_ID; })))
        << "no acid puddle";
    // The eye, which glides over him and drips on him, and its acid out of
    // his way.
    for (UInt32 i = 0; i < _EYE.Size(); ++i) _EYE[i].on = 0;
    for (UInt32 i = 0; i < _FIRE.Size(); ++i) _FIRE[i].on = 0;
    EXPECT_TRUE(Play({}, 3600, seen(_MUTANT, [](const SpriteGH& m) { return m.action == mutclimbFRAME_ID; })))
        << "the mutant never took the rope";
    NoMutants();
    PutHero(17 * 32, kLower);
    EXPECT_TRUE(Play({}, 3600, seen(_PEST, [](const SpriteGH& p) {
        return CentreX(p.rect) >= 12 * 32 && CentreX(p.rect) < 14 * 32 && p.rect.bottom < kLower - 32;
    }))) << "nothing dropped in" << Where();
    // The snake hole at the lower floor's left end keeps its snakes coming.
    int holes = 0;
    for (UInt32 i = 0; i < _GENER.Size(); ++i) holes += _GENER[i].enabled && _GENER[i].stamp == 266;
    EXPECT_EQ(holes, 1) << "no snake hole";
}

// The trap door's hole, two cells wide, is jumped at a run: the hero lands
// on the floor beyond it, on his way to the ladder.
TEST_F(UnderTheKeep, TheTrapDoorsHoleIsJumpedAtARun)
{
    Enter("Cave Dungeon");
    NoMutants();
    for (UInt32 i = 0; i < _EYE.Size(); ++i) _EYE[i].on = 0;
    PutHero(6 * 32, kUpper);
    ASSERT_TRUE(Play({}, 120, [] { return Piece(3, 12, 13) == 1576; })) << "the trap door never fell open";
    ASSERT_TRUE(Play({kRight}, 240, [] { return HERO.rect.right >= 12 * 32 - 4; })) << Where();
    Play({kRight, mac::scan::Space}, 3, [] { return false; });
    ASSERT_TRUE(Play({kRight}, 120, [] { return CentreX(HERO.rect) > 15 * 32; })) << Where();
    ASSERT_TRUE(Play({}, 120, BuiltGame::HeroStandsStill)) << Where();
    EXPECT_EQ(HERO.rect.bottom, kUpper) << Where();
    EXPECT_TRUE(HERO.alive) << Where();
}

#endif

}  // namespace underkeep
}  // namespace
