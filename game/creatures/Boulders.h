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
// One logic tick of the rolling objects.
void MoveBoulders();
// The rolling object at bouldNum meets a wall (at column `h` when `atWall`).
void BoulderHitWall(SInt16 h, UInt8 atWall);

class SpriteBaseGH;
// The conveyor belt's direction under the sprite's bottom centre (-1, 0 or
// 1); with `move` set the sprite is also carried 3 pixels along it. Until the
// belts are built it answers beltRollANSWER (0 unless a caller sets it) and
// moves nothing; its calls are counted.
SInt8 CheckBeltRoll(SpriteBaseGH& sprite, UInt8 move);
extern SInt8 beltRollANSWER;
extern UInt32 beltRollCALLS;
// A rolling object sinking into water is clipped at the surface.
void CheckWaterClipping(SpriteGH* sprite);
