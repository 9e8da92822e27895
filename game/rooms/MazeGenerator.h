// The hedge maze's walls: drawn with the game's random generator, then
// repaired until every room can be reached.
#pragma once

#include "platform/MacTypes.h"

// Draws the walls for the maze's current size into its (sized) grid and
// reach marks; the hero starts in the exit column when coming from the far
// side (mazeROOM), else in the entry column. Keeps the generator's state in
// maze.seed.
void BuildNewHedgeMaze(UInt8 fromFarSide);
// Marks every room reachable from room (c, r) through open walls.
void CheckMazeRoomAccess(SInt16 c, SInt16 r);
// Marks what is reachable from room (c, r), then opens side walls until every
// room is reached.
void CheckMazeAccess(SInt16 c, SInt16 r);
