// The sprite blit: entry points and drivers.
//
// Every sprite, button face, picture part and effect is drawn by copying (or
// stretching) a rect of one pixmap into another. The entry points pick a
// driver by the destination's depth; a driver converts the rects to local
// coordinates, clips, orients the source, works out start pointers and steps,
// folds the colour through the lookup table, fills the scale table (scaled
// blits), picks one worker from its table by the blit's flags and calls it.
//
// Arguments common to all:
//   src, dst, mask   pixmaps of the destination's depth; null src (or dst) draws nothing
//   srcRect          in the source's coordinates; empty draws nothing. It may reach outside the
//                    source pixmap (frame rects come from data): nothing outside is read. The
//                    destination pixels that would show the outside part are clipped away, so the
//                    part inside draws where the whole rect would draw it (scaled: every pixel
//                    whose source span reaches outside is left out). RGB blits clip the alpha
//                    map's rect to the alpha map the same way.
//   dstRect          in the destination's coordinates, may reach outside it
//   clipRect         in the destination's coordinates, null for the whole destination
//   mode             0 opaque, 1 skip key-coloured source pixels, 2 draw only where source and
//                    destination are both not the key colour, 3 map through the lookup table and
//                    skip mapped key pixels; +16 inverts the mask sense (draw where the mask is not
//                    the key colour). Without a lookup table 3 becomes 1 and 19 becomes 17.
//   color            -1, or a pixel value every drawn pixel takes (folded through the lookup table
//                    once when both are given; the table is then dropped)
//   lookup           table of the destination's pixel type indexed by the source pixel, or null
//                    (16-bit tables have 32,768 entries and are indexed with the low 15 bits)
//   trans            8-bit translucency table (256 x 256), or null; ignored at 16 and 32 bits
//   flipH, flipV     mirror the turned image left-right, top-bottom
//   turns            quarter turns clockwise applied to the source first, 0..3
//   maskRect         in the destination's coordinates: its top-left lies under dstRect's; null
//                    means the mask pixel at the destination pixel's own local coordinates
//
// A copy draws only when the turned source has the destination rect's size; a
// scale stretches or shrinks each axis by its own ratio, sampling. Nothing is
// written outside dstRect intersected with the clip and the destination's
// bounds; an empty intersection draws nothing and touches no shared state.
// A scaled blit whose visible width does not fit the scale table draws
// nothing. Blits share the scale table and are not reentrant.
#pragma once

#include "engine/blit/SpriteBlit.h"
#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

struct RGBAColor;

// Entry points: the destination's pixelSize picks the driver (8, 16, any
// other depth 32). A null destination draws nothing.
void CopySprite(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                const Rect* clipRect, SInt32 mode, SInt32 color, const void* lookup, const void* trans, UInt8 flipH,
                UInt8 flipV, SInt8 turns, const Rect* maskRect);
void ScaleSprite(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                 const Rect* clipRect, SInt32 mode, SInt32 color, const void* lookup, const void* trans, UInt8 flipH,
                 UInt8 flipV, SInt8 turns, const Rect* maskRect);

// RGB blits (16 bits only) take a colour record in place of the translucency
// table, and an optional 8-bit alpha map on the source grid.
//   rgba       factors: red, green, blue 0..64 (32 unchanged), alpha 0..32 (32 opaque); null = none
//   alphaMap   8-bit pixmap read with the source's start, steps and orientation, or null
//   alphaRect  null: the alpha value of a source pixel is the one at the same local coordinates in
//              the alpha map. Otherwise the alpha map's rect (in its own coordinates) that
//              corresponds to srcRect, trimmed with it; it must have srcRect's size, else nothing
//              is drawn.
void CopySpriteRGB(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                   const Rect* clipRect, SInt32 mode, SInt32 color, const void* lookup, const RGBAColor* rgba,
                   UInt8 flipH, UInt8 flipV, SInt8 turns, const Rect* maskRect, mac::PixMap** alphaMap,
                   const Rect* alphaRect);
void ScaleSpriteRGB(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                    const Rect* clipRect, SInt32 mode, SInt32 color, const void* lookup, const RGBAColor* rgba,
                    UInt8 flipH, UInt8 flipV, SInt8 turns, const Rect* maskRect, mac::PixMap** alphaMap,
                    const Rect* alphaRect);

// Plain drivers.
void CopySprite8(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                 const Rect* clipRect, SInt32 mode, SInt32 color, const void* lookup, const void* trans, UInt8 flipH,
                 UInt8 flipV, SInt8 turns, const Rect* maskRect);
void CopySprite16(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                  const Rect* clipRect, SInt32 mode, SInt32 color, const void* lookup, const void* trans, UInt8 flipH,
                  UInt8 flipV, SInt8 turns, const Rect* maskRect);
void CopySprite32(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                  const Rect* clipRect, SInt32 mode, SInt32 color, const void* lookup, const void* trans, UInt8 flipH,
                  UInt8 flipV, SInt8 turns, const Rect* maskRect);
void ScaleSprite8(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                  const Rect* clipRect, SInt32 mode, SInt32 color, const void* lookup, const void* trans, UInt8 flipH,
                  UInt8 flipV, SInt8 turns, const Rect* maskRect);
