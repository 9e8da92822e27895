// The game's time conversions between seconds and logic ticks.
#include "game/render/GameView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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
