// A shovel henchman placed from his marker on a built room's ground floor,
// with a weapon lying in the cell in front of him as the castle lays them (a
// shovel, where the lesson puts him): he rests there until the hero comes
// within reach, then takes up the weapon and stands up to fight, his feet on
// the floor.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/ProgramUtils.h"
#include "engine/rooms/Levels.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroShared.h"
#include "game/rooms/Activators.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "tests/game/rooms/BuiltGame.h"

namespace {

#if defined(GH3_DATA_FOLDER)

// His post on the stair room's ground floor, under the landing (row 12, the
// row above the floor that starts at 416).
constexpr SInt32 kPostColumn = 5, kPostRow = 12;
constexpr UInt16 kShovelHenchman = 1287;
constexpr SInt16 kHenchmanFloor = 416;

// The hero on the ground floor right of him: beyond his notice (past the
// pool) and within his reach.
constexpr SInt16 kHeroFar = 560, kHeroNear = 300;

// A weapon's marker and the kind it lies as.
struct LyingWeapon {
    UInt16 stamp;
    SInt16 action;
};

class BuiltShovelHenchmanTest : public BuiltRoomTest<LyingWeapon> {
protected:
    const char* Room() const override { return "Stone Stair"; }
    // How soon he stands up rests on the generator's draws: they start where
    // a fresh program's start, whatever the tests run before left in it.
    void SetUp() override
    {
        mainSEED = 0;
        BuiltRoomTest<LyingWeapon>::SetUp();
    }

    // A marker put on layer 8 and brought to life as the view's scan does.
    static SInt32 Mark(SInt32 column, UInt16 stamp)
    {
        const SInt32 cell = kPostRow * mainLEVEL.sizeX + column;
        mainLEVEL.SetPiece(8, cell, stamp);
        if (stamp == kShovelHenchman)
            ActivateShovHench(mainLEVEL.GetPieceRect(cell), cell, stamp);
        else
            ActivateMace(mainLEVEL.GetPieceRect(cell), cell, stamp);
        return cell;
    }

    // The hero put down standing on the ground floor at x, his collision
    // rect with him.
    static void PutHero(SInt16 x)
    {
        const SInt16 dh = SInt16(x - CentreX(HERO.rect)), dv = SInt16(kHenchmanFloor - HERO.rect.bottom);
        OffsetSprite(HERO, dh, dv);
        mac::OffsetRect(&HERO.realRect, dh, dv);
    }
};

TEST_P(BuiltShovelHenchmanTest, HeTakesTheWeaponInFrontOfHimAndFightsOnTheFloor)
{
    ASSERT_TRUE(game.PlayUntil({}, 120, BuiltGame::HeroStandsStill));
    // The hero far off along the ground floor while the henchman is placed.
    PutHero(kHeroFar);

    Mark(kPostColumn, kShovelHenchman);
    Henchman& h = _HENCH[UInt32(henchNum)];
    ASSERT_EQ(h.action, s_henchrestFRAME_ID) << "no shovel henchman was made";
    Mark(kPostColumn + 1, GetParam().stamp);
    Weapon& weapon = _WEAP[UInt32(weapNum)];
    ASSERT_EQ(weapon.action, GetParam().action);
    // The line a sprite dropped onto the floor stands on.
    const SInt16 standLine = weapon.rect.bottom;
    ASSERT_GE(WallPixel(mainLEVEL, CentreX(weapon.rect), SInt16(standLine + 1)), 140)
        << "the weapon is not on the floor";
    EXPECT_LT(h.rect.bottom, standLine) << "resting, he is sunk into the floor";

    // Out of reach he rests and never takes it.
    game.PlayUntil({}, 90, [] { return false; });
    EXPECT_EQ(h.weapon, nullptr);
    EXPECT_FALSE(h.alive);

    // Within reach.
    PutHero(kHeroNear);
    ASSERT_TRUE(game.PlayUntil({}, 300, [&] { return h.action == s_henchgrabFRAME_ID; }))
        << "he never stood up: action " << h.action << " frame " << int(h.frameIndex) << " bottom " << h.rect.bottom
        << ", the weapon's rect " << weapon.rect.top << ".." << weapon.rect.bottom << ", the hero's ground "
        << HERO.groundV << " real rect x " << CentreX(HERO.realRect) << " action " << HERO.action << " alive "
        << int(HERO.alive) << " on " << int(HERO.on);
    EXPECT_EQ(h.weapon, &weapon);
    EXPECT_TRUE(h.alive);
    EXPECT_EQ(h.facing, 1);
    EXPECT_EQ(h.rect.bottom, standLine) << "fighting, his feet are off the floor";
    EXPECT_NE(CheckFloors(h, 0, 0, 0), 0);
}

INSTANTIATE_TEST_SUITE_P(Weapons, BuiltShovelHenchmanTest, ::testing::Values(LyingWeapon{12, shovelFRAME_ID}),
                         [](const ::testing::TestParamInfo<LyingWeapon>& info) {
                             return std::string(info.param.stamp == 12 ? "Shovel" : "Hammer");
                         });

#endif

}  // namespace
