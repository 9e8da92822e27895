// Falling weights: released by a switch or a trapped key holder, they drop
#include "game/creatures/Weights.h"

#include "game/creatures/Traps.h"

void DropWeight(SInt32 cell, UInt16 piece)
{
    RecordEffect("DropWeight", cell, piece, 0, 0, 0);
}
void MoveWeight() {}
