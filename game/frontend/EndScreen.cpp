// The end screen and the ocean of the last rooms.
// Still to come: the end screen shows nothing yet and the ocean does not move.
#include "game/frontend/EndScreen.h"

EndScreen endSCREEN;
UInt8 waterEdgesFIX = 0;

EndScreen::EndScreen()
{
    wantsSystemEvents = 1;
    SetName("EndScreen"_p);
}

void SetupEndWater() {}
void AnimateEndWater() {}
