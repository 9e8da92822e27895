// Dressing the carved labyrinth: rock edges, tunnel mouths and stairs,
// pillars, wall decorations, texture, the key, and the variants of long runs
// of edge pieces.
#pragma once

#include "platform/MacTypes.h"

// The six texturing passes over the current room (edges, trimming, pillars,
// the key, clean passages, decoration and texture).
void TextureLabyrinth();
// Writes `piece` into the background layer at cell (x, y) when the cell holds
// the plain interior background there.
void TexturePiece(SInt16 x, SInt16 y, UInt16 piece);
// Replaces runs of identical floor, ceiling and wall pieces by cycles of their
// four variants. Draws nothing.
void CycleLabyPieces();
