// The guards, their crossbow bolts and the doors they come out of.
#pragma once

#include "platform/MacTypes.h"

class SpriteGH;
class SpriteClass;

// One logic tick (guards, their bolts, their doors) and one animation tick of
// the guards.
void MoveGuards();
void AnimateGuards();
// A guard door at (h, v) for generator `generator`: 1 with guardNum on it.
// Until the guards are built it makes nothing.
UInt8 NewGuardDoor(SInt16 h, SInt16 v, SInt8 generator);
// A guard in _GUARD (guardNum), with `villain` in the villain's colours.
UInt8 NewGuard(SInt16 h, SInt16 v, SInt8 generator, UInt8 villain);
