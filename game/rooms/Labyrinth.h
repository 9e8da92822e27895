// The labyrinths: generated rooms of chambers, tunnels, ropes and keys.
#pragma once

#include "platform/MacTypes.h"

// Generates the east (west 0) or west labyrinth as the current room.
void LoadLabyrinth(UInt8 west);
// Frees what the last labyrinth kept and leaves it.
void ExitLabyrinth();
