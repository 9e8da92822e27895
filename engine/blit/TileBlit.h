// The tile blitters: the innermost drawing loops of the rooms. They fill
// rects with one colour and copy rect tiles of a piece set's pixmaps into the
// room's cache pixmap and into the build buffer: opaque, with the key colour
// left out, composed over one or two further layers in one pass, darkened
// through a shadow or translucency table, or blended through an alpha map.
//
// They work on raw pixel memory: a pixmap is its base address and its row
// bytes (signed, flag bits already removed); pixel (x, y) of a rect lies at
// base + y x rowBytes + x x pixel size (1, 2 or 4 bytes). They check nothing,
// report nothing, lock nothing and allocate nothing.
//
// The family, one function per combination:
//   depth     8, 16 or 32 bits ("_8_", "_16_", "_32_" after the first word)
//   moves     the fills and opaque copies move 4 bytes ("Chars") or 8 bytes
//             ("Doubles") at a time
//   clipping  "NoClip2" members assume every rect lies inside its pixmap;
//             "Clip" members clip the destination rect against a clip rect
//             passed by value (sources then start as far in as the
//             destination was cut)
// and a depth dispatcher per operation and clipping mode that calls the
// member of the game pixel depth (8, 16, anything else 32).
//
// Pixels and key colour ("white", transparent in every tile): 8-bit colour
// index, key 0; 16-bit x-5-5-5, key 0x7FFF; 32-bit, key 0x00FFFFFF (compared
// on all 32 bits). Sources, masks and the destination of one call have rects
// of the same size; the destination rect gives the rows and the pixels per
// row, every other pointer starts at its own rect's top-left pixel.
//
// Unclipped fills and opaque copies cover each row's (width x pixel size)
// rounded down to a multiple of the move size, and step every pointer by its
// row bytes rounded down likewise: at 16 bits a Chars copy of an odd width
// leaves out the last column, a Doubles copy the 1-3 columns beyond a
// multiple of 4. Clipped fills and copies cover every pixel of the clipped
// area. Every other member treats one pixel at a time over the whole row.
//
// Per-pixel rules (s source, m mask, m2 second mask, d destination):
//   Partial            s where s != key
//   Mask               s where s != key, else m
//   TwiceMask          s where s != key, else m where m != key, else m2
//   TransSolid   8:    d = T[s x 256 + d] (T: 65,536-byte translucency table)
//               16:    e = L[s] (L: 32,768-entry 16-bit shadow table); bit 15
//                      clear: s; set: d shaded by e & 0x7FFF where d != key
//   TransPartial       as TransSolid where s != key
//   Mask_TransSolid 8: d = T[s x 256 + d] where m != 0
//                  16: as TransSolid, shading where m != key (d not tested)
//   Mask_TransPartial  8: as Mask_TransSolid; 16: as it where s != key
//   AlphaSolid      16: a = alpha byte; d = blend(d, s, a) where d != key or
//                      a >= 32
// The 8-bit alpha blend and the 32-bit translucency and alpha members have
// rules of this engine's own; see TileBlitters.cpp.
//
// Interlaced drawing: when the application's line-skip option is set and
// lineSKIPPING is non-zero, only destination rows of parity lineINTERLACE are
// drawn (every pointer starts one row lower when the first row has the other
// parity, and steps two rows).
#pragma once

#include "platform/MacTypes.h"

// ---------------------------------------------------------------------------
// What the tile blitters read besides their arguments: the game pixel depth
// and the line-skip option of the application record (APPL.gameDepth, read
// as a signed byte; APPL.lineSkipping), and the two globals below.

// Interlaced drawing on (non-zero) and the parity (0 or 1) of the
// destination rows drawn while it is on. The room view owns both (they are
// defined in RoomView.cpp). Both start 0.
extern UInt8 lineSKIPPING;
extern UInt8 lineINTERLACE;

// ---------------------------------------------------------------------------
// Signatures. Table arguments point to the 8-bit translucency table or, at
// 16 bits, to the 16-bit shadow table; the alpha map is an 8-bit pixmap
// addressed with the source rect.

using SetTileFn = void(const Rect* dst, UInt8* dstBase, SInt16 dstRowBytes, UInt32 colour);
using SetTileClipFn = void(const Rect* dst, UInt8* dstBase, SInt16 dstRowBytes, Rect clip, UInt32 colour);
using BlitTileFn = void(const Rect* src, const Rect* dst, const UInt8* srcBase, UInt8* dstBase, SInt16 srcRowBytes,
                        SInt16 dstRowBytes);
using BlitTileClipFn = void(const Rect* src, const Rect* dst, const UInt8* srcBase, UInt8* dstBase,
                            SInt16 srcRowBytes, SInt16 dstRowBytes, Rect clip);
using BlitTileMaskFn = void(const Rect* src, const Rect* dst, const Rect* mask, const UInt8* srcBase, UInt8* dstBase,
                            const UInt8* maskBase, SInt16 srcRowBytes, SInt16 dstRowBytes, SInt16 maskRowBytes);
using BlitTileMaskClipFn = void(const Rect* src, const Rect* dst, const Rect* mask, const UInt8* srcBase,
                                UInt8* dstBase, const UInt8* maskBase, SInt16 srcRowBytes, SInt16 dstRowBytes,
                                SInt16 maskRowBytes, Rect clip);
using BlitTileTwiceMaskFn = void(const Rect* src, const Rect* dst, const Rect* mask, const Rect* mask2,
                                 const UInt8* srcBase, UInt8* dstBase, const UInt8* maskBase, const UInt8* mask2Base,
                                 SInt16 srcRowBytes, SInt16 dstRowBytes, SInt16 maskRowBytes, SInt16 mask2RowBytes);
