// Small drawing tools that work directly on offscreen pixmaps and rects:
// outline tracing, rect copies through masks and tables, the average colour of
// a rect, a "static" dissolve, the rounded-rect copy and highlight of pressed
// and disabled picture buttons, and the rect transforms of sprites drawn
// flipped or turned.
//
// Rects passed in are in the pixmap's own coordinates. The byte routines
// (TraceEdges_PixMap, CopyRectMask, CopyRectTranslateTwice, GetRectColor,
// CopySpriteStatic, PaintRectStatic) address one byte per pixel whatever the
// pixmap's depth: they serve 8-bit pixmaps. A null pixmap, a rect that does not lie in a
// pixmap's memory, a size mismatch or an empty clipped rect draws nothing.
#pragma once

#include "engine/core/Templates.h"
#include "engine/core/Appl.h"
#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"
#include "platform/Regions.h"

// ---------------------------------------------------------------------------
// Outline tracing

// Over two buffers of width x height elements laid out row after row: for
// every element of the source from index width + 1 up to (height - 1) x width
// - 1 (one flat run, so the first and last elements of inner rows count too)
// that equals `key`, each neighbour whose source value is not the key gets
// `edge` in the destination. Neighbours: up, left, right, down; with
// `diagonal` the eight around. Only the destination is written.
void TraceEdges_Chars(const UInt8* source, UInt8* destination, SInt16 width, SInt16 height, UInt8 key, UInt8 edge,
                      UInt8 diagonal);
void TraceEdges_Shorts(const UInt16* source, UInt16* destination, SInt16 width, SInt16 height, UInt16 key, UInt16 edge,
                       UInt8 diagonal);
// The same over arrays; nothing when either holds fewer than width x height
// elements.
void TraceEdges_ArrayClass_Shorts(Array<unsigned short>& source, Array<unsigned short>& destination, SInt16 width,
                                  SInt16 height, UInt16 key, UInt16 edge, UInt8 diagonal);
// The same rule between two 8-bit pixmaps, from the source rect to the
// destination rect (of equal size): marks fall within one pixel of the
// destination rect and inside the clip rect (null: the destination's bounds),
// exactly where the unclipped trace would put them. The source needs one
// readable pixel all round the pixels tested; otherwise nothing is drawn.
void TraceEdges_PixMap(mac::PixMapHandle source, mac::PixMapHandle destination, const Rect* srcRect,
                       const Rect* dstRect, const Rect* clipRect, UInt8 key, UInt8 edge, UInt8 diagonal);

// ---------------------------------------------------------------------------
// Rect copies. Source and destination rects must have the same size; the
// destination is clipped to the clip rect (null: its bounds) and the source
// trimmed by as much as the clip took off each side.

// Non-zero source bytes are copied; where the source is 0 the fill pixmap's
// byte at the same place (fillRect made local with the source's bounds) is.
void CopyRectMask(mac::PixMapHandle source, mac::PixMapHandle destination, mac::PixMapHandle fill, const Rect* srcRect,
                  const Rect* dstRect, const Rect* fillRect, const Rect* clipRect);
// destination = second[first[source]] (two 256-byte tables).
void CopyRectTranslateTwice(mac::PixMapHandle source, mac::PixMapHandle destination, const Rect* srcRect,
                            const Rect* dstRect, const Rect* clipRect, const UInt8* first, const UInt8* second);
// Copies a random share of the pixels: level 0 none, 255 all, otherwise each
// pixel the mode would write is written when a random number's low byte is at
// most the level. Modes: 0 every pixel (table[s], or s), 1 where s is not 0,
// 2 where table[s] is not 0 (nothing without a table). The numbers come from
// a seed that starts at the tick count, so two calls in one tick draw alike.
void CopySpriteStatic(mac::PixMapHandle source, mac::PixMapHandle destination, const Rect* srcRect, const Rect* dstRect,
                      const Rect* clipRect, SInt8 mode, const UInt8* table, UInt8 level);

// The average colour (through the current device's colour table) of the
// rect's pixels, or of its non-zero ones with skipZero; the part of the rect
// outside the pixmap's memory is left out. Black when no pixel counts.
void GetRectColor(mac::PixMapHandle pixmap, const Rect* rect, mac::RGBColor* color, UInt8 skipZero);

// Paints random noise into a random share of the rect (clipped to the clip
// rect, null: the bounds): at level 255 every pixel becomes table[r] (or r),
// r a fresh random byte; at other levels a pixel whose random byte is at most
// the level gets a second random byte through the table, and the others become
// table[255] (or 255) in mode 0 and stay as they are in mode 1. Other modes
// draw nothing. Level 0 in mode 0 instead paints the whole rect, unclipped,
// through QuickDraw in the pixmap's world with the colour of mainCLUT entry
// table[255] (or 255), and leaves the foreground at entry 255; level 0 in
// mode 1 draws nothing. The numbers start from the tick count, as above.
void PaintRectStatic(mac::PixMapHandle pixmap, const Rect* rect, const Rect* clipRect, SInt8 mode, const UInt8* table,
                     UInt8 level);

// ---------------------------------------------------------------------------
// Rounded rects, for pressed and disabled picture buttons

// The shape of the latest rounded-rect copy: `rgn` the mask, `rectRgn` the
// main rect's region. Both are made before main and kept for the program's
// life.
extern mac::RgnHandle rgn;
extern mac::RgnHandle rectRgn;
// mainRECT, the game's main rect, is in engine/core/Appl.
// The highlight's 32 x 32 scratch pixmaps of 8, 16 and 32 bits, made on its
// first call and kept.
extern mac::PixMapHandle scratchPmap[3];
// Destroys the scratch pixmaps (shut-down, tests); the next highlight makes
// them again.
void DisposeScratchPixMaps();

// Copies srcRect of source onto dstRect of destination with the transfer mode,
// masked by the rounded rect framed on dstRect (corner: oval width and height,
// current port's coordinates). With `excludeFrame` the mask becomes the round
// rect XOR mainRECT: the part of the main rect outside the rounded rect.
void CopyRoundRect(mac::PixMapHandle source, mac::PixMapHandle destination, const Rect* srcRect, const Rect* dstRect,
                   SInt16 mode, SInt16 corner, UInt8 excludeFrame);
// The same masked copy (source copy), brightened or darkened: level 24 leaves
// the colours as they are, lower darkens, higher brightens (16-bit
// destinations; colour factor level x 32 / 24). 8-bit destinations are copied
// unchanged in 32-pixel tiles through an 8-bit scratch that takes the
// destination's colour table seed. A 32-bit destination is a fatal error;
// other depths draw nothing.
void HiliteRoundRect(mac::PixMapHandle source, mac::PixMapHandle destination, const Rect* srcRect, const Rect* dstRect,
                     SInt16 corner, SInt16 level, UInt8 excludeFrame);

// ---------------------------------------------------------------------------
// Rect transforms

// For an odd number of quarter turns: the rect turned about its centre (width
// and height exchanged, halves rounded toward zero); otherwise a copy.
void TransformRect(const Rect* in, Rect* out, SInt8 turns);
// Maps `sub`, a rect within `outer`, onto `target`: placed relative to the
// centre of outer, turned by quarter turns, flipped, then moved to the centre
// of target. 16-bit arithmetic, halves rounded toward zero.
void TransformSubRect(const Rect* outer, const Rect* sub, const Rect* target, Rect* out, UInt8 flipH, UInt8 flipV,
                      SInt8 turns);
