// Doors, locks and moon gates, and the door animation that runs every
// mechanism shown by the door, bolt and barrier sprites.
// Still to come: the starters only record their calls.
#include "game/rooms/Doors.h"

#include "game/rooms/RoomMechanics.h"

void OpenDoor(SInt32 cell, UInt8 flag)
{
    mechanicsCALLS.push_back({"OpenDoor", cell, flag});
}

void OpenSquareDoor(SInt32 cell, UInt8 flag)
{
    mechanicsCALLS.push_back({"OpenSquareDoor", cell, flag});
}

void OpenLock(SInt32 cell)
{
    mechanicsCALLS.push_back({"OpenLock", cell, 0});
}

void CloseLock(SInt32, UInt8) {}

void CloseDoor(SInt32 cell, UInt16 lock)
{
    mechanicsCALLS.push_back({"CloseDoor", cell, lock});
}

void SetMoonGatePieces(SInt32, UInt8, UInt8) {}

void OpenMoonGate(SInt32 cell)
{
    mechanicsCALLS.push_back({"OpenMoonGate", cell, 0});
}

void CloseMoonGate(SInt32 cell)
{
    mechanicsCALLS.push_back({"CloseMoonGate", cell, 0});
}

void AnimateDoor() {}
