// The set pieces a room reset places.
// Still to come: these bodies do nothing yet.
#include "game/rooms/SetPieces.h"

UInt8 PlaceClock(SInt32)
{
    return 0;
}
UInt8 PlaceTrophy(SInt32, SInt16)
{
    return 0;
}
UInt8 PlaceTreasure(SInt32)
{
    return 0;
}
UInt8 PlaceArmor(SInt32, SInt16)
{
    return 0;
}
void PlaceWitch(Rect, SInt32) {}
void PlaceWizard(Rect, SInt32) {}
void PlaceSpikes(Rect, SInt32) {}
void PlaceBoulderGenerator(SInt32, Rect) {}
SInt8 CheckSwitchActionStamp(SInt32, SInt8)
{
    return 0;
}
