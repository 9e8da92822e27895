// Loose weapons: the ten weapon records of _WEAP that lie in the room, fall,
// or fly once thrown, as opposed to the weapon a sprite carries.
#pragma once

#include "platform/MacTypes.h"

class SpriteClass;

// 1 when the sprite is one of the records of _WEAP, with weapNum left on it;
// 0, with weapNum at -1, for any other sprite (null included). The pool is
// searched from its last slot down.
UInt8 IsWeapon(const SpriteClass* sprite);