using BlitTileTwiceMaskClipFn = void(const Rect* src, const Rect* dst, const Rect* mask, const Rect* mask2,
                                     const UInt8* srcBase, UInt8* dstBase, const UInt8* maskBase,
                                     const UInt8* mask2Base, SInt16 srcRowBytes, SInt16 dstRowBytes,
                                     SInt16 maskRowBytes, SInt16 mask2RowBytes, Rect clip);
using BlitTileTransFn = void(const Rect* src, const Rect* dst, const UInt8* srcBase, UInt8* dstBase,
                             SInt16 srcRowBytes, SInt16 dstRowBytes, const UInt8* table);
using BlitTileTransClipFn = void(const Rect* src, const Rect* dst, const UInt8* srcBase, UInt8* dstBase,
                                 SInt16 srcRowBytes, SInt16 dstRowBytes, Rect clip, const UInt8* table);
using BlitTileMaskTransFn = void(const Rect* src, const Rect* dst, const Rect* mask, const UInt8* srcBase,
                                 UInt8* dstBase, const UInt8* maskBase, SInt16 srcRowBytes, SInt16 dstRowBytes,
                                 SInt16 maskRowBytes, const UInt8* table);
using BlitTileMaskTransClipFn = void(const Rect* src, const Rect* dst, const Rect* mask, const UInt8* srcBase,
                                     UInt8* dstBase, const UInt8* maskBase, SInt16 srcRowBytes, SInt16 dstRowBytes,
                                     SInt16 maskRowBytes, Rect clip, const UInt8* table);
using BlitTileAlphaFn = void(const Rect* src, const Rect* dst, const UInt8* srcBase, UInt8* dstBase,
                             const UInt8* alphaBase, SInt16 srcRowBytes, SInt16 dstRowBytes, SInt16 alphaRowBytes);
using BlitTileAlphaClipFn = void(const Rect* src, const Rect* dst, const UInt8* srcBase, UInt8* dstBase,
                                 const UInt8* alphaBase, SInt16 srcRowBytes, SInt16 dstRowBytes,
                                 SInt16 alphaRowBytes, Rect clip);

// ---------------------------------------------------------------------------
// Depth dispatchers

SetTileFn SetTile_Chars_NoClip2, SetTile_Doubles_NoClip2;
BlitTileFn BlitTile_Chars_NoClip2, BlitTile_Doubles_NoClip2, BlitTilePartial_Chars_NoClip2;
BlitTileClipFn BlitTile_Chars_Clip, BlitTile_Doubles_Clip, BlitTilePartial_Chars_Clip;
BlitTileMaskFn BlitTileMask_Chars_NoClip2;
BlitTileMaskClipFn BlitTileMask_Chars_Clip;
BlitTileTwiceMaskFn BlitTileTwiceMask_Chars_NoClip2;
BlitTileTwiceMaskClipFn BlitTileTwiceMask_Chars_Clip;
BlitTileTransFn BlitTile_TransSolid_NoClip2, BlitTile_TransPartial_NoClip2;
BlitTileTransClipFn BlitTile_TransSolid_Clip, BlitTile_TransPartial_Clip;
BlitTileMaskTransFn BlitTileMask_TransSolid_NoClip2, BlitTileMask_TransPartial_NoClip2;
BlitTileMaskTransClipFn BlitTileMask_TransSolid_Clip, BlitTileMask_TransPartial_Clip;
BlitTileAlphaFn BlitTile_AlphaSolid_NoClip2;
BlitTileAlphaClipFn BlitTile_AlphaSolid_Clip;

// ---------------------------------------------------------------------------
// Members, 24 per depth. The clipped fills have no dispatcher.

#define GH3_DECLARE_TILE_MEMBERS(N)                                                                          \
    SetTileFn SetTile_##N##_Chars_NoClip2, SetTile_##N##_Doubles_NoClip2;                                     \
    SetTileClipFn SetTile_##N##_Chars_Clip, SetTile_##N##_Doubles_Clip;                                       \
    BlitTileFn BlitTile_##N##_Chars_NoClip2, BlitTile_##N##_Doubles_NoClip2, BlitTilePartial_##N##_Chars_NoClip2; \
    BlitTileClipFn BlitTile_##N##_Chars_Clip, BlitTile_##N##_Doubles_Clip, BlitTilePartial_##N##_Chars_Clip;  \
    BlitTileMaskFn BlitTileMask_##N##_Chars_NoClip2;                                                          \
    BlitTileMaskClipFn BlitTileMask_##N##_Chars_Clip;                                                         \
    BlitTileTwiceMaskFn BlitTileTwiceMask_##N##_Chars_NoClip2;                                                \
    BlitTileTwiceMaskClipFn BlitTileTwiceMask_##N##_Chars_Clip;                                               \
    BlitTileTransFn BlitTile_##N##_TransSolid_NoClip2, BlitTile_##N##_TransPartial_NoClip2;                   \
    BlitTileTransClipFn BlitTile_##N##_TransSolid_Clip, BlitTile_##N##_TransPartial_Clip;                     \
    BlitTileMaskTransFn BlitTileMask_##N##_TransSolid_NoClip2, BlitTileMask_##N##_TransPartial_NoClip2;       \
    BlitTileMaskTransClipFn BlitTileMask_##N##_TransSolid_Clip, BlitTileMask_##N##_TransPartial_Clip;         \
    BlitTileAlphaFn BlitTile_##N##_AlphaSolid_NoClip2;                                                        \
    BlitTileAlphaClipFn BlitTile_##N##_AlphaSolid_Clip;

GH3_DECLARE_TILE_MEMBERS(8)
GH3_DECLARE_TILE_MEMBERS(16)
GH3_DECLARE_TILE_MEMBERS(32)

#undef GH3_DECLARE_TILE_MEMBERS
