// The jump puzzle: a random path of platforms through a field of candidate
// blocks, from the START stamp down to the END stamp.
#pragma once

#include "platform/MacTypes.h"

class Level;

// The random seed at the start of the last puzzle build, for its report.
extern UInt32 jumpPuzzleSeed;

// Lays the puzzle whose START stamp is at `start`.
void BuildJumpPuzzle(Level& level, SInt32 start);
