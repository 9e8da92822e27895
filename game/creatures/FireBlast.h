// The fire blast: smoke clouds rising from a sprite and sparks from a rect.
#pragma once

#include "platform/MacTypes.h"

class SpriteClass;

// Sends up `count` smoke clouds from `sprite` and `sparks` sparks from the
// centre of `rect` (the sprite's draw rect when null). Until it is built it
// makes nothing.
void FireBlast(SpriteClass* sprite, SInt8 count, SInt8 sparks, UInt8 smoke, Rect* rect);
