// The hedge maze: a generated grid of rooms, built one slice at a time.
#pragma once

#include "platform/MacTypes.h"

// Enters the maze (from its far side when set).
void GoToHedgeMaze(UInt8 fromFarSide);
// The hedge-maze position from the hero's centre; the row moves by rowChange.
void CalcMazeRoom(SInt8 rowChange);
// The hedge maze's marker stamps put back, and its giant tree woken.
void RestoreStamps();
void ActivateGiantTree();
