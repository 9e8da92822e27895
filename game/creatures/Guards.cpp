// The guards, their crossbow bolts and the doors they come out of.
// Still to come: these bodies do nothing yet.
#include "game/creatures/Guards.h"

void MoveGuards() {}
void AnimateGuards() {}
UInt8 NewGuardDoor(SInt16, SInt16, SInt8)
{
    return 0;
}
