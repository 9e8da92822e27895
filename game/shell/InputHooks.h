// The game's input hooks: the controllers' input needs into heroINPUT, and
// the virtual mouse the aim follows.
#pragma once

#include "platform/MacTypes.h"

// The virtual mouse in game coordinates, and its place at the last tick.
extern Point theMOUSE;
extern Point oldMOUSE;
