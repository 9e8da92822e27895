// Boulders, barrels, logs, drums and steel balls that roll.
#pragma once

#include "platform/MacTypes.h"

class SpriteGH;
class SpriteClass;

// Whether _BOULD has a free slot: 1 with bouldNum on the highest, else 0.
UInt8 FreeBoulder();
// A rolling object at (h, v) in _BOULD, with bouldNum on it; null when all
// slots are in use.
SpriteGH* NewBoulder(SInt16 h, SInt16 v);
// One logic tick of the rolling objects, from slot 7 down (bouldNum on
// each): a carried object (no sideways speed), a smashed barrel and a splash
// are left alone; the others roll, fall, land and bounce, sink, turn at walls
// and go off once they have left the room's bounds and warp rects.
void MoveBoulders();
// The rolling object at bouldNum turns about: its fixed-point x re-synced
// from its rect, its speed and direction reversed, its sound played (note 60
// at a wall, 63 for a blow). At a wall (`atWall` set) a barrier piece in
// layer 4 at room x `x` on its centre row flickers (DoBarrier), and an object
// that passes floors takes its centre row as its new landing height.
void BoulderHitWall(SInt16 x, UInt8 atWall);

class SpriteBaseGH;
// The conveyor belt's direction under the sprite's bottom centre (-1, 0 or
// 1, CheckBelts); with `move` set a sprite on a belt is carried 3 pixels
// along it.
SInt8 CheckBeltRoll(SpriteBaseGH& sprite, UInt8 move);
// A sprite whose bottom - 4 is in water or swamp water is clipped at the
// surface: its clip rect becomes viewRECT with the bottom on the first row
// above the water over its centre column (never above the room's top).
// Otherwise, and for null, nothing changes.
void CheckWaterClipping(SpriteGH* sprite);
