// The hero's throw: the rock leaves his throwing arm at his aim angle - 90
// (mirrored facing left, brought into one turn), at speed 8 with his motion
// and a little lift, costs a rock, and a stone ball also an elixir or 30
// health, which can kill him. Without a rock in hand nothing happens.
#include "game/creatures/Traps.h"

#include <gtest/gtest.h>

#include "tests/game/creatures/ProjectileRoom.h"

namespace {

using namespace projtest;

// The arm (part 0) shows throwemptyFRAME with its align point 0 at (10, 2)
// of its 16 x 16 rect at (200, 100); a rock's align point 0 is its centre.
// The hero holds a rock in slot 7, with five rocks in his pocket, moving 3
// px a tick right and 1 up.
class ThrowRockTest : public ProjectileRoom {
protected:
    void SetUp() override
    {
        ProjectileRoom::SetUp();
        for (Frame* f : Frames()) saved.push_back(*f);
        for (Frame* f : {&rockFRAME[0], &fireballFRAME[0], &stoneballFRAME[0]}) f->SetAlignPoint(0, 8, 8);
        throwemptyFRAME[0].SetAlignPoint(0, 10, 2);
        SpritePart* arm = StartPartAction(HERO, 0, throwemptyFRAME_ID, 0);
        ASSERT_NE(arm, nullptr);
        arm->rect = Rect{100, 200, 116, 216};
        arm->on = 1;
        HERO.velH = 3;
        HERO.velV = -1;
        heroFILE.info.rocks = 5;
        Hold(rockFRAME_ID);
    }
    void TearDown() override
    {
        size_t i = 0;
        for (Frame* f : Frames()) *f = saved[i++];
        ProjectileRoom::TearDown();
    }
    static SpriteGH& Hold(SInt16 action)
    {
        SpriteGH& rock = _ROCK[7];
        rock.Reset();
        StartAction(rock, action);
        rock.rect = Rect{0, 0, 16, 16};
        rock.held = 1;
        rock.Activate();
        HERO.heldSprite = &rock;
        return rock;
    }
    static std::array<Frame*, 4> Frames()
    {
        return {&rockFRAME[0], &fireballFRAME[0], &stoneballFRAME[0], &throwemptyFRAME[0]};
    }

    std::vector<Frame> saved;
};

// The angle: aim - 90, facing left 180 - that, then once into 0..359.
TEST_F(ThrowRockTest, TheRockFliesAtTheAimAngleLessNinetyFromTheArm)
{
    const struct {
        SInt16 aim;
        UInt16 flip;
        SInt32 angle;
    } cases[] = {
        {96, 0, 6},   {96, 1, 174}, {90, 0, 0},  {90, 1, 180},  {180, 0, 90},
        {60, 0, 330}, {0, 0, 270},  {0, 1, 270}, {-100, 1, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.aim << " flip " << c.flip);
        heroFILE.info.rocks = 5;
        const SpriteGH& rock = Hold(rockFRAME_ID);
        HERO.aimAngle = c.aim;
        HERO.flipH = c.flip;
        ThrowRock();
        EXPECT_EQ(rock.angle, c.angle);
        EXPECT_EQ(rock.speed, 8);
        EXPECT_EQ(rock.rect, (Rect{94, 202, 110, 218}));  // centred on the arm's (210, 102)
        EXPECT_EQ(rock.posH, 210 * 256);
        EXPECT_EQ(rock.posV, 102 * 256);
        EXPECT_EQ(rock.velH, 3);
        EXPECT_EQ(rock.velV, -3);
        EXPECT_TRUE(rock.on);
        EXPECT_EQ(rock.held, 0);
        EXPECT_EQ(HERO.heldSprite, nullptr);
        EXPECT_EQ(heroFILE.info.rocks, 4);
    }
}

// A stone ball costs an elixir, or with none 30 health: "Hero/Ow" while
// some is left, death at 0. A fireball costs only the rock.
TEST_F(ThrowRockTest, AStoneBallCostsAnElixirOrThirtyHealthWhichCanKill)
{
    const struct {
        SInt16 action;
        SInt8 elixirs, health;
        SInt8 elixirsAfter, healthAfter;
        bool ow;
        UInt8 alive;
    } cases[] = {
        {stoneballFRAME_ID, 1, 30, 0, 30, false, 1},
        {stoneballFRAME_ID, 0, 31, 0, 1, true, 1},
        {stoneballFRAME_ID, 0, 30, 0, 0, false, 0},
        {fireballFRAME_ID, 0, 30, 0, 30, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.action << " elixirs " << int(c.elixirs) << " health " << int(c.health));
        Hush();
        HERO.alive = 1;
        HERO.health = c.health;
        heroFILE.info.rocks = 2;
        heroFILE.info.elixirs = c.elixirs;
        Hold(c.action);
        ThrowRock();
        EXPECT_EQ(heroFILE.info.rocks, 1);
        EXPECT_EQ(heroFILE.info.elixirs, c.elixirsAfter);
        EXPECT_EQ(HERO.health, c.healthAfter);
        EXPECT_EQ(Played(owSND), c.ow);
        EXPECT_EQ(HERO.alive, c.alive);
    }
}

// Without a rock in the hand, or with none left in the pocket, a call
// changes nothing.
TEST_F(ThrowRockTest, NothingIsThrownWithoutARockInHandOrPocket)
{
    HERO.aimAngle = 96;
    HERO.heldSprite = nullptr;
    ThrowRock();
    EXPECT_EQ(heroFILE.info.rocks, 5);
    EXPECT_EQ(_ROCK[7].held, 1);

    SpriteGH& rock = Hold(stoneballFRAME_ID);
    heroFILE.info.rocks = 0;
    ThrowRock();
    EXPECT_EQ(heroFILE.info.rocks, 0);
    EXPECT_EQ(HERO.heldSprite, &rock);
    EXPECT_EQ(rock.held, 1);
    EXPECT_EQ(rock.speed, 0);
    EXPECT_EQ(HERO.health, 100);
}

}  // namespace
