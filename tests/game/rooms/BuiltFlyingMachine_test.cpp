// The flying machine as the built data parks it on the courtyard's walk:
// the room reset puts it on its pad; the hero with gas climbs in with the
// action key, straps in (the parked pieces go), starts the engine, takes off
// with up held and flies over the moat.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/rooms/Levels.h"
#include "game/hero/HeroShared.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "platform/Events.h"
#include "tests/game/rooms/BuiltGame.h"

namespace {

#if defined(GH3_DATA_FOLDER)

// Its own names: the room tests are compiled as one batch.
namespace built_flying_machine {

constexpr int kKeyAction = mac::scan::Q, kKeyUp = mac::scan::W, kKeyLeft = mac::scan::A, kKeyRight = mac::scan::D, kKeyDown = mac::scan::S;
constexpr SInt16 kPadColumn = 14, kPadRow = 12;

UInt16 Piece(SInt32 column, SInt32 row) { return mainLEVEL.GetPiece(4, row * mainLEVEL.sizeX + column); }

std::string Where()
{
    return "hero x " + std::to_string(CentreX(HERO.rect)) + " feet " + std::to_string(HERO.rect.bottom) + " action " +
           std::to_string(HERO.action);
}

class BuiltFlyingMachine : public BuiltRoomTest<int> {
protected:
    const char* Room() const override { return "Courtyard"; }
};

TEST_P(BuiltFlyingMachine, TheHeroBoardsTheParkedMachineAndFliesOverTheMoat)
{
    ASSERT_TRUE(game.PlayUntil({}, 120, BuiltGame::HeroStandsStill)) << Where();
    ASSERT_EQ(Piece(kPadColumn, kPadRow), 2965) << "no machine on the pad";
    ASSERT_EQ(Piece(kPadColumn, kPadRow - 1), 2709);

    heroFILE.info.gas = 30;  // three cans: about twenty seconds aloft
    OffsetSprite(HERO, SInt16(kPadColumn * 32 + 16 - CentreX(HERO.rect)), SInt16(416 - HERO.rect.bottom));
    ASSERT_TRUE(game.PlayUntil({}, 60, BuiltGame::HeroStandsStill)) << Where();
    game.PlayUntil({kKeyAction}, 3, [] { return false; });
    game.HoldKeys({});
    ASSERT_TRUE(game.PlayUntil({}, 200, [] { return HERO.action == choplandFRAME_ID; })) << "never seated: " << Where();
    EXPECT_TRUE(Cond(kCondFlyingMachine));
    EXPECT_TRUE(CHOP.engineOn) << "the engine did not start";
    EXPECT_EQ(Piece(kPadColumn, kPadRow), 2964) << "the machine is still parked";
    EXPECT_EQ(Piece(kPadColumn, kPadRow - 1), 0);

    // Up: off the ground and up over the walk; then left over the moat.
    ASSERT_TRUE(game.PlayUntil({kKeyUp}, 300, [] { return HERO.action == chopflyFRAME_ID && HERO.rect.bottom < 320; }))
        << "never took off: " << Where();
    const SInt16 x = CentreX(HERO.rect);
    EXPECT_TRUE(game.PlayUntil({kKeyLeft}, 200, [&] { return CentreX(HERO.rect) < x - 96; }))
        << "never flew left: " << Where();
    EXPECT_TRUE(HERO.on && Cond(kCondFlyingMachine)) << Where();

    // Back over the pad, down onto it (down held), and out: the machine stands parked
    // again.
    const SInt16 pad = SInt16(kPadColumn * 32 + 16);
    // Steered over it with short presses, the drag stopping him between:
    // the machine, 36 wide, must land within the pad's 48.
    for (int tries = 0; tries < 40 && std::abs(CentreX(HERO.rect) - pad) > 4; ++tries) {
        game.PlayUntil({CentreX(HERO.rect) < pad ? kKeyRight : kKeyLeft}, 1, [] { return false; });
        game.HoldKeys({});
        game.PlayUntil({}, 60, [] { return HERO.velH == 0; });
    }
    ASSERT_LE(std::abs(CentreX(HERO.rect) - pad), 4) << "not over the pad: " << Where();
    ASSERT_TRUE(game.PlayUntil({kKeyDown}, 400, [] { return HERO.action == choplandFRAME_ID; }))
        << "never landed: " << Where();
    game.HoldKeys({});
    ASSERT_TRUE(game.PlayUntil({}, 60, [] { return HERO.velH == 0; })) << Where();
    game.PlayUntil({kKeyAction}, 3, [] { return false; });
    game.HoldKeys({});
    ASSERT_TRUE(game.PlayUntil({}, 200, BuiltGame::HeroStandsStill)) << "never got out: " << Where();
    EXPECT_FALSE(Cond(kCondFlyingMachine));
    EXPECT_EQ(Piece(kPadColumn, kPadRow), 2965) << "the machine is not parked again";
    EXPECT_EQ(Piece(kPadColumn, kPadRow - 1), 2709);
}

INSTANTIATE_TEST_SUITE_P(Built, BuiltFlyingMachine, ::testing::Values(0));

}  // namespace built_flying_machine

#endif

}  // namespace
