// One row of the hedge maze built as the current room.
#pragma once

#include "platform/MacTypes.h"

// Builds maze row `slice` into the current room (a slice maze.sliceWidth x 14
// cells): the path, hedges, openings, items, creatures and plants of every
// room of the row, from the same generator state every time (maze.seed), and
// the hero's start in room column mazeROOM. `fromFarSide` changes nothing.
void BuildHedgeMazeSlice(char slice, UInt8 fromFarSide);
