// The set pieces a room reset places from their markers: clock, trophies,
// treasure, armour, the witch, the wizard, spikes and the boulder generator,
// and the switch-action stamps that tie objects to switches.
#pragma once

#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

// 1 when placed (0 when its pool is full or it has no place here).
UInt8 PlaceClock(SInt32 cell);
UInt8 PlaceTrophy(SInt32 cell, SInt16 number);
UInt8 PlaceTreasure(SInt32 cell);
UInt8 PlaceArmor(SInt32 cell, SInt16 piece);
void PlaceWitch(Rect r, SInt32 cell);
void PlaceWizard(Rect r, SInt32 cell);
void PlaceSpikes(Rect r, SInt32 cell);
void PlaceBoulderGenerator(SInt32 cell, Rect r);
// The switch action (1 to 9) of the switch-action stamp above the cell (dir
// -1; below it for a cell of the top row) or below it (dir 1); 0 for none.
SInt8 CheckSwitchActionStamp(SInt32 cell, SInt8 dir);
