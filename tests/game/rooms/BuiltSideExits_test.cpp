// Every side exit of the built rooms walked as a player walks it: the hero
// set one cell inside the exit's stamp, on its floor, walks out; he must
// arrive in the room the exit names, at the stamp of the matching side, and
// stand there for some seconds without losing more than a point of health
// or being moved. A fault names the room, the exit and what went wrong.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/rooms/Levels.h"
#include "game/hero/HeroShared.h"
#include "game/rooms/LevelExtraData.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomLinks.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"
#include "platform/Events.h"
#include "platform/Resources.h"
#include "tests/game/rooms/BuiltGame.h"
#include "tools/castle/Castle.h"

namespace {
// The test's own names, apart from those of the tests built with it.
namespace sideexits {

#if defined(GH3_DATA_FOLDER)

constexpr SInt16 kCell = 32;
constexpr int kKeyLeft = mac::scan::A, kKeyRight = mac::scan::D;
// Frames are logic ticks of 1/15 s: how long he may take to reach the exit,
// to come to a stand after arriving, and how long he then stands.
constexpr int kWalkFrames = 150, kSettleFrames = 90, kStandFrames = 4 * 15;

// The side exits walked through sideways: the exit key, its stamp, the
// stamp of the matching side in the room beyond, and the way out.
struct Side {
    const char* key;
    UInt16 stamp, partner;
    SInt8 out;  // -1 left, +1 right
};
constexpr Side kSides[] = {
    {"Left", 2048, 2049, -1}, {"Right", 2049, 2048, 1}, {"Left2", 2052, 2053, -1}, {"Right2", 2053, 2052, 1}};

// One exit to walk: the room, the side, the stamp's cell and where the data
// says it leads.
struct Exit {
    std::string room;
    const Side* side;
    SInt32 cell;
    SInt16 to;
};

std::string Name(const unsigned char* p)
{
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

// The side exits of the built rooms, read from their records as the castle
// check reads them: each exit that leads somewhere, at each of its stamps.
std::vector<Exit> AllExits()
{
    std::vector<Exit> exits;
    for (const castle::Room& room : castle::ReadRooms(gh3LevelsFILE))
        for (const Side& s : kSides) {
            const auto to = room.exits.find(s.key);
            if (to == room.exits.end() || to->second == 0) continue;
            for (SInt32 cell = 0; cell < room.cells; ++cell)
                if (room.Piece(8, cell) == s.stamp) exits.push_back(Exit{room.name, &s, cell, to->second});
        }
    return exits;
}

class BuiltSideExits : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(std::string(GH3_DATA_FOLDER) + "/GH3 Levels"))
            GH3_MISSING() << "no built data at " << GH3_DATA_FOLDER;
        ASSERT_TRUE(game.Boot(GH3_DATA_FOLDER));
        game.EnterRoom(Name(kStartRoom).c_str());
        fullHealth = HERO.health;
        lives = heroFILE.info.currentLives;
    }
    void TearDown() override
    {
        game.Shutdown();
    }

    // Into the room by its name, as the game's own entries go.
    void Enter(const std::string& room)
    {
        Str255 name;
        CToPStr(room.c_str(), name);
        game.HoldKeys({});
        // Each walk from the same random draws, health and lives, so that no
        // walk depends on those before it.
        mainSEED = 0;
        HERO.health = fullHealth;
        heroFILE.info.currentLives = lives;
        ASSERT_EQ(GoToLevel(name, 0, 0), 1) << room;
    }

    // The cells of layer 8 holding the stamp.
    static std::vector<SInt32> StampCells(UInt16 stamp)
    {
        std::vector<SInt32> cells;
        for (SInt32 c = 0; c < mainLEVEL.NumPieces(); ++c)
            if (mainLEVEL.GetPiece(8, c) == stamp) cells.push_back(c);
        return cells;
    }

    static std::string Where()
    {
        return " (now in \"" + Name(levelNAME) + "\", hero x " + std::to_string(CentreX(HERO.rect)) + " feet " +
               std::to_string(HERO.rect.bottom) + " action " + std::to_string(HERO.action) + " health " +
               std::to_string(HERO.health) + ")";
    }

