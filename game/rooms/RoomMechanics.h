// Room mechanics: doors and gates, switches and lifts.
#pragma once

#include "platform/MacTypes.h"

// One animation tick of the doors and gates (ending with the bosses').
void AnimateDoor();
void AnimateSwitches();
void AnimateLifts();
// 1 when (h, v), or the point 8 pixels above it, lies in the real rect of an
// active, solid lift (so a point up to 7 pixels below the rect still stands
// on it). The 16 slots are searched from 15 down; liftNum is left at the
// lift found, -1 when none.
UInt8 CheckLifts(SInt16 h, SInt16 v);
// One logic tick of lift motion and of lift collisions.
void MoveLifts();
void BounceLifts();

// The jump puzzle's reveal: 0 after a room reset, 1 while the switch shows
// the platforms, 255 once they are hidden again (the event hook then sets
// it back to 0).
extern unsigned char jumpPuzzleREVEAL;

// The hedge maze and the labyrinth, the orbs and the secrets.
extern UInt8 inMAZE;
extern UInt8 inLABY;
extern UInt8 mazeSliceCHANGE;
extern UInt8 allORBS;
extern SInt16 secretDelay;
