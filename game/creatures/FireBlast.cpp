// The fire blast.
#include "game/creatures/FireBlast.h"

void FireBlast(SpriteClass*, SInt8, SInt8, UInt8, Rect*) {}
