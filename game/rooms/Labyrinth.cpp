// The labyrinths. Still to come: generating them.
#include "game/rooms/Labyrinth.h"

#include "game/rooms/RoomMechanics.h"

void LoadLabyrinth(UInt8 west)
{
    mechanicsCALLS.push_back({"LoadLabyrinth", 0, west});
}

void PlaceLabyItem(SInt16, SInt16, UInt8*) {}

void ExitLabyrinth() { inLABY = 0; }
