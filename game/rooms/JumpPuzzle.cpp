// The jump puzzle. Still to come: the body lays nothing yet.
#include "game/rooms/JumpPuzzle.h"

UInt32 jumpPuzzleSeed = 0;

void BuildJumpPuzzle(Level&, SInt32) {}
