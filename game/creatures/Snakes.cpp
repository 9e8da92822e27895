// The snakes.
#include "game/creatures/Snakes.h"

#include "engine/core/ProgramUtils.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/Pests.h"
#include "game/creatures/Rats.h"
#include "game/creatures/SpriteMovers.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroShared.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"

namespace {

constexpr SInt32 kSlitherSpeed = 6;

bool IsMedusa(const SpriteGH& snake)
{
    return medusaTABLE && snake.lookup == medusaTABLE;
}

void SnakeSlithers(SpriteGH& snake)
{
    const auto floorAhead = [&snake](SInt8 distance) {
        return CheckFloors(snake, SInt8(distance * snake.facing), 4, 1) != 0;
    };
    if ((SubRandom() & 1) == 0 && !floorAhead(12) &&
        (StampAt(SInt16(CentreX(snake.rect) - 8 * snake.facing), SInt16(snake.rect.bottom + 8)) ==
             kDropOffLedgeStamp ||
         IsMedusa(snake)))
        snake.leaving = 1;
    if (!snake.leaving) {
        const SInt16 feet = SInt16(snake.rect.bottom - 8);
        if (CheckFloors(snake, SInt8(14 * snake.facing), -4, 1) || !floorAhead(14) ||
            (snake.facing < 0 && BoundsPixel(snake.rect.left, feet)) ||
            (snake.facing > 0 && BoundsPixel(snake.rect.right, feet))) {
            snake.crawlFlag = CheckBombWalls(&snake);
            if (!snake.crawlFlag) PestReverse();
        }
    }
    if (!floorAhead(6)) {
        SnakeFall();
        WalkerStepsOff(snake);
        return;
    }
    // A snake biting the hero holds still; a medusa snake goes through him.
    if (!(HERO.alive && RectsOverlap(snake.rect, HERO.realRect) && !IsMedusa(snake)))
        OffsetSprite_GH(snake, SInt16(snake.velH), SInt16(snake.velV));
    CheckPestExit(&snake);
    if (TakesRopeBelow(snake)) {
        const SInt16 x = RopeColumnLeft(CentreX(snake.rect), SInt16(snake.rect.bottom + 24), WallClassAt);
        const SInt16 centreY = CentreY(snake.rect);
        StartAction(snake, snakeclimbFRAME_ID);
        if (const Frame* f = snake.CurrentFrame())
            CenterRectToFrame(&snake.rect, SInt16(x + 5 + 2 * snake.facing), SInt16(centreY + 8), f);
        snake.velH = snake.velV = 0;
    }
}

void SnakeStepsOntoRope(SpriteGH& snake)
{
    WalkerAction(snake, snaketwistFRAME_ID, 0, false);
    OffsetSprite_GH(snake, SInt16(-4 * snake.facing), 6);
    snake.velH = snake.velV = 0;
}

bool RopeOrStopper(SInt16 wallClass)
{
    return wallClass == kRopeClass || wallClass == kRopeStopperClass;
}

void SnakeTwists(SpriteGH& snake)
{
    if (SubRandom() % 20 == 0) PlayLevelSound_GH3(&snakeSND, NextChan(), &snake.rect, 255, 60, -1, -1);
    const SInt8 frame = snake.frameIndex >= 3 ? 0 : SInt8(snake.frameIndex + 1);
    snake.frameIndex = frame;
    if (const Frame* f = snake.CurrentFrame()) SetRectToFrame2(&snake, f, 0, 0);
    // Each frame of the twist has its own move: over a cycle the sideways
    // ones cancel and the snake goes 18 px down.
    static constexpr SInt16 kTwistH[4] = {-4, 0, 4, 0};
    static constexpr SInt16 kTwistV[4] = {0, 6, 2, 10};
    OffsetSprite_GH(snake, SInt16(kTwistH[frame] * snake.facing), kTwistV[frame]);

    const SInt16 x = CentreX(snake.rect);
    if (!RopeOrStopper(WallClassAt(x, SInt16(snake.rect.bottom - 4))) &&
        !RopeOrStopper(WallClassAt(x, SInt16(snake.rect.bottom + 4)))) {
        const Rect cell = mainLEVEL.GetPieceRect(mainLEVEL.GetPieceNumber(x, SInt16(snake.rect.bottom - 4)));
        SnakeFall();
        OffsetSprite(snake, SInt16(CentreX(cell) - CentreX(snake.rect)), 0);
        return;
    }
    snake.moveDeltaH = 0;
}

void SnakeFalls(SpriteGH& snake)
{
    if (WalkerFalls(snake)) WalkerAction(snake, snakelandFRAME_ID, 0, true);
}

void SnakeLands(SpriteGH& snake)
{
    WalkerAction(snake, snakeFRAME_ID, 0, true);
    snake.velH = kSlitherSpeed * snake.facing;
    snake.velV = 0;
}

// A medusa snake spat as a stone ball flies on its throw's speed, falling
// ever faster, and lands as a snake facing either way.
void StoneBallFlies(SpriteGH& snake)
{
    OffsetSprite_GH(snake, SInt16(snake.velH), 0);
    ++snake.velV;
    if (!MoveSprite_V(&snake, 1)) return;
    WalkerAction(snake, snakelandFRAME_ID, 0, true);
    snake.velV = 0;
    snake.facing = (SubRandom() & 1) == 0 ? 1 : -1;
    snake.flipH = snake.facing < 0 ? 1 : 0;
}

}  // namespace

void SnakeFall()
{
    if (pestNum < 0 || UInt32(pestNum) >= _PEST.Size()) return;
    SpriteGH& snake = _PEST[UInt32(pestNum)];
    WalkerAction(snake, snakefallFRAME_ID, 0, false);
    snake.velH = snake.velV = 0;
}

void MoveSnakes()
{
    if (pestNum < 0 || UInt32(pestNum) >= _PEST.Size()) return;
    SpriteGH& snake = _PEST[UInt32(pestNum)];
    switch (snake.action) {
    case snakeFRAME_ID: SnakeSlithers(snake); break;
    case snakeclimbFRAME_ID: SnakeStepsOntoRope(snake); break;
    case snaketwistFRAME_ID: SnakeTwists(snake); break;
    case snakefallFRAME_ID: SnakeFalls(snake); break;
    case snakelandFRAME_ID: SnakeLands(snake); break;
    case stoneballFRAME_ID: StoneBallFlies(snake); break;
    default: break;
    }
    snake.realRect = snake.rect;
    CheckPestBounds();
}
