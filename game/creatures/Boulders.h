// Boulders, barrels, logs, drums and steel balls that roll.
#pragma once

#include "platform/MacTypes.h"

class SpriteGH;
class SpriteClass;

// A rolling object at (h, v) in _BOULD: 1 with bouldNum on it. Until the
// rolling objects are built it makes nothing.
UInt8 NewBoulder(SInt16 h, SInt16 v);
// One logic tick of the rolling objects.
void MoveBoulders();
// The rolling object at bouldNum meets a wall (at column `h` when `atWall`).
void BoulderHitWall(SInt16 h, UInt8 atWall);
