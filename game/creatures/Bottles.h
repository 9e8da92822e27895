// Bottles that slide off shelves and break.
#pragma once

#include "platform/MacTypes.h"

class SpriteGH;
class SpriteClass;

// A bottle sliding off its shelf at (h, v) for generator `generator`: 1 with
// pestNum on it. Until the bottles are built it makes nothing.
UInt8 NewBottle(SInt16 h, SInt16 v, SInt8 generator);
// The bottle at pestNum breaks.
void BreakBottle();
// One logic tick of the bottle at pestNum.
void MoveBottle();
