// Crossbow bolts in flight and stuck in walls.
#pragma once

#include "platform/MacTypes.h"

class SpriteGH;

// One logic tick of a bolt; with `hitsCreatures` it is tested against the
// creatures. Until it is built it does nothing.
void MoveSprite_Arrow(SpriteGH* bolt, UInt8 hitsCreatures);
// One logic tick of a guard's bolt: the flight, walls, barriers, sag and
// quiver of MoveSprite_Arrow; no target switches, no cut at the view's
// reach, no creatures (only the hero is hurt by it).
void MoveGuardBolt(SpriteGH* bolt);
// The bolt sticks where it is. Until it is built it does nothing.
void ArrowHitWall(SpriteGH* bolt);
