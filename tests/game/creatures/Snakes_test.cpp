// The snakes: twisting down a rope and its stoppers, holding still while
// biting the hero, the drop-off chance at a ledge, and the medusa snake's
// stone ball landing.
#include <gtest/gtest.h>

#include "tests/game/creatures/WalkerRoom.h"

namespace {

using namespace walkertest;

class SnakeTest : public WalkerRoom {
protected:
    // A slithering snake at 6 px a tick that takes the next rope it finds.
    static SpriteGH& Snake(SInt16 x, SInt16 bottom, SInt8 facing)
    {
        SpriteGH& snake = Pest(4, snakeFRAME_ID, 0, x, bottom, facing, 6);
        snake.ropeIndex = 1;
        return snake;
    }
};

// A snake finding a rope under the floor steps onto it for a tick, then
// twists down: 18 px every 4 ticks, back in the same column, whatever its
// speeds hold. The rope-stopper pixels under the rope keep it twisting; it
// falls once neither 4 px above nor 4 px below its bottom is rope or
// stopper, centred on the cell it leaves, and lands to slither on.
TEST_F(SnakeTest, ASnakeTwistsDownARopeEighteenPixelsPerFourTicksAndOnThroughItsStoppers)
{
    Ledge(4, 0, 19);
    Rope(10, 4, 6);
    room->Put(4, 10, 7, kStopper);  // 224 .. 255
    Ledge(10, 0, 19);
    for (SInt8 facing : {1, -1}) {
        SCOPED_TRACE(testing::Message() << "facing " << int(facing));
        SpriteGH& snake = Snake(facing > 0 ? 300 : 380, 128, facing);
        for (int t = 0; t < 20 && snake.action == snakeFRAME_ID; ++t) Tick(MoveSnakes);
        ASSERT_EQ(snake.action, snakeclimbFRAME_ID);
        Tick(MoveSnakes);
        ASSERT_EQ(snake.action, snaketwistFRAME_ID);
        snake.velH = 7;
        snake.velV = 5;

        SInt16 lastBottom = 0;
        for (int t = 0; t < 40 && snake.action == snaketwistFRAME_ID; t += 4) {
            const Rect start = snake.rect;
            for (int i = 0; i < 4 && snake.action == snaketwistFRAME_ID; ++i) {
                lastBottom = snake.rect.bottom;
                Tick(MoveSnakes);
                if (snake.action == snaketwistFRAME_ID) {
                    EXPECT_EQ(snake.moveDeltaH, 0);
                }
            }
            if (snake.action != snaketwistFRAME_ID) break;
            EXPECT_EQ(snake.rect.top - start.top, 18);
            EXPECT_EQ(snake.rect.left, start.left);
        }
        ASSERT_EQ(snake.action, snakefallFRAME_ID);
        EXPECT_LT(lastBottom - 4, 256);           // it twisted on in the stoppers
        EXPECT_GE(snake.rect.bottom - 4, 256);    // and fell below them
        EXPECT_EQ(CentreX(snake.rect), 336);
        EXPECT_EQ(snake.velH, 0);

        for (int t = 0; t < 10 && snake.action == snakefallFRAME_ID; ++t) Tick(MoveSnakes);
        EXPECT_EQ(snake.action, snakelandFRAME_ID);
        EXPECT_EQ(snake.rect.bottom, 320);
        Tick(MoveSnakes);
        EXPECT_EQ(snake.action, snakeFRAME_ID);
        EXPECT_EQ(snake.velH, 6 * facing);
    }
}

// A snake overlapping the living hero holds still (it is biting) but still
// looks for a rope under it; a medusa snake, or any snake by a dead hero,
// slithers on. Either way a slithering snake draws one number a tick: it
// never turns at random.
TEST_F(SnakeTest, ASnakeHoldsStillOnTheLivingHeroButAMedusaSnakeGoesThrough)
{
    Ledge(8, 0, 19);
    Rope(6, 8, 10);
    const struct {
        UInt8 heroAlive;
        bool medusa;
        SInt16 x;
        SInt16 moved;
        SInt16 action;
    } cases[] = {
        {1, false, 100, 0, snakeFRAME_ID},
        {1, true, 100, 6, snakeFRAME_ID},
        {0, false, 100, 6, snakeFRAME_ID},
        {1, false, 206, 0, snakeclimbFRAME_ID},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "hero alive " << int(c.heroAlive) << ", medusa " << c.medusa << ", x "
                                        << c.x);
        SpriteGH& snake = Snake(c.x, 256, 1);
        if (c.medusa) snake.lookup = medusaTABLE;
        HERO.alive = c.heroAlive;
        HERO.realRect = snake.rect;
        const UInt32 seed = mainSEED;
        Tick(MoveSnakes);
        EXPECT_EQ(DrawsSince(seed), 1);
        EXPECT_EQ(snake.action, c.action);
        if (c.action == snakeFRAME_ID) {
            EXPECT_EQ(CentreX(snake.rect), c.x + c.moved);
            EXPECT_EQ(snake.realRect, snake.rect);
        }
    }
}

