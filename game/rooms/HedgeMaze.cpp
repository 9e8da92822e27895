// The hedge maze. Still to come: generating and playing it.
#include "game/rooms/HedgeMaze.h"

#include "game/rooms/RoomMechanics.h"

void GoToHedgeMaze(UInt8 fromFarSide)
{
    mechanicsCALLS.push_back({"GoToHedgeMaze", 0, fromFarSide});
}

void CalcMazeRoom(SInt8) {}

void RestoreStamps()
{
    mechanicsCALLS.push_back({"RestoreStamps", 0, 0});
}

void ActivateGiantTree()
{
    mechanicsCALLS.push_back({"ActivateGiantTree", 0, 0});
}
