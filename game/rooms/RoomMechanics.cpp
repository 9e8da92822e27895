// Room mechanics: the exit zones, the maze and labyrinth flags, the jump
// puzzle's reveal.
#include "game/rooms/RoomMechanics.h"

ExitZone leftEXIT, rightEXIT, left2EXIT, right2EXIT, chopLeftEXIT, chopRightEXIT;

unsigned char jumpPuzzleREVEAL = 0;

UInt8 inMAZE = 0;
UInt8 inLABY = 0;
UInt8 mazeSliceCHANGE = 0;
UInt8 allORBS = 0;
SInt16 secretDelay = 0;
