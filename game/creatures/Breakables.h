// Explosions and breakables: bomb walls, tombstones, boards, crosses and the
// secret covers that explosions uncover.
#pragma once

#include "platform/MacTypes.h"

// Clears the secret cover at (column, row) and every cover cell joined to
// it; `rect` (may be null) grows to enclose the cleared area. 1 when the
// cell had cover, else 0.
UInt8 RevealSecret(SInt16 column, SInt16 row, Rect* rect);
