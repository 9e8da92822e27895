// The room build's structures: breakable walls, ladders and diagonal
// staircases, each drawn into layer 4 from one stamp of layer 8 after the
// stamp has fallen onto the floor the collision mask shows. Nothing here
// redraws; every write stays inside the room and on the row it is meant for.
#pragma once

#include "platform/MacTypes.h"

class Level;
class LevelExtra;

// The wall of wall stamp `stamp` (18, 19, 274, 275, 530, 531, 786, 787,
// 1042, 1043; the odd ones two cells wide) at `cell`, open or closed by the
// skill, the "Bomb Wall" "Enabled" tag and levelEXTRA.bombWall at the
// stamp's own cell. `recorded` (1 for 1042 and 1043) draws the secret wall
// (896, 897) unless the hero profile records it blasted; then only the
// cover piece 13461 of layer 6 and the one above it are cleared. A wall
// with no floor below it down to the last row is not built.
void BuildWall(Level& level, UInt16 stamp, SInt32 cell, UInt8 recorded);
// The ladder of stamp 2816 (narrow), 2817 (wide), 2818, 2819 (their "up"
// forms) from its head down to the floor; cells already holding a piece
// keep it. A ladder stamp in the top row starts at its own cell, headless.
void BuildLadder(Level& level, UInt16 stamp, SInt32 cell);
// The staircase of a stairs stamp: direction -1 (down to the left) or +1,
// kind 0 plain, 1 the variant pieces, -1 the room's own stair pieces
// (extra.stairPiece), raised for the stamps that start one step up. It
// descends two rows for every three columns until it lands on a floor or
// leaves the room; pieces whose column would leave the room are not laid.
void BuildStairs(Level& level, LevelExtra& extra, SInt32 cell, SInt8 direction, SInt8 kind, UInt8 raised);
// One stair piece into layer 4 of a valid cell not protected by stamp 3343,
// merged through pieceHASH with the piece already there.
void SetPiece_Stairs(Level& level, SInt32 cell, UInt16 piece, SInt8 kind, SInt8 direction, SInt32 base);
