// Colour cursors: the 'crsr' resource read into a record of our own and shown
// through SDL as a colour cursor.
//
// A 'crsr' resource is big-endian throughout: a 96-byte header (the type
// 0x8001, the offsets of the pixmap record and of the pixel data from the
// start of the resource, four fields kept for the expanded image, the 16 x 16
// one-bit image and mask, the hot spot (v, h), two more reserved fields), the
// 50-byte pixmap record (its bounds, row bytes, pixel size and the offset of
// its colour table from the start of the resource), the pixel rows, and the
// colour table in the 'clut' layout (platform/ColorTables.h).
//
// The reader checks every offset and length against the resource's size: a
// damaged or unsupported resource gives null, never a read past its end.
// Supported: indexed pixels of 1, 2, 4 or 8 bits, bounds of 1 to 64 pixels a
// side, a colour table of 1 to 256 entries. A pixel value beyond the table
// shows black.
//
// Shown, each pixel is: where the mask bit is 1, the pixel's colour from the
// table, opaque; where the mask bit is 0 and the one-bit image's bit is 1 (the
// toolbox inverts the screen there), black, opaque; elsewhere transparent.
// The mask covers the top-left 16 x 16 pixels; a larger cursor's pixels
// beyond it are opaque.
#pragma once

#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

namespace mac {

constexpr SInt16 kColorCursorType = SInt16(0x8001);
constexpr SInt16 kMaxCCursorSide = 64;
constexpr Size kCCursorHeaderBytes = 96;
constexpr Size kCCursorPixMapBytes = 50;

struct CCrsr {
    SInt16 crsrType;     // kColorCursorType
    SInt16 width;        // from the pixmap's bounds, 1 to 64
    SInt16 height;
    SInt16 pixelSize;    // 1, 2, 4 or 8
    SInt16 colorCount;   // entries in the colour table, 1 to 256
    UInt8 crsr1Data[32]; // the one-bit image, rows of two bytes, leftmost pixel in the top bit
    UInt8 crsrMask[32];  // the mask, the same way
    Point crsrHotSpot;   // as stored (SetCCursor keeps it inside the cursor)
    UInt8 pixels[kMaxCCursorSide][kMaxCCursorSide];  // pixel values [v][h]
    RGBColor colors[256];  // by pixel value; black past the table
    void* shown;         // the SDL cursor made at the first SetCCursor, or null
};
using CCrsrPtr = CCrsr*;
using CCrsrHandle = CCrsr**;

// A new colour cursor from the bytes of a 'crsr' resource, or null when they
// are damaged or unsupported (see above). The caller disposes of it.
CCrsrHandle CCursorFromBytes(const void* data, Size size);
// The 'crsr' resource of that ID in the resource chain, read as above; null
// when it is missing or unreadable. Each call makes a new record.
CCrsrHandle GetCCursor(SInt16 id);
// Shows the cursor through SDL while SDL's video runs; nothing otherwise, for
// null, or when SDL refuses the cursor (headless drivers may).
void SetCCursor(CCrsrHandle cursor);
// Frees the record and what SetCCursor made for it (the current SDL cursor
// then falls back to SDL's default).
void DisposeCCursor(CCrsrHandle cursor);

// The picture SetCCursor shows: width x height pixels, row by row, four bytes
// each (red, green, blue, alpha) into rgba.
void CCursorRGBA(const CCrsr& cursor, UInt8* rgba);

}  // namespace mac
