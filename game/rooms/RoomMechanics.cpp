// Room mechanics: the exit zones, the maze and labyrinth flags, the jump
// puzzle's reveal, and the record of the starters' calls.
#include "game/rooms/RoomMechanics.h"

ExitZone leftEXIT, rightEXIT, left2EXIT, right2EXIT, chopLeftEXIT, chopRightEXIT;

std::vector<MechanicsCall> mechanicsCALLS;

void ClearMechanicsCalls()
{
    mechanicsCALLS.clear();
}

unsigned char jumpPuzzleREVEAL = 0;

UInt8 inMAZE = 0;
UInt8 inLABY = 0;
UInt8 mazeSliceCHANGE = 0;
UInt8 allORBS = 0;
SInt16 secretDelay = 0;
