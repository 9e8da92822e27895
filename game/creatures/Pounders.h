// Pounders: rise and crash down with their skill-scaled acceleration.
#pragma once

#include "platform/MacTypes.h"

// Which of the pounder's two sounds plays next (0 or 1).
extern UInt8 whichPounderSound;
// Runs `steps` iterations of the current pounder's (trapNum) motion; 0 or
// fewer run none. It pauses 2 iterations at the top, falls gaining
// PounderMaxAccel() an iteration up to PounderMaxSpeed(), strikes the floor,
// bounces 4 px and strikes again, then rises as fast back up its shaft.
// True when an iteration struck the floor faster than 12 px; the first such
// strike on the dead hero groans and shakes the screen, once.
UInt8 MovePounder(SInt16 steps);
// The pounders' speed limit (32) and their gain an iteration (2, 3, 5, 8)
// at the current skill level; 0 for a skill outside 0 to 3.
SInt32 PounderMaxSpeed();
SInt32 PounderMaxAccel();
