// The room build: a room's marker stamps become its walls, ladders, stairs,
// exits and stoppers, its skill changes and its backdrop.
#pragma once

#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

class Level;
class LevelExtra;

// Builds the room's objects from its stamps, at entry and at a rebuilding
// reset, on the current room (`level` is mainLEVEL, `extra` levelEXTRA). In
// order: the exit zones, stoppers and lock count cleared (and the giant
// tree outside the hedge maze); the Laboratory's pass; the stone decoration
// (one random draw per decorated cell) and texturing; the mountains strip
// unless it is loaded; every cell from the last down through the stamp
// table (walls, crow thinning, exits, lock choices, stoppers, ladders, the
// lock frame, stairs, the jump puzzle, the maze backdrop, the skill
// substitutions, the end water) with its orb-gate, moon-gate and Grand
// Stairway checks; the exits widened; the orb holders; the edge stamps;
// one draw for the lock choice when the room has lock stamps. Writes the
// grid without redrawing, apart from the orb holders.
void BuildLevelObjects(Level& level, LevelExtra& extra);

// Writes `piece` `rows` rows below `cell` of the layer, with ApplyPiece's
// wall-join substitution; no redraw. A cell outside the room is not written.
void ApplyPiece_(Level& level, SInt8 layer, SInt32 cell, SInt32 rows, UInt16 piece);
// Extends edge stamp `stamp` (1548, 1549) at `cell` (whose rect is `rect`)
// down the empty cells of layer 8, to the cell above the first floor, wall
// or stairs, the next copy of the stamp or the last row.
void FillEdgeStamps(SInt32 cell, Rect rect, UInt16 stamp);
