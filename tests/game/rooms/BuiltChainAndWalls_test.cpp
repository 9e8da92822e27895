// The Long Hall's pull chain, beside its shut gate, and the left end of the
// floor of Perrin's House, played as a player plays them. The action key at
// the chain pulls it and the gate rises, the hero unharmed, standing on
// either side facing either way or running up with the key held. A run at
// full speed into the shut gate or into the house's left wall, the action
// key tapped on the way where it finds nothing, thumps the hero into the
// wall: he loses 15 health and reels dizzy, and the health bar takes the
// colour of his health (blue down to 80, fading to purple below), never the
// poisoned hero's. Nothing at either place poisons him.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "engine/rooms/Levels.h"
#include "game/hero/HeroShared.h"
#include "game/render/StatusBar.h"
#include "game/rooms/Gates.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"
#include "platform/Events.h"
#include "tests/game/render/RenderPixMaps.h"
#include "tests/game/rooms/BuiltGame.h"

namespace {

#if defined(GH3_DATA_FOLDER)

// Its own names: the room tests are compiled as one batch.
namespace built_chain_and_walls {

constexpr int kKeyAction = mac::scan::Q, kKeyLeft = mac::scan::A, kKeyRight = mac::scan::D;
constexpr SInt16 kFloor = 416;  // the ground floor's top, where his feet stand
// The Long Hall's chain hangs in column 11 of rows 10 and 11; its gate's top
// left cell is column 12 of row 10.
constexpr SInt16 kChainX = 368;
constexpr SInt32 kGateColumn = 12, kGateRow = 10;

// What the hero went through while the test watched.
struct Seen {
    bool pulled = false, bumped = false, dizzy = false, poisoned = false;
    SInt16 lowestHealth = 100;

