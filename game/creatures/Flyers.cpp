// Mosquitoes and birds.
// Still to come: these bodies do nothing yet.
#include "game/creatures/Flyers.h"

#include "game/creatures/BareSpawn.h"

void MoveMosquito() {}
UInt8 NewMosquitoBird(UInt8 kind, SInt16 h, SInt16 v)
{
    return NewBarePest("NewMosquitoBird", kind, h, v, -1, 0);
}