// Where the floor 12 px ahead ends, an even draw makes a snake walk off
// the ledge over the drop-off stamp, and a medusa snake anywhere; it then
// slithers to the edge and falls.
TEST_F(SnakeTest, AnEvenDrawTakesASnakeOverAStampedLedgeAndAMedusaSnakeOverAnyLedge)
{
    const struct {
        bool stamp;
        bool medusa;
        bool even;
        UInt8 leaving;
    } cases[] = {{true, false, true, 1}, {true, false, false, 0}, {false, true, true, 1}, {false, false, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stamp " << c.stamp << ", medusa " << c.medusa << ", even " << c.even);
        EmptyRoom();
        Ledge(3, 0, 9);
        Ledge(10, 0, 19);
        walkertest::Set(8, 9, 3, c.stamp ? kDropOffLedgeStamp : 0);
        SpriteGH& snake = Snake(310, 96, 1);
        if (c.medusa) snake.lookup = medusaTABLE;
        mainSEED = SeedWhere([&](UInt32 d) { return ((d & 1) == 0) == c.even; });
        Tick(MoveSnakes);
        EXPECT_EQ(snake.leaving, c.leaving);
        if (!c.leaving) continue;
        Tick(MoveSnakes, 2);
        EXPECT_EQ(snake.action, snakefallFRAME_ID);
        EXPECT_EQ(snake.leaving, 0);
    }
}

// A medusa snake's stone ball flies on at its throw's speed and falls
// ever faster; where it lands it becomes a landing snake facing the way its
// draw says (even right, odd left, whichever way it flew), slithers at 6 px
// on the next tick's change of action, and moves from the tick after.
TEST_F(SnakeTest, AStoneBallLandsAsASnakeFacingAtRandomAndSlithersTwoTicksLater)
{
    Ledge(8, 0, 19);
    for (bool even : {true, false}) {
        SCOPED_TRACE(testing::Message() << "even " << even);
        SpriteGH& ball = Pest(4, stoneballFRAME_ID, 0, 200, 200, 1, 5);
        ball.lookup = medusaTABLE;
        ball.velV = -4;
        mainSEED = SeedWhere([&](UInt32 d) { return ((d & 1) == 0) == even; });
        int ticks = 0;
        for (; ticks < 40 && ball.action == stoneballFRAME_ID; ++ticks) {
            const SInt16 left = ball.rect.left;
            Tick(MoveSnakes);
            EXPECT_EQ(ball.rect.left - left, 5);
        }
        const SInt8 facing = even ? 1 : -1;
        ASSERT_EQ(ball.action, snakelandFRAME_ID);
        EXPECT_GT(ticks, 4);
        EXPECT_EQ(ball.rect.bottom, 256);
        EXPECT_EQ(ball.velV, 0);
        EXPECT_EQ(ball.facing, facing);
        EXPECT_EQ(ball.flipH, even ? 0 : 1);

        const SInt16 landed = CentreX(ball.rect);
        Tick(MoveSnakes);
        EXPECT_EQ(ball.action, snakeFRAME_ID);
        EXPECT_EQ(ball.velH, 6 * facing);
        EXPECT_EQ(CentreX(ball.rect), landed);
        Tick(MoveSnakes);
        EXPECT_EQ(CentreX(ball.rect), landed + 6 * facing);
    }
}

}  // namespace
