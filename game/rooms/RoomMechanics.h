// Room mechanics: doors and gates, switches and lifts.
#pragma once

#include "platform/MacTypes.h"

// One animation tick of the doors and gates (ending with the bosses').
void AnimateDoor();
void AnimateSwitches();
void AnimateLifts();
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
