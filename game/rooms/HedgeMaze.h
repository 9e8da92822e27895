// The hedge maze: a generated grid of rooms, played one row (a slice) at a
// time. Its record and walls are in MazeVars and MazeGenerator, the slice
// build in HedgeMazeSlice.
#pragma once

#include "platform/MacTypes.h"

// Enters the maze: from outside it the room is made, the maze generated (the
// hero at its far side when set) and its first row built; inside it, the
// current row (mazeSLICE) is built again.
void GoToHedgeMaze(UInt8 fromFarSide);
// The hedge-maze room column from the hero's centre; the row moves by
// -rowChange (-1: towards the last row, +1 towards row 0). Past the first or
// last row the hero has left the maze.
void CalcMazeRoom(SInt8 rowChange);
// The maze row's stamps as it was built put back, and its giant tree placed
// for the row.
void RestoreStamps();
void ActivateGiantTree();
// Frees the maze's grids and leaves it.
void ExitHedgeMaze();
