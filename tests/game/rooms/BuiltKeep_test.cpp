// The keep's rooms as a player meets them, with the keys: the guard of
// "Guard Room" on the ledge the stairs climb to, the start of "Stone Stair"
// away from its creatures, the doors between the keep's rooms (the
// "Laboratory"'s among them), and the Laboratory's pull chains, which open
// the chooser of the custom levels file of their slot.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/rooms/Levels.h"
#include "game/hero/HeroShared.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "platform/Events.h"
#include "platform/Reporter.h"
#include "tests/game/rooms/BuiltGame.h"

namespace {

#if defined(GH3_DATA_FOLDER)

// Inside a namespace of its own: the test programs are compiled as one.
namespace keep {

constexpr int kKeyLeft = mac::scan::A, kKeyRight = mac::scan::D, kKeyUp = mac::scan::W, kKeyAction = mac::scan::Q;

std::string Where()
{
    return "room \"" + std::string(reinterpret_cast<const char*>(levelNAME + 1), levelNAME[0]) + "\", hero x " +
           std::to_string(CentreX(HERO.rect)) + " feet " + std::to_string(HERO.rect.bottom) + " action " +
           std::to_string(HERO.action);
}

bool InRoom(const char* name)
{
    return levelNAME[0] == std::strlen(name) && std::memcmp(levelNAME + 1, name, levelNAME[0]) == 0;
}

std::string TestName(const char* text)
{
    std::string name;
    for (const char* c = text; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    return name;
}

// Walks the hero with the left or right key until his centre is within
// `slack` pixels of x and he stands.
template <typename Game>
bool WalkTo(Game& game, SInt16 x, SInt16 slack)
{
    for (int tries = 0; tries < 8; ++tries) {
        const SInt16 at = CentreX(HERO.rect);
        if (std::abs(at - x) <= slack) return true;
        const bool left = at > x;
        game.PlayUntil({left ? kKeyLeft : kKeyRight}, 300, [&] {
            const SInt16 now = CentreX(HERO.rect);
            return left ? now <= x + slack / 2 : now >= x - slack / 2;
        });
        if (!game.PlayUntil({}, 60, BuiltGame::HeroStandsStill)) return false;
    }
    return std::abs(CentreX(HERO.rect) - x) <= slack;
}

}  // namespace keep

// ---- The guard on his ledge

class BuiltGuardTest : public BuiltRoomTest<const char*> {
protected:
    const char* Room() const override { return GetParam(); }
};

// From the ground floor up the stairs to the ledge: there the guard notices
// the hero and raises his crossbow.
TEST_P(BuiltGuardTest, TheGuardRaisesHisCrossbowAtAHeroWhoClimbsToHisLedge)
{
    constexpr SInt16 kLedge = 228, kFloor = 416, kStairsFoot = 88;
    ASSERT_TRUE(game.PlayUntil({}, 120, BuiltGame::HeroStandsStill)) << keep::Where();
    ASSERT_EQ(HERO.rect.bottom, kFloor) << keep::Where();
    auto raised = [] {
        for (UInt32 i = 0; i < _GUARD.Size(); ++i)
            if (_GUARD[i].on && _GUARD[i].alive && _GUARD[i].marked && SInt8(_GUARD[i].subFrame) == 4) return true;
        return false;
    };
    EXPECT_FALSE(raised()) << "the guard aims at a hero on the ground floor";
    ASSERT_TRUE(keep::WalkTo(game, kStairsFoot, 12)) << keep::Where();
    ASSERT_TRUE(game.PlayUntil({keep::kKeyUp, keep::kKeyRight}, 120, [] { return HERO.action == upstairFRAME_ID; }))
        << "the climb never started: " << keep::Where();
    ASSERT_TRUE(game.PlayUntil({keep::kKeyUp}, 600, [] { return HERO.action != upstairFRAME_ID; }))
        << "the climb never ended: " << keep::Where();
    ASSERT_TRUE(game.PlayUntil({}, 60, BuiltGame::HeroStandsStill)) << keep::Where();
    EXPECT_EQ(HERO.rect.bottom, kLedge) << "not on the ledge: " << keep::Where();
    EXPECT_TRUE(game.PlayUntil({}, 120, raised)) << "the guard never raised his crossbow: " << keep::Where();
}

INSTANTIATE_TEST_SUITE_P(Keep, BuiltGuardTest, ::testing::Values("Guard Room"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return keep::TestName(info.param); });

// ---- The stair room's start

class BuiltStartTest : public BuiltRoomTest<const char*> {
protected:
    const char* Room() const override { return GetParam(); }
};

// A test run's hero starts on the landing, above the creatures of the
// ground floor, and stands there unharmed for three seconds.
TEST_P(BuiltStartTest, TheHeroStartsOnTheLandingAwayFromTheSnake)
{
    constexpr SInt16 kLanding = 292, kLandingEnd = 192;
    ASSERT_TRUE(game.PlayUntil({}, 120, BuiltGame::HeroStandsStill)) << keep::Where();
    EXPECT_EQ(HERO.rect.bottom, kLanding) << keep::Where();
    EXPECT_LT(CentreX(HERO.rect), kLandingEnd) << keep::Where();
    const SInt8 lives = heroFILE.info.currentLives;
    game.PlayUntil({}, GameSecs(3.0f), [] { return false; });
    EXPECT_TRUE(HERO.alive) << keep::Where();
    EXPECT_EQ(heroFILE.info.currentLives, lives);
}

INSTANTIATE_TEST_SUITE_P(Keep, BuiltStartTest, ::testing::Values("Stone Stair"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return keep::TestName(info.param); });

// ---- The keep's doors

struct BuiltDoor {
    const char* room;
    SInt16 doorX;      // the middle of the door's two columns
    const char* into;  // the room beyond
    SInt16 arrivalX;   // the middle of the door he comes out of
};

// Every door of the keep between two rooms that a player walks through on
// foot, from the start of one of them. A door's exit opening lies on layer
// 1, where the door search looks.
const BuiltDoor kBuiltDoors[] = {
    {"Cauldron Room", 576, "Laboratory", 64},     {"Wizard's Study", 192, "Cauldron Room", 480},
    {"Lucky Hall", 64, "Dragon's Lair", 416},     {"Rampart Walk", 96, "Perrin's House", 672},
};

class BuiltDoorTest : public BuiltRoomTest<BuiltDoor> {
protected:
    const char* Room() const override { return GetParam().room; }
};

// From the room's start to the door, and through it with the up key: he
// comes out of the door of the room beyond that leads back, and the up key
// takes him back through it to where he came from.
TEST_P(BuiltDoorTest, TheUpKeyTakesTheHeroThroughTheDoorAndBack)
{
    const BuiltDoor& d = GetParam();
    ASSERT_TRUE(game.PlayUntil({}, 120, BuiltGame::HeroStandsStill)) << keep::Where();
    ASSERT_TRUE(keep::WalkTo(game, d.doorX, 8)) << keep::Where();
    game.PlayUntil({keep::kKeyUp}, 3, [] { return false; });
    ASSERT_TRUE(game.PlayUntil({}, 400, [&] { return keep::InRoom(d.into); })) << "still in: " << keep::Where();
    ASSERT_TRUE(game.PlayUntil({}, 300, BuiltGame::HeroStandsStill)) << keep::Where();
    EXPECT_LE(std::abs(CentreX(HERO.rect) - d.arrivalX), 24) << "not at the door: " << keep::Where();
    game.PlayUntil({keep::kKeyUp}, 3, [] { return false; });
    ASSERT_TRUE(game.PlayUntil({}, 400, [&] { return keep::InRoom(d.room); })) << "still in: " << keep::Where();
    ASSERT_TRUE(game.PlayUntil({}, 300, BuiltGame::HeroStandsStill)) << keep::Where();
    EXPECT_LE(std::abs(CentreX(HERO.rect) - d.doorX), 24) << "not at the door: " << keep::Where();
}

INSTANTIATE_TEST_SUITE_P(Keep, BuiltDoorTest, ::testing::ValuesIn(kBuiltDoors),
                         [](const ::testing::TestParamInfo<BuiltDoor>& info) {
                             return keep::TestName(info.param.room) + "To" + keep::TestName(info.param.into);
                         });

// ---- The Laboratory's pull chains

class BuiltLaboratoryTest : public BuiltRoomTest<int> {
protected:
    const char* Room() const override { return "Laboratory"; }
};

// The chain of each slot's sign, pulled with the action key, opens the
// chooser of that slot's custom levels file (headless, its question is
// reported). The slots' chains hang in columns 14, 11, 8 and 5.
TEST_P(BuiltLaboratoryTest, PullingTheChainUnderASlotSignOpensThatSlotsChooser)
{
    const int slot = GetParam();
    const SInt16 chainX = SInt16(32 * (14 - 3 * slot) + 16);
    ASSERT_TRUE(game.PlayUntil({}, 120, BuiltGame::HeroStandsStill)) << keep::Where();
    ASSERT_TRUE(keep::WalkTo(game, SInt16(chainX + 12), 6)) << keep::Where();
    mac::ReporterReset();
    game.PlayUntil({keep::kKeyAction}, 2, [] { return false; });
    ASSERT_TRUE(game.PlayUntil({}, 120, [] { return mac::ReporterCount() > 0; }))
        << "no chooser opened: " << keep::Where();
    const unsigned char* m = mac::ReporterRecent(0)->message;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m + 1), m[0]), "Custom Levels File " + std::to_string(slot + 1));
}

INSTANTIATE_TEST_SUITE_P(Keep, BuiltLaboratoryTest, ::testing::Values(0, 1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Slot" + std::to_string(info.param);
                         });

#endif

}  // namespace
