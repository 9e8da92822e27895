// Placing a generated piece on the layer its piece set gives it: the
// labyrinth and the hedge maze lay their rooms piece by piece this way.
#pragma once

#include "platform/MacTypes.h"

// Starts a generated build: the next piece that cannot be placed is reported
// again (once per build).
void BeginAutoPieceBuild();
// Writes `piece` at column x, row y of the current room into the layer that
// the loaded piece set owning it assigns. Nothing happens outside the room's
// cells. A piece no loaded set owns, or whose layer the room lacks, is
// skipped; the first such piece of a build is reported.
void SetAutoPiece(SInt16 x, SInt16 y, UInt16 piece);
