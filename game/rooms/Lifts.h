// Lifts: moving platforms made from their markers, carrying their riders,
// turned at walls, stoppers and each other; sliding platforms, the rope
// winch and floating logs.
#pragma once

#include "platform/MacTypes.h"

// Makes a lift from its marker stamp at (centreX, top); liftNum is left at
// its slot, -1 when none was made.
void NewLift(SInt32 cell, SInt16 centreX, SInt16 top, SInt16 stamp);
// 1 when (h, v), or the point 8 pixels above it, lies in the real rect of an
// active, solid lift (so a point up to 7 pixels below the rect still stands
// on it). The 16 slots are searched from 15 down; liftNum is left at the
// lift found, -1 when none.
UInt8 CheckLifts(SInt16 h, SInt16 v);
// One logic tick of lift motion and of lift collisions.
void MoveLifts();
void BounceLifts();
// One animation tick of the lifts' frames.
void AnimateLifts();
// Makes a sliding platform at the cell in a free lift slot (liftNum, -1
// when the pool is full); `cycle` 0 runs once, 1 cycles.
void SlidePlatform(SInt32 cell, Rect r, SInt8 cycle, UInt8 extended, SInt16 shift);
// The rope winch at the cell starts lowering its rope; the lift motion
// lowers it.
void DropRopeWinch(SInt32 cell);
