// The labyrinths: generated rooms of chambers, tunnels, ropes and keys.
#pragma once

#include "platform/MacTypes.h"

// Generates the east (west 0) or west labyrinth as the current room.
void LoadLabyrinth(UInt8 west);
// Perhaps lays a random pick-up item's stamp at column x, row y of the
// current room; `delay` is the caller's spacing counter between items.
void PlaceLabyItem(SInt16 x, SInt16 y, UInt8* delay);
// Frees what the last labyrinth kept and leaves it.
void ExitLabyrinth();
