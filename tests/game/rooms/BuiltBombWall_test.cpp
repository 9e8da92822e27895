// The cracked stone in the stair room's low ceiling over the landing, as the
// bomb lesson meets it: a bomb laid on the landing under it breaks it open,
// and one laid too far from it leaves it standing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/rooms/Levels.h"
#include "game/hero/HeroShared.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "platform/Events.h"
#include "tests/game/rooms/BuiltGame.h"

namespace {

#if defined(GH3_DATA_FOLDER)

constexpr SInt32 kCrackedColumn = 2, kCrackedRow = 6;
constexpr UInt16 kCrackedStone = 1408, kBrokenStone = 1669;
constexpr SInt16 kLanding = 292;
constexpr int kKeyDuck = 8;  // E, the profile's duck key

class BuiltBombWallTest : public BuiltRoomTest<SInt16> {
protected:
    const char* Room() const override { return "Stone Stair"; }

    UInt16 Stone() const { return mainLEVEL.GetPiece(4, kCrackedRow * mainLEVEL.sizeX + kCrackedColumn); }
};

// The hero on the landing at x, a bomb laid there (duck, then the mouse button),
// and the hero taken down the stairs out of the blast.
TEST_P(BuiltBombWallTest, ABombOnTheLandingBreaksTheStoneOnlyUnderIt)
{
    const SInt16 x = GetParam();
    ASSERT_TRUE(game.PlayUntil({}, 120, BuiltGame::HeroStandsStill));
    ASSERT_EQ(Stone(), kCrackedStone);
    heroFILE.info.bombs = 1;
    OffsetSprite(HERO, SInt16(x - CentreX(HERO.rect)), SInt16(kLanding - HERO.rect.bottom));
    ASSERT_TRUE(game.PlayUntil({}, 60, BuiltGame::HeroStandsStill));
    game.PlayUntil({kKeyDuck}, 8, [] { return false; });
    mac::InjectMouseButton(1, true, 320, 240);
    game.PlayUntil({kKeyDuck}, 2, [] { return false; });
    mac::InjectMouseButton(1, false, 320, 240);
    game.PlayUntil({}, 4, [] { return false; });
    ASSERT_EQ(heroFILE.info.bombs, 0) << "no bomb was laid";
    // Away from the blast: to the landing's edge and down the stairs.
    ASSERT_TRUE(game.PlayUntil({mac::scan::D}, 120, [] { return CentreX(HERO.rect) >= 175; }));
    ASSERT_TRUE(game.PlayUntil({mac::scan::S, mac::scan::D}, 120, [] { return HERO.rect.bottom >= 330; }));
    game.PlayUntil({mac::scan::S}, 120, [] { return false; });
    if (x < 96)
        EXPECT_EQ(Stone(), kBrokenStone) << "the bomb at x " << x << " left the stone standing";
    else
        EXPECT_EQ(Stone(), kCrackedStone) << "a bomb at x " << x << ", beside the stone's column, broke it";
}

// Under the stone, and on the landing right of the ceiling's end.
INSTANTIATE_TEST_SUITE_P(Landing, BuiltBombWallTest, ::testing::Values(SInt16(80), SInt16(170)));

#endif

}  // namespace
