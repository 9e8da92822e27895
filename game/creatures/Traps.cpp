// Traps, hazards and effects.
// Still to come: these bodies do nothing yet.
#include "game/creatures/Traps.h"

void MoveBricks() {}
void MoveTraps() {}
void MoveRopes() {}
void DoSmallFlames(Rect*, SInt16) {}
void DoFireSmoke(Rect*, SInt16) {}
void DoDust(SInt16, SInt16, SInt8) {}
UInt8 DoSplash(SInt16, SInt16, SInt16, SInt16, SInt16, UInt8, SInt32) { return 0; }
