// Bottles that slide off shelves and break.
// Still to come: these bodies do nothing yet.
#include "game/creatures/Bottles.h"

UInt8 NewBottle(SInt16, SInt16, SInt8)
{
    return 0;
}
void BreakBottle() {}
void MoveBottle() {}
