// Secret passages: the sliding block that opens a passage and closes it
// behind the hero.
#pragma once

#include "platform/MacTypes.h"

// The passage whose (left) top cell is `cell` on layer 2 or 3: with `sound`
// it opens at once, without it the closing slide is prepared. 1 when the
// block started, 0 while the door sprite is busy.
UInt8 OpenSecret(SInt32 cell, SInt8 layer, UInt8 sound);
// Closes the passage at the cell behind the hero.
void CloseSecret(SInt32 cell, SInt16 layer);
// The door animation's step for the sliding block.
void SlideSecret();
