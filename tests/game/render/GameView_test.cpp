// The game's time conversions between seconds and logic ticks.
#include "game/render/GameView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"

namespace {

TEST(GameTime, SecondsBecomeTicksTruncatedAndSaturated)
{
    const struct {
        float seconds;
        SInt16 ticks;
    } cases[] = {
        {0.5f, 7},          {1.0f, 15},    {1.6f, 24},      {2.0f, 30},
        {4.5f, 67},         {0.0f, 0},     {-0.5f, -7},     {2000.0f, 30000},
        {2184.5f, 32767},   {1e9f, 32767}, {-1e9f, -32767}, {std::numeric_limits<float>::infinity(), 32767},
        {std::nanf(""), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(GameSecs(c.seconds), c.ticks) << c.seconds;
}

TEST(GameTime, TicksBecomeWholeSeconds)
{
    EXPECT_EQ(DelaySecs(29), 1.0f);
    EXPECT_EQ(DelaySecs(30), 2.0f);
    EXPECT_EQ(DelaySecs(14), 0.0f);
    EXPECT_EQ(DelaySecs(-16), -1.0f);
}

TEST(GameTime, SumSpeedAddsTheMultiplesBelowTheLimit)
{
    EXPECT_EQ(SumSpeed(10, 3), 18);
    EXPECT_EQ(SumSpeed(3, 3), 0);
    EXPECT_EQ(SumSpeed(127, 100), 100);  // the next multiple is past a byte
    EXPECT_EQ(SumSpeed(10, 0), 0);
    EXPECT_EQ(SumSpeed(10, -2), 0);
}

}  // namespace

namespace {

TEST(HeroHealthTest, AddsWithinZeroToAHundredUntilTheVillainIsBeaten)
{
    const struct {
        SInt8 before;
        SInt16 delta;
        SInt8 after;
    } cases[] = {{50, 10, 60}, {95, 10, 100}, {5, -10, 0}, {40, -100, 0}, {0, 100, 100}, {100, -32768, 0}};
    for (const auto& c : cases) {
        HERO.health = c.before;
        HeroHealth(c.delta);
        EXPECT_EQ(HERO.health, c.after) << int(c.before) << " " << c.delta;
    }
    morvaskDEFEAT = 1;
    HeroHealth(-50);
    EXPECT_EQ(HERO.health, 0);
    HERO.health = 70;
    HeroHealth(-50);
    EXPECT_EQ(HERO.health, 70);
    morvaskDEFEAT = 0;
}

}  // namespace
