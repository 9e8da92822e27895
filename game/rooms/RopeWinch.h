// The rope winch (WINCH, ropewinchFRAME): a switch action starts it; it
// winds through its frames while its rope (part 0, dropropeFRAME) comes out,
// then lowers the rope 20 pixels a tick until the rope's end touches a floor
// (after at least four steps), reaches the room's bottom or marker 2312;
// the rope is then written into layer 4 and the winch goes off. The winch
// piece is 28 at rest, 26 while winding and 27 once spent; WINCH.marked is
// set when it is spent. WINCH.timer is the floor-grace counter and
// WINCH.counter the rope's length in pieces.
#pragma once

#include "platform/MacTypes.h"

// Starts the winch at the cell unless it is busy: the rope's drop is
// measured without drawing, so that a short drop starts on a later frame.
void DropRopeWinch(SInt32 cell);
// One logic tick of the winch while it runs (the end of MoveLifts); a
// secret the rope's end uncovers is revealed, sounded and kept in the hero
// profile.
void LowerWinchRope();
