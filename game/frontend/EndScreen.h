// The end screen and the ocean of the last rooms.
#pragma once

#include "engine/app/Screens.h"
#include "platform/MacTypes.h"

// The end screen, opened in place of the game screen once the villain is
// defeated.
class EndScreen : public Screen {
public:
    EndScreen();
};
extern EndScreen endSCREEN;

// The end water behind the last room: the "Ocean" picture, the ripple pads
// and edges for the room's backdrop. Until the end screen's water is built
// it does nothing.
void SetupEndWater();

// While set, the next drawing of the ending's ocean puts its edge picture in
// place once and clears it; opening the end screen and every room reset set
// it.
extern UInt8 waterEdgesFIX;

// One animation tick of the last room's ocean ripples (still to come: does
// nothing yet).
void AnimateEndWater();
