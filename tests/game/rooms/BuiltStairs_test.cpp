// The stairs of the built rooms walked as a player walks them: from the
// landing at their top down to the floor at their foot, and back up. Each
// walk must start where the player asks for it and end with the hero
// standing on the floor or the landing, never walking on into the air or
// the room beyond.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "engine/rooms/Levels.h"
#include "game/hero/HeroShared.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "platform/Events.h"
#include "tests/game/rooms/BuiltGame.h"

namespace {

#if defined(GH3_DATA_FOLDER)

// A staircase of a built room: the room, the side its foot lies on (+1 the
// stairs go down to the right), where the hero stands on the landing at its
// top, and the two floors' surfaces.
struct BuiltStairs {
    const char* room;
    SInt8 down;       // +1: down to the right; -1: down to the left
    SInt16 landingX;  // the hero's centre on the landing, a cell or two from the top
    SInt16 landing;   // the landing's surface
    SInt16 floor;     // the floor's surface at the foot
};

const BuiltStairs kBuiltStairs[] = {
    {"Stone Stair", 1, 120, 292, 416},
    {"Perrin's House", -1, 520, 292, 416},
    {"Long Hall", -1, 400, 292, 416},
    {"Dragon's Lair", -1, 300, 292, 416},
    // Up to the guard's ledge, three rows higher than the others.
    {"Guard Room", -1, 360, 228, 416},
};

constexpr int kKeyLeft = mac::scan::A, kKeyRight = mac::scan::D, kKeyUp = mac::scan::W, kKeyDown = mac::scan::S;

std::string Where()
{
    return "hero x " + std::to_string(CentreX(HERO.rect)) + " feet " + std::to_string(HERO.rect.bottom) + " action " +
           std::to_string(HERO.action);
}

bool OnStairs()
{
    return HERO.action == downstairFRAME_ID || HERO.action == upstairFRAME_ID;
}

class BuiltStairsTest : public BuiltRoomTest<BuiltStairs> {
protected:
    const char* Room() const override { return GetParam().room; }

    template <typename Done>
    bool PlayUntil(std::initializer_list<int> keys, int limit, Done done)
    {
        return game.PlayUntil(keys, limit, done);
    }
};

TEST_P(BuiltStairsTest, WalkDownEndsOnTheFloorAndWalkUpOnTheLanding)
{
    const BuiltStairs& s = GetParam();
    ASSERT_TRUE(PlayUntil({}, 120, BuiltGame::HeroStandsStill)) << Where();
    // The stairs are walked alone: the creatures that come for the hero
    // through the air (the guard room's spider and vulture, its fire eye's
    // fireballs) are taken out of the room.
    for (Array<SpriteGH>* pool : {&_PEST, &_CROW, &_EYE, &_FIRE})
        for (UInt32 i = 0; i < pool->Size(); ++i) (*pool)[i].on = 0;
    // The hero put on the landing, facing the stairs.
    OffsetSprite(HERO, SInt16(s.landingX - CentreX(HERO.rect)), SInt16(s.landing - HERO.rect.bottom));
    ASSERT_TRUE(PlayUntil({}, 60, BuiltGame::HeroStandsStill)) << Where();
    ASSERT_EQ(HERO.rect.bottom, s.landing) << "the landing is not where the table says: " << Where();
    const int toFoot = s.down > 0 ? kKeyRight : kKeyLeft, toTop = s.down > 0 ? kKeyLeft : kKeyRight;

    // Down: walking toward the stairs stops at their top; down takes him
    // onto them and down step by step to the floor.
    ASSERT_TRUE(PlayUntil({kKeyDown, toFoot}, 120, OnStairs)) << "the walk down never started: " << Where();
    ASSERT_TRUE(PlayUntil({kKeyDown}, 600, BuiltGame::HeroStandsStill)) << "the walk down never ended: " << Where();
    EXPECT_EQ(HERO.rect.bottom, s.floor) << Where();
    EXPECT_GE(WallPixel(mainLEVEL, CentreX(HERO.rect), s.floor), 140) << "not on the floor: " << Where();
    const SInt16 foot = CentreX(HERO.rect);

    // Up: from the foot, toward the stairs with up held, to the landing.
    ASSERT_TRUE(PlayUntil({kKeyUp, toTop}, 120, OnStairs)) << "the walk up never started: " << Where();
    ASSERT_TRUE(PlayUntil({kKeyUp}, 600, [] { return !OnStairs(); })) << "the walk up never ended: " << Where();
    ASSERT_TRUE(PlayUntil({}, 60, BuiltGame::HeroStandsStill)) << Where();
    EXPECT_EQ(HERO.rect.bottom, s.landing) << Where();
    EXPECT_GE(WallPixel(mainLEVEL, CentreX(HERO.rect), s.landing), 140) << "not on the landing: " << Where();
    EXPECT_GT((foot - CentreX(HERO.rect)) * s.down, 150) << "he never left the foot of the stairs: " << Where();
}

INSTANTIATE_TEST_SUITE_P(Rooms, BuiltStairsTest, ::testing::ValuesIn(kBuiltStairs),
                         [](const ::testing::TestParamInfo<BuiltStairs>& info) {
                             std::string name;
                             for (const char* c = info.param.room; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

#endif

}  // namespace
