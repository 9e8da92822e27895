// Moths: the generator that anchors a pair, and their flutter.
#include "game/creatures/Moths.h"

#include "game/creatures/Traps.h"

void ActivateMoths(SInt32 cell, UInt16 stamp, SInt16 h, SInt16 v)
{
    RecordEffect("ActivateMoths", cell, stamp, h, v, 0);
}

void MoveMoth() {}
