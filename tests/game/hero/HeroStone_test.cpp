// The hero turned to stone: the statue's colours, what he held, the death
// countdown; and the creatures' turn to stone he goes through.
#include <gtest/gtest.h>

#include "game/creatures/Creatures.h"
#include "game/creatures/Stone.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroItems.h"
#include "game/hero/HeroStates.h"
#include "game/render/GameView.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"
#include "tests/game/RoomFixture.h"

namespace {

// A living hero with 3 lives, no countdown running and a stone colour table
// of the test's own (no data files are loaded).
class HeroStoneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedStone = stoneTABLE;
        stoneTABLE = stone;
        HERO.Reset();
        HERO.on = 1;
        HERO.alive = 1;
        HERO.health = 100;
        HERO.lookup = nullptr;
        HERO.rect = Rect{176, 100, 236, 130};
        HERO.conditionFlags[kCondDeathTimer] = 0;
        heroFILE.info.currentLives = 3;
        morvaskDEFEAT = 0;
        heroUseSOUND = nullptr;
    }
    void TearDown() override
    {
        HERO.heldSprite = nullptr;
        HERO.lookup = HERO.altLookup = nullptr;
        stoneTABLE = savedStone;
    }

    char stone[256]{};
    Ptr savedStone = nullptr;
};

TEST_F(HeroStoneTest, TheHeroBecomesAStatueAndHisDeathCountdownStarts)
{
    HeroStone();
    EXPECT_EQ(heroUseSOUND, &tripSND);
    EXPECT_EQ(HERO.lookup, stoneTABLE);
    EXPECT_EQ(HERO.altLookup, stoneTABLE);
    EXPECT_EQ(HERO.alive, 0);
    EXPECT_EQ(HERO.health, 0);
    EXPECT_EQ(HERO.conditionFlags[kCondDeathTimer], 30);

    // On his last life the countdown is half a second.
    SetUp();
    heroFILE.info.currentLives = 0;
    HeroStone();
    EXPECT_EQ(HERO.conditionFlags[kCondDeathTimer], GameSecs(0.5f));
}

TEST_F(HeroStoneTest, OnlyAHeldRockFireballOrStoneBallGoesOut)
{
    const struct {
        SInt16 action;
        UInt8 on;  // after
    } cases[] = {
        {rockFRAME_ID, 0}, {fireballFRAME_ID, 0}, {stoneballFRAME_ID, 0}, {throwrockFRAME_ID, 1}, {standFRAME_ID, 1},
    };
    for (const auto& c : cases) {
        SetUp();
        SpriteGH held;
        held.action = c.action;
        held.on = 1;
        HERO.heldSprite = &held;
        HeroStone();
        EXPECT_EQ(held.on, c.on) << c.action;
        EXPECT_EQ(HERO.heldSprite, &held) << c.action;
        HERO.heldSprite = nullptr;
    }
    // Holding nothing is fine too.
    SetUp();
    HeroStone();
    EXPECT_EQ(HERO.alive, 0);
}

// A statue of the hero is moved only by the stone bodies' mover, and only
// while he is on; his own motion does not apply. In an empty room his first
// tick shakes him 1 px right, falls 12 + 4 px, slides 9 px and slows the
// slide to 6.
TEST_F(HeroStoneTest, TheStoneHeroIsMovedAsAStoneBodyWhileOn)
{
    RoomFixture room(20, 12);
    mainLEVEL.actionRect = mainLEVEL.bounds;
    HeroStone();
    HERO.velH = 9;
    HERO.velV = 12;
    MoveHero();
    EXPECT_EQ(HERO.rect, (Rect{192, 110, 252, 140}));
    EXPECT_EQ(HERO.velV, 16);
    EXPECT_EQ(HERO.velH, 6);

    HERO.on = 0;
    MoveHero();
    EXPECT_EQ(HERO.rect, (Rect{192, 110, 252, 140}));
}

TEST_F(HeroStoneTest, ABodyAlreadyStoneIsNotTurnedAgain)
{
    SpriteGH body;
    body.alive = 1;
    EXPECT_EQ(HitEnemy_Stone(&body, 0, nullptr), 1);
    EXPECT_EQ(body.lookup, stoneTABLE);
    EXPECT_EQ(body.alive, 0);

    body.alive = 1;  // a second stone ball changes nothing
    EXPECT_EQ(HitEnemy_Stone(&body, 0, nullptr), 0);
    EXPECT_EQ(body.alive, 1);
    EXPECT_EQ(HitEnemy_Stone(nullptr, 0, nullptr), 0);
}

}  // namespace
