// Sprites drawn behind the room's pieces: Level::CopyTempSprite and
// Level::CopyTempSpriteRGB (declared in Levels.h) split a sprite by the
// room's cells and draw each part with the cell's cached picture as the mask,
// so that the room's own pixels decide where the sprite shows. With a set of
// layers and a translation table they first cut holes into a copy of the
// cell's picture where those layers' collision masks map to a non-key value.
//
// Main thread only.
#pragma once

#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

// For every pixel of srcRect of the 8-bit pixmap `src` whose value v has
// table[v] other than the key colour of the game depth, the pixel of dstRect
// of `dst` becomes the key colour of dst's depth; other pixels stay. Rects
// are in each pixmap's own coordinates, `clip` in dst's. Nothing happens when
// an argument is null, the rects differ in size, the clipped area is empty,
// src is not 8 bits deep or the source lies outside src. The game depth must
// be 8, 16 or 32 (else fatal); the table holds 256 entries of that depth.
void CopyRectTable(mac::PixMapHandle src, mac::PixMapHandle dst, const Rect* srcRect, const Rect* dstRect,
                   const Rect* clip, const void* table);

// Whether the source, turned by `turns` quarter turns, has the destination
// rect's size: such a blit is a copy, any other a scaled one.
bool SameTurnedSize(const Rect* srcRect, const Rect* dstRect, SInt8 turns);
