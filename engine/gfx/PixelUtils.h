// Small operations on raw pixmap memory beside the sprite blitters: the
// PowerPC-style rotate operations that split 16-bit colours into channels and
// join them again, with their mask table; plotting one blended 16-bit pixel;
// replacing a colour in a rect; tracing thick clipped lines; and testing a
// rect for a colour or a range of colours.
//
// Pixels: 8-bit colour-table indexes, 16-bit x-5-5-5 (red in bits 10-14,
// green 5-9, blue 0-4), 32-bit x-8-8-8. The key colour ("white") is 0,
// 0x7FFF or 0x00FFFFFF and is always compared on the whole pixel.
#pragma once

#include "engine/blit/PixelMasks.h"
#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

struct RGBAColor;

// The rotate masks and operations (rlMask, __rlwinm, __rlwimi) and the spread
// pixel form are the blitters' own (engine/blit/PixelMasks).

// ---------------------------------------------------------------------------
// Pixel operations on pixmaps
// ---------------------------------------------------------------------------
// ReplaceColor, ReplaceColor_16, RectHasColor, RectContainsColors and
// DrawPixelRGB_16 take coordinates relative to the pixmap's memory: pixel
// (x, y) lies at base + y * rowBytes + x * pixel size. DrawLine and CopyLine
// take coordinates in each pixmap's own coordinate system (its bounds).

// One 16-bit pixel at (x, y) from the record's red, green and blue read as
// 5-bit channels (0 to 31); with an alpha other than 32 it is blended with the
// old pixel by alpha / 32. No clipping: (x, y) must lie inside the pixmap.
void DrawPixelRGB_16(mac::PixMap** pixmap, SInt32 x, SInt32 y, RGBAColor* color);

// Every pixel of the rect equal to `from` becomes `to`. A null rect stands for
// the whole pixmap (the size of its bounds, from its first pixel).
void ReplaceColor(mac::PixMap** pixmap, Rect* rect, UInt8 from, UInt8 to);
void ReplaceColor_16(mac::PixMap** pixmap, Rect* rect, UInt16 from, UInt16 to);

// How many pixels of the rect equal the colour (the whole pixel against the
// full 32-bit colour): 0 none, 1 some, 2 all (an empty rect gives 2). The
// dispatcher picks the member by the pixmap's pixel size (8, 16, else 32).
// A null rect stands for the whole pixmap. A nil pixmap is a fatal error.
SInt8 RectHasColor(mac::PixMap** pixmap, Rect* rect, SInt32 color);
SInt8 RectHasColor8(mac::PixMap** pixmap, Rect* rect, SInt32 color);
SInt8 RectHasColor16(mac::PixMap** pixmap, Rect* rect, SInt32 color);
SInt8 RectHasColor32(mac::PixMap** pixmap, Rect* rect, SInt32 color);

// Whether some pixel of the rect counts: lo <= pixel <= hi (unsigned); at 16
// bits with a shadow table, instead, a pixel counts when its table entry has
// bit 15 set (the table has one entry per 15-bit colour). When noKey is
// given it receives 1 if no pixel of the rect is the key colour, else 0. A
// null rect stands for the whole pixmap. A nil pixmap is a fatal error.
bool RectContainsColors(mac::PixMap** pixmap, Rect* rect, UInt32 lo, UInt32 hi, UInt8* noKey, const UInt16* table);
bool RectContainsColors8(mac::PixMap** pixmap, Rect* rect, UInt32 lo, UInt32 hi, UInt8* noKey, const UInt16* table);
bool RectContainsColors16(mac::PixMap** pixmap, Rect* rect, UInt32 lo, UInt32 hi, UInt8* noKey, const UInt16* table);
bool RectContainsColors32(mac::PixMap** pixmap, Rect* rect, UInt32 lo, UInt32 hi, UInt8* noKey, const UInt16* table);

// Thick lines on 8-bit pixmaps: every pixel covered by a thickness x
// thickness square (extending right and down from its corner) moved along the
// thin line from (x1, y1) to (x2, y2). DrawLine writes the low byte of the
// colour, CopyLine the source pixel at the same coordinates. A point is drawn
// only inside the clip rect (null: the destination's bounds) and inside every
// pixmap involved, and, with a mask, only where the mask pixel is 0. A line
// of length zero or a thickness below 1 draws nothing.
void DrawLine(mac::PixMap** dest, mac::PixMap** mask, SInt16 x1, SInt16 y1, SInt16 x2, SInt16 y2, Rect* clip,
              SInt16 color, SInt8 thickness);
void CopyLine(mac::PixMap** source, mac::PixMap** dest, mac::PixMap** mask, SInt16 x1, SInt16 y1, SInt16 x2,
              SInt16 y2, Rect* clip, SInt8 thickness);
