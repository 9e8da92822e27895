// The guards, their crossbow bolts and the doors they come out of.
// Still to come: these bodies do nothing yet.
#include "game/creatures/Guards.h"

#include "game/creatures/BareSpawn.h"

void MoveGuards() {}
void AnimateGuards() {}
UInt8 NewGuardDoor(SInt16, SInt16, SInt8)
{
    return 0;
}
UInt8 NewGuard(SInt16 h, SInt16 v, SInt8 generator, UInt8 villain)
{
    return NewBare(_GUARD, guardNum, {"NewGuard", villain, h, v, generator, 0, 0});
}
