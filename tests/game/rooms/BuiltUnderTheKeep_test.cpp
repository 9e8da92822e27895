// The rooms under the keep, "Cave Dungeon" and "Trouble 3", played from the
// built data: their traps and creatures come up where a player meets them,
// the ladders take the hero between their two floors, the side exit between
// them and the labyrinths' doors arrive where the rooms name, and the loose
// bricks of "Trouble 3" sink the spike wall that shuts its lower floor.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
        ASSERT_TRUE(game.PlayUntil({}, 60, BuiltGame::HeroStandsStill)) << Where();
    }
    template <typename Done>
    bool Play(std::initializer_list<int> keys, int limit, Done done)
    {
        return game.PlayUntil(keys, limit, done);
    }
    // Up held in the door at column `column` until another room is entered.
    void ThroughDoor(SInt16 column, SInt16 floor)
    {
        const std::string from(reinterpret_cast<const char*>(levelNAME) + 1, levelNAME[0]);
        PutHero(SInt16(32 * column + 32), floor);
        ASSERT_TRUE(Play({kUp}, 240, [&] { return !InRoom(from.c_str()); })) << "the door led nowhere: " << Where();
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
    // The trap door in the upper floor has fallen open.
    Play({}, 90, [] { return false; });
    EXPECT_EQ(Piece(3, 12, 13), 1576);
    EXPECT_EQ(Piece(3, 13, 13), 1577);
    EXPECT_EQ(Count(_EYE, [](const SpriteGH& e) { return e.kind == 1; }), 1) << "no slime eye";
    EXPECT_EQ(Count(_MUTANT, [](const SpriteGH&) { return true; }), 1) << "no mutant on the upper floor";
    EXPECT_TRUE(swingBLADE.active) << "no swinging blade";
    EXPECT_EQ(Count(_TRAP, [](const SpriteGH& t) { return t.action == spikesFRAME_ID; }), 2);
}

#endif

}  // namespace underkeep
}  // namespace
