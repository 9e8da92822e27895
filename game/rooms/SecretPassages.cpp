// Secret passages: the sliding block that opens a passage and closes it
// behind the hero.
// Still to come: CloseSecret only records its call.
#include "game/rooms/SecretPassages.h"

#include "game/rooms/RoomMechanics.h"

UInt8 OpenSecret(SInt32, SInt8, UInt8)
{
    return 0;
}

void CloseSecret(SInt32 cell, SInt16 layer)
{
    mechanicsCALLS.push_back({"CloseSecret", cell, layer});
}

void SlideSecret() {}