    void Look()
    {
        pulled = pulled || HERO.action == pullchainFRAME_ID;
        bumped = bumped || HERO.action == bumpwallFRAME_ID;
        dizzy = dizzy || Cond(kCondDizzyStars) != 0;
        poisoned = poisoned || Cond(kCondPoisonKind) != 0 || HERO.lookup == poisonTABLE;
        lowestHealth = std::min<SInt16>(lowestHealth, HERO.health);
    }
};

// A 15-bit pixel's channels within one step of a colour's.
bool Shows(UInt16 pixel, const mac::RGBColor& c)
{
    const int want[3] = {c.red >> 11, c.green >> 11, c.blue >> 11};
    for (int i = 0; i < 3; ++i)
        if (std::abs(int((pixel >> (10 - 5 * i)) & 31) - want[i]) > 1) return false;
    return true;
}

// One place of the player's report: at the chain, the hero stands at x
// facing `facing`, or runs up from there with the action key held; at a
// wall, he runs from x in his facing into it.
struct Place {
    const char* room;
    SInt16 x;
    SInt8 facing;
    bool running;
};

void PrintTo(const Place& p, std::ostream* os)
{
    *os << p.room << " x " << p.x << (p.facing < 0 ? " facing left" : " facing right") << (p.running ? " running" : "");
}

std::string PlaceName(const ::testing::TestParamInfo<Place>& info)
{
    std::string name = std::string(info.param.room) + "_" + std::to_string(info.param.x) +
                       (info.param.facing < 0 ? "_left" : "_right") + (info.param.running ? "_running" : "");
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

// The game entered at the place's room, the hero put on its ground floor at
// the place and left to stand, then given `health`.
class BuiltChainAndWalls : public BuiltRoomTest<Place> {
protected:
    const char* Room() const override { return GetParam().room; }

    void Put(SInt8 health)
    {
        const Place& p = GetParam();
        mainSEED = 0;
        ASSERT_TRUE(game.PlayUntil({}, 60, BuiltGame::HeroStandsStill));
        OffsetSprite(HERO, SInt16(p.x - CentreX(HERO.rect)), SInt16(kFloor - HERO.rect.bottom));
        HERO.facing = p.facing;
        HERO.flipH = p.facing < 0;
        heroSTART = HERO;
        ASSERT_TRUE(game.PlayUntil({}, 60, BuiltGame::HeroStandsStill));
        ASSERT_EQ(HERO.rect.bottom, kFloor);
        HeroHealth(SInt16(health - HERO.health));
    }

    // Frames with the keys held, watched.
    void Play(std::initializer_list<int> keys, int frames)
    {
        game.PlayUntil(keys, frames, [this] {
            seen.Look();
            return false;
        });
    }

    static UInt16 GatePiece() { return mainLEVEL.GetPiece(3, kGateRow * mainLEVEL.sizeX + kGateColumn); }

    Seen seen;
};

class BuiltChainPull : public BuiltChainAndWalls {};

TEST_P(BuiltChainPull, TheActionKeyPullsItAndTheGateRisesTheHeroUnharmed)
{
    ASSERT_NO_FATAL_FAILURE(Put(100));
    ASSERT_EQ(GatePiece(), kGateShutLeft);
    if (GetParam().running)
        game.PlayUntil({kKeyRight, kKeyAction}, 40, [this] {
            seen.Look();
            return HERO.action != runFRAME_ID && HERO.action != standFRAME_ID;
        });
    else
        Play({kKeyAction}, 3);
    Play({}, 150);
    EXPECT_TRUE(seen.pulled);
    EXPECT_EQ(GatePiece(), kGateOpenLeft) << "the gate did not rise";
    EXPECT_FALSE(seen.dizzy);
    EXPECT_FALSE(seen.poisoned);
    EXPECT_GE(seen.lowestHealth, 95);
}

INSTANTIATE_TEST_SUITE_P(
    LongHall, BuiltChainPull,
    ::testing::Values(Place{"Long Hall", kChainX - 16, 1, false}, Place{"Long Hall", kChainX - 16, -1, false},
                      Place{"Long Hall", kChainX, 1, false}, Place{"Long Hall", kChainX, -1, false},
                      Place{"Long Hall", kChainX + 14, 1, false}, Place{"Long Hall", kChainX + 14, -1, false},
                      Place{"Long Hall", kChainX - 128, 1, true}),
    PlaceName);

class BuiltWallRun : public BuiltChainAndWalls {};

// From 75 a thump leaves him at 60, less the points the health's countdown
// takes meanwhile (one every 57 ticks): the bar's colour then lies between
// purple and blue, as the player saw it.
TEST_P(BuiltWallRun, AFullSpeedRunThumpsTheHeroWithoutPoison)
{
    ASSERT_NO_FATAL_FAILURE(Put(75));
    const int run = GetParam().facing < 0 ? kKeyLeft : kKeyRight;
    // At full speed, the action key tapped where nothing is at hand.
    Play({run}, 3);
    Play({run, kKeyAction}, 1);
    game.PlayUntil({run}, 60, [this] {
        seen.Look();
        return HERO.action == bumpwallFRAME_ID;
    });
    Play({}, 150);
    EXPECT_TRUE(seen.bumped);
    EXPECT_FALSE(seen.pulled);
    EXPECT_TRUE(seen.dizzy);
    EXPECT_FALSE(seen.poisoned);
    EXPECT_GE(seen.lowestHealth, 55);
    EXPECT_LE(seen.lowestHealth, 60);
    EXPECT_TRUE(BuiltGame::HeroStandsStill()) << "action " << HERO.action;
    // The bar in the health's own colour, not the poisoned hero's.
    const Rect& r = statusBAR.healthRect;
    const UInt16 bar = rendertest::PixelAt(buildPMAP, r.left + 30, r.top + 8);
    const auto entry = [](SInt16 n) { return (*mainCLUT)->ctTable[n].rgb; };
    mac::RGBColor health{};
    BlendRGBColors(entry(kHealthLowColor), entry(kHealthHighColor), &health, HERO.health - 20, 60);
    EXPECT_TRUE(Shows(bar, health)) << "bar pixel " << std::hex << bar << std::dec << " at health " << int(HERO.health);
    EXPECT_FALSE(Shows(bar, entry(kHealthPoisonColor)));
}

// Into the shut gate beside the Long Hall's chain; into the left wall of
// Perrin's House.
INSTANTIATE_TEST_SUITE_P(Walls, BuiltWallRun,
                         ::testing::Values(Place{"Long Hall", kChainX - 128, 1, true},
                                           Place{"Perrin's House", 200, -1, true}),
                         PlaceName);

}  // namespace built_chain_and_walls

#endif

}  // namespace