    std::string Walk(const Exit& e);

    BuiltGame game;
    SInt16 fullHealth = 0;
    SInt8 lives = 0;
};

// The walk out through the exit and the stand where he arrives: what went
// wrong, or nothing.
std::string BuiltSideExits::Walk(const Exit& e)
{
    Enter(e.room);
    // A room's wave of parachuting mutants holds its exits shut until it is
    // beaten ("Airborne": its own test plays that); the walk comes after.
    if (levelEXTRA.noMarkers) {
        levelEXTRA.parachuteCount = 0;
        levelEXTRA.noMarkers = 0;
        for (UInt32 i = 0; i < _MUTANT.Size(); ++i) _MUTANT[i].on = 0;
        for (UInt32 i = 0; i < _GENER.Size(); ++i) _GENER[i].enabled = 0;
    }
    // One cell inside the stamp, his feet on the stamp's row's floor.
    const SInt32 w = mainLEVEL.sizeX;
    const SInt16 x = SInt16((e.cell % w - e.side->out) * kCell + kCell / 2);
    const SInt16 feet = SInt16((e.cell / w + 1) * kCell);
    OffsetSprite(HERO, SInt16(x - CentreX(HERO.rect)), SInt16(feet - HERO.rect.bottom));
    // A room without a start stamp starts him nowhere: the room's restart
    // starts him here.
    heroSTART = HERO;
    if (!game.PlayUntil({}, kSettleFrames, BuiltGame::HeroStandsStill))
        return "he does not stand one cell inside the exit" + Where();
    const int key = e.side->out < 0 ? kKeyLeft : kKeyRight;
    if (!game.PlayUntil({key}, kWalkFrames, [&] { return levelNUM == e.to; }))
        return "walking out does not lead to room " + std::to_string(e.to) + Where();
    if (!game.PlayUntil({}, kSettleFrames, BuiltGame::HeroStandsStill) || levelNUM != e.to)
        return "unfair arrival: he does not come to a stand in the room" + Where();
    // At the matching side's stamp: within two cells of it, on its row.
    bool matched = false;
    for (SInt32 cell : StampCells(e.side->partner)) {
        const SInt16 sx = SInt16((cell % mainLEVEL.sizeX) * kCell + kCell / 2);
        const SInt16 sFeet = SInt16((cell / mainLEVEL.sizeX + 1) * kCell);
        matched = matched ||
                  (std::abs(CentreX(HERO.rect) - sx) <= 2 * kCell && std::abs(HERO.rect.bottom - sFeet) <= kCell / 2);
    }
    if (!matched) return "he does not arrive at an exit stamp " + std::to_string(e.side->partner) + Where();
    const SInt16 health = HERO.health;
    const Rect stood = HERO.rect;
    game.PlayUntil({}, kStandFrames, [] { return false; });
    if (HERO.health < health - 1) return "unfair arrival: he loses health standing where he arrives" + Where();
    if (levelNUM != e.to || std::abs(CentreX(HERO.rect) - CentreX(stood)) > 2 || HERO.rect.bottom != stood.bottom)
        return "unfair arrival: he is moved from where he arrives" + Where();
    return {};
}

TEST_F(BuiltSideExits, EachWalkOutArrivesAtTheMatchingSideStandingAndUnharmed)
{
    const std::vector<Exit> exits = AllExits();
    ASSERT_FALSE(exits.empty()) << "the built rooms have no side exits";
    for (const Exit& e : exits) {
        const std::string what = "\"" + e.room + "\" " + e.side->key + " (stamp " + std::to_string(e.side->stamp) +
                                 " in cell " + std::to_string(e.cell) + ") to room " + std::to_string(e.to) + ": ";
        const std::string fault = Walk(e);
        EXPECT_TRUE(fault.empty()) << what << fault;
    }
}

#endif

}  // namespace sideexits
}  // namespace
