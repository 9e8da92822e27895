// The rats: running, turning, ropes, ledges and falls; the game-over rats.
#pragma once

#include "platform/MacTypes.h"

// One logic tick of the rat at pestNum.
void MoveRats();
// The game-over rats (pests in action ratwalkFRAME) walk toward the hero and
// turn back once more than 96 pixels past him. Until the rats are built it
// moves nothing and only counts its calls.
void MoveDeathRats();
UInt32 MoveDeathRatsCalls();
void ClearMoveDeathRatsCalls();
