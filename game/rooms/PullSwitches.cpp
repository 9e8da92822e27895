// The switch sprite: pull chains, electric wall switches and pressure
// plates, animated until they fire their switch action and come back.
// Still to come: the calls are only recorded.
#include "game/rooms/PullSwitches.h"

#include "game/rooms/RoomMechanics.h"

void DoPullChain(SInt32 cell)
{
    mechanicsCALLS.push_back({"DoPullChain", cell, 0});
}

void DoPullSwitch(SInt32 cell)
{
    mechanicsCALLS.push_back({"DoPullSwitch", cell, 0});
}

void AnimateSwitches() {}
