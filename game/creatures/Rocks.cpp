// Thrown rocks, stone balls and fireballs, and loose bricks.
#include "game/creatures/Rocks.h"

#include "game/creatures/Explosions.h"
#include "game/creatures/Stalactites.h"

void MoveRocks()
{
    // The thrown rocks and fireballs are still to come; the stalactites and
    // the explosion arms move at the end.
    MoveStalactites();
    MoveExplosions();
}
void AnimateRocks() {}
UInt8 DoSplat(SpriteGH*)
{
    return 0;
}
UInt8 SplatFireball(SpriteGH*)
{
    return 0;
}
UInt8 BounceRock(Rect*)
{
    return 1;
}
UInt8 BreakBrick(SInt32)
{
    return 0;
}
