// The hero's thrown rocks, stone balls and fireballs in _ROCK, and the loose
// bricks they knock out.
#pragma once

#include "platform/MacTypes.h"

class SpriteGH;

// One logic tick / one animation tick of the rock pool (the logic tick ends
// with the stalactites and the explosion arms).
void MoveRocks();
void AnimateRocks();
// 1 when the sprite burst into a splat, 0 when it did not change.
UInt8 DoSplat(SpriteGH* sprite);
// 1 when the sprite was a fireball and burst, else 0.
UInt8 SplatFireball(SpriteGH* sprite);
// The current projectile (_ROCK at rockNum) glances off `rect`; non-zero.
// Until it is built it changes nothing.
UInt8 BounceRock(Rect* rect);
// Knocks the loose brick at `cell` out: 1 when broken, 0 when no sprite was
// free. Until it is built it breaks nothing.
UInt8 BreakBrick(SInt32 cell);
