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
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/rooms/Levels.h"
#include "game/hero/HeroShared.h"
#include "game/render/StatusBar.h"
#include "game/rooms/Gates.h"
#include "game/rooms/RoomEntry.h"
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

class BuiltChainAndWalls : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(std::string(GH3_DATA_FOLDER) + "/GH3 Levels"))
            GH3_MISSING() << "no built data at " << GH3_DATA_FOLDER;
        ASSERT_TRUE(game.Boot(GH3_DATA_FOLDER));
        game.EnterRoom("Long Hall");
    }
    void TearDown() override { game.Shutdown(); }

    // Into the room afresh, the hero put on the ground floor at x facing
    // `facing` and left to stand, then given `health`.
    void Enter(const char* room, SInt16 x, SInt8 facing, SInt8 health)
    {
        Str255 name;
        CToPStr(room, name);
        game.HoldKeys({});
        mainSEED = 0;
        ASSERT_EQ(GoToLevel(name, 0, 0), 1) << room;
        ASSERT_TRUE(game.PlayUntil({}, 60, BuiltGame::HeroStandsStill)) << room;
        OffsetSprite(HERO, SInt16(x - CentreX(HERO.rect)), SInt16(kFloor - HERO.rect.bottom));
        HERO.facing = facing;
        HERO.flipH = facing < 0;
        heroSTART = HERO;
        ASSERT_TRUE(game.PlayUntil({}, 60, BuiltGame::HeroStandsStill)) << room << " x " << x;
        ASSERT_EQ(HERO.rect.bottom, kFloor) << room << " x " << x;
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

    BuiltGame game;
    Seen seen;
};

TEST_F(BuiltChainAndWalls, TheActionKeyAtTheChainPullsItAndTheGateRisesTheHeroUnharmed)
{
    const struct {
        SInt16 x;
        SInt8 facing;
        bool running;  // runs up from x with the key held, else stands at x
    } cases[] = {
        {kChainX - 16, 1, false}, {kChainX - 16, -1, false}, {kChainX, 1, false},      {kChainX, -1, false},
        {kChainX + 14, 1, false}, {kChainX + 14, -1, false}, {kChainX - 128, 1, true},
    };
    for (const auto& c : cases) {
        const std::string what = "x " + std::to_string(c.x) + " facing " + std::to_string(c.facing) +
                                 (c.running ? " running up" : " standing");
        Enter("Long Hall", c.x, c.facing, 100);
        ASSERT_EQ(GatePiece(), kGateShutLeft) << what;
        seen = {};
        if (c.running)
            game.PlayUntil({kKeyRight, kKeyAction}, 40, [this] {
                seen.Look();
                return HERO.action != runFRAME_ID && HERO.action != standFRAME_ID;
            });
        else
            Play({kKeyAction}, 3);
        Play({}, 150);
        EXPECT_TRUE(seen.pulled) << what;
        EXPECT_EQ(GatePiece(), kGateOpenLeft) << what << ": the gate did not rise";
        EXPECT_FALSE(seen.dizzy) << what;
        EXPECT_FALSE(seen.poisoned) << what;
        EXPECT_GE(seen.lowestHealth, 95) << what;
    }
}

TEST_F(BuiltChainAndWalls, AFullSpeedRunIntoTheShutGateOrTheHousesLeftWallThumpsWithoutPoison)
{
    // From 75 a thump leaves him at 60, less the points the health's
    // countdown takes meanwhile (one every 57 ticks): the bar's colour then
    // lies between purple and blue, as the player saw it.
    const struct {
        const char* room;
        SInt16 x;
        SInt8 way;
    } cases[] = {{"Long Hall", kChainX - 128, 1}, {"Perrin's House", 200, -1}};
    for (const auto& c : cases) {
        Enter(c.room, c.x, c.way, 75);
        seen = {};
        const int run = c.way < 0 ? kKeyLeft : kKeyRight;
        // At full speed, the action key tapped where nothing is at hand.
        Play({run}, 3);
        Play({run, kKeyAction}, 1);
        game.PlayUntil({run}, 60, [this] {
            seen.Look();
            return HERO.action == bumpwallFRAME_ID;
        });
        Play({}, 150);
        EXPECT_TRUE(seen.bumped) << c.room;
        EXPECT_FALSE(seen.pulled) << c.room;
        EXPECT_TRUE(seen.dizzy) << c.room;
        EXPECT_FALSE(seen.poisoned) << c.room;
        EXPECT_GE(seen.lowestHealth, 55) << c.room;
        EXPECT_LE(seen.lowestHealth, 60) << c.room;
        EXPECT_TRUE(BuiltGame::HeroStandsStill()) << c.room << ": action " << HERO.action;
        // The bar in the health's own colour, not the poisoned hero's.
        const Rect& r = statusBAR.healthRect;
        const UInt16 bar = rendertest::PixelAt(buildPMAP, r.left + 30, r.top + 8);
        const auto entry = [](SInt16 n) { return (*mainCLUT)->ctTable[n].rgb; };
        mac::RGBColor health{};
        BlendRGBColors(entry(kHealthLowColor), entry(kHealthHighColor), &health, HERO.health - 20, 60);
        EXPECT_TRUE(Shows(bar, health)) << c.room << ": bar pixel " << std::hex << bar << std::dec << " at health "
                                        << int(HERO.health);
        EXPECT_FALSE(Shows(bar, entry(kHealthPoisonColor))) << c.room;
    }
}

}  // namespace built_chain_and_walls

#endif

}  // namespace
