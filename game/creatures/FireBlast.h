// The fire blast: smoke clouds rising from a sprite and sparks from a rect.
#pragma once

#include "platform/MacTypes.h"

class SpriteClass;

// Sends up `count` dark smoke clouds from random points along the middle
// line of `sprite` (16 px in from either side; a sprite at most 32 px wide
// sends them from its centre) and `sparks` sparks from the centre of `rect`
// (the sprite's draw rect when null). A full effects pool leaves clouds
// out. The clouds are smoke whatever `smoke` says.
void FireBlast(SpriteClass* sprite, SInt8 count, SInt8 sparks, UInt8 smoke, Rect* rect);
