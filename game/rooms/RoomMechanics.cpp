// Room mechanics: doors and gates, switches and lifts.
// Still to come: these bodies do nothing yet.
#include "game/rooms/RoomMechanics.h"

void AnimateDoor() {}
void AnimateSwitches() {}
void AnimateLifts() {}
void MoveLifts() {}
void BounceLifts() {}

unsigned char jumpPuzzleREVEAL = 0;

UInt8 inMAZE = 0;
UInt8 inLABY = 0;
UInt8 mazeSliceCHANGE = 0;
UInt8 allORBS = 0;
SInt16 secretDelay = 0;
