// Pounders: rise and crash down with their skill-scaled acceleration.
#pragma once

#include "platform/MacTypes.h"

// Which of the pounder's two sounds plays next (0 or 1).
extern UInt8 whichPounderSound;
// Runs `steps` ticks of the current pounder's (trapNum) motion; 0 runs none.
// Until the pounders are built it moves nothing and answers 0; its calls
// are counted.
UInt8 MovePounder(SInt16 steps);
extern UInt32 movePounderCALLS;