void ScaleSprite16(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                   const Rect* clipRect, SInt32 mode, SInt32 color, const void* lookup, const void* trans, UInt8 flipH,
                   UInt8 flipV, SInt8 turns, const Rect* maskRect);
void ScaleSprite32(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                   const Rect* clipRect, SInt32 mode, SInt32 color, const void* lookup, const void* trans, UInt8 flipH,
                   UInt8 flipV, SInt8 turns, const Rect* maskRect);

// Lookup-effect drivers: scaled set-up (the Copy ones too), one of two
// workers by the mask flag. Their workers recolour through the lookup table:
// without one (none given, or dropped for a colour) nothing is drawn.
void CopySpriteFX8(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                   const Rect* clipRect, SInt32 mode, SInt32 color, const void* lookup, const void* trans, UInt8 flipH,
                   UInt8 flipV, SInt8 turns, const Rect* maskRect);
void CopySpriteFX16(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                    const Rect* clipRect, SInt32 mode, SInt32 color, const void* lookup, const void* trans, UInt8 flipH,
                    UInt8 flipV, SInt8 turns, const Rect* maskRect);
void CopySpriteFX32(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                    const Rect* clipRect, SInt32 mode, SInt32 color, const void* lookup, const void* trans, UInt8 flipH,
                    UInt8 flipV, SInt8 turns, const Rect* maskRect);
void ScaleSpriteFX8(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                    const Rect* clipRect, SInt32 mode, SInt32 color, const void* lookup, const void* trans, UInt8 flipH,
                    UInt8 flipV, SInt8 turns, const Rect* maskRect);
void ScaleSpriteFX16(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                     const Rect* clipRect, SInt32 mode, SInt32 color, const void* lookup, const void* trans,
                     UInt8 flipH, UInt8 flipV, SInt8 turns, const Rect* maskRect);
void ScaleSpriteFX32(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                     const Rect* clipRect, SInt32 mode, SInt32 color, const void* lookup, const void* trans,
                     UInt8 flipH, UInt8 flipV, SInt8 turns, const Rect* maskRect);

// Test drivers: CopySprite16 through the generic test worker; ScaleSpriteFX16
// through the shadow-table test worker (which also needs a lookup table).
void TestSprite16(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                  const Rect* clipRect, SInt32 mode, SInt32 color, const void* lookup, const void* trans, UInt8 flipH,
                  UInt8 flipV, SInt8 turns, const Rect* maskRect);
void TestSpriteFX16(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                    const Rect* clipRect, SInt32 mode, SInt32 color, const void* lookup, const void* trans, UInt8 flipH,
                    UInt8 flipV, SInt8 turns, const Rect* maskRect);

// RGB-effect drivers. The 8- and 32-bit ones draw nothing.
void CopySpriteRGB8(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                    const Rect* clipRect, SInt32 mode, SInt32 color, const void* lookup, const RGBAColor* rgba,
                    UInt8 flipH, UInt8 flipV, SInt8 turns, const Rect* maskRect, mac::PixMap** alphaMap,
                    const Rect* alphaRect);
void CopySpriteRGB16(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                     const Rect* clipRect, SInt32 mode, SInt32 color, const void* lookup, const RGBAColor* rgba,
                     UInt8 flipH, UInt8 flipV, SInt8 turns, const Rect* maskRect, mac::PixMap** alphaMap,
                     const Rect* alphaRect);
void CopySpriteRGB32(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                     const Rect* clipRect, SInt32 mode, SInt32 color, const void* lookup, const RGBAColor* rgba,
                     UInt8 flipH, UInt8 flipV, SInt8 turns, const Rect* maskRect, mac::PixMap** alphaMap,
                     const Rect* alphaRect);
void ScaleSpriteRGB8(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                     const Rect* clipRect, SInt32 mode, SInt32 color, const void* lookup, const RGBAColor* rgba,
                     UInt8 flipH, UInt8 flipV, SInt8 turns, const Rect* maskRect, mac::PixMap** alphaMap,
                     const Rect* alphaRect);
void ScaleSpriteRGB16(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect,
                      const Rect* dstRect, const Rect* clipRect, SInt32 mode, SInt32 color, const void* lookup,
                      const RGBAColor* rgba, UInt8 flipH, UInt8 flipV, SInt8 turns, const Rect* maskRect,
                      mac::PixMap** alphaMap, const Rect* alphaRect);
void ScaleSpriteRGB32(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect,
                      const Rect* dstRect, const Rect* clipRect, SInt32 mode, SInt32 color, const void* lookup,
                      const RGBAColor* rgba, UInt8 flipH, UInt8 flipV, SInt8 turns, const Rect* maskRect,
                      mac::PixMap** alphaMap, const Rect* alphaRect);
// CopySpriteRGB16 through the generic RGB test worker.
void TestSpriteRGB16(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                     const Rect* clipRect, SInt32 mode, SInt32 color, const void* lookup, const RGBAColor* rgba,
                     UInt8 flipH, UInt8 flipV, SInt8 turns, const Rect* maskRect, mac::PixMap** alphaMap,
                     const Rect* alphaRect);
