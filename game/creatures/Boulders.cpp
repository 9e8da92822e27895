// Boulders, barrels, logs, drums and steel balls that roll.
// Still to come: these bodies do nothing yet.
#include "game/creatures/Boulders.h"

UInt8 FreeBoulder()
{
    return 0;
}
SpriteGH* NewBoulder(SInt16, SInt16)
{
    return nullptr;
}
void MoveBoulders() {}
void BoulderHitWall(SInt16, UInt8) {}
