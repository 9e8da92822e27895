// The jump puzzle: a random path of platforms through a field of candidate
// blocks, from the START stamp down to the END stamp.
#pragma once

#include "platform/MacTypes.h"

class Level;

// The pieces of a puzzle: candidate blocks and the two halves of a laid
// platform (layer 3), the START and END stamps (layer 8; END also marks in
// layer 4 the cell where a build failed).
constexpr UInt16 kPuzzleBlock = 2344;
constexpr UInt16 kPuzzlePlatformLeft = 2600;
constexpr UInt16 kPuzzlePlatformRight = 2601;
constexpr UInt16 kPuzzleStart = 3339;
constexpr UInt16 kPuzzleEnd = 3340;

// The random seed at the start of the last puzzle build, for its report.
extern UInt32 jumpPuzzleSeed;

// Lays the puzzle whose START stamp is at `start`: a walk of SubRandom draws
// (its limits by skill) turns candidate blocks into platforms, two cells
// sideways and one row up or down per step (four cells on one row for a
// long jump), until it reaches END's row with floor beside the platform.
// The same mainSEED lays the same platforms.
// Failures are alerts and the build of the room goes on: an END above START
// ("Jump Puzzle failed because START must be above END.") or a START with no
// block two cells to either side ("... start is invalid.") lay nothing; a
// walk into a cell without a block ("... end is invalid.", after a beep)
// keeps the platforms laid, marks that cell and the next with END pieces in
// layer 4, and then shows the seed ("Random seed", jumpPuzzleSeed).
// Pieces are written without redraw, only inside the room and never across
// the end of a row.
void BuildJumpPuzzle(Level& level, SInt32 start);
