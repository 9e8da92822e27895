// Boulders, barrels, logs, drums and steel balls that roll.
// Still to come: these bodies do nothing yet.
#include "game/creatures/Boulders.h"

UInt8 NewBoulder(SInt16, SInt16)
{
    return 0;
}
void MoveBoulders() {}
void BoulderHitWall(SInt16, UInt8) {}
