// The crows.
#pragma once

#include "platform/MacTypes.h"

class SpriteGH;
class SpriteClass;

// One logic tick and one animation tick of the crows (_CROW).
void MoveCrows();
void AnimateCrows();
// A crow in _CROW (crowNum) in `action` (145 the crow face), perched or
// flying.
UInt8 NewCrow(SInt16 h, SInt16 v, SInt8 generator, SInt16 action, UInt8 perched);
