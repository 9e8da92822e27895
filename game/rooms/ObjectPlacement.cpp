// The placement pass of a room reset.
// Still to come: these bodies do nothing yet.
#include "game/rooms/ObjectPlacement.h"

Rect clockRECT{};
UInt8 clockON = 0;
UInt8 vultCount = 0;
SInt16 vultMaxLeft = 0, vultMaxRight = 0, vultMaxBottom = 0;

void PlaceObjects() {}
void ApplyPiece(SInt8, SInt32, UInt16) {}
void ResetObjects() {}
