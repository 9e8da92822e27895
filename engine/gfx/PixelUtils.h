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

#include <bit>

#include "platform/MacTypes.h"
#include "platform/QuickDraw.h"

struct RGBAColor;

// ---------------------------------------------------------------------------
// Rotate masks and the rotate operations
// ---------------------------------------------------------------------------

// rlMask[mb][me] has the bits mb to me set, bits numbered from the most
// significant (bit 0 = 0x80000000) to the least (bit 31 = 1); when mb > me
// the run wraps: bits mb to 31 and 0 to me. Filled during static
// initialisation by the one MaskTableConstructor object, before main runs.
extern UInt32 rlMask[32][32];

class MaskTableConstructor {
public:
    MaskTableConstructor();
};

// value rotated left by shift (modulo 32), AND rlMask[mb][me].
// __rlwinm(0x7C00, 22, 27, 31) == 0x1F takes the red channel out of a pixel.
// mb and me are 0 to 31; larger values are taken modulo 32.
inline UInt32 __rlwinm(UInt32 value, UInt8 shift, UInt8 mb, UInt8 me)
{
    return std::rotl(value, shift & 31) & rlMask[mb & 31][me & 31];
}

// b rotated left by shift (modulo 32), inserted into a under rlMask[mb][me]:
// the mask's bits come from the rotated b, all others from a.
// __rlwimi(0x7FFF, 0, 10, 17, 21) == 0x03FF clears the red channel.
inline UInt32 __rlwimi(UInt32 a, UInt32 b, UInt8 shift, UInt8 mb, UInt8 me)
{
    const UInt32 mask = rlMask[mb & 31][me & 31];
    return (std::rotl(b, shift & 31) & mask) | (a & ~mask);
}

// The spread form of a 16-bit pixel: blue in bits 0-4, red in 10-14 and
// green moved up to bits 21-25, so that one 32-bit multiplication scales all
// three channels without carries between them.
inline UInt32 SpreadPixel16(UInt32 pixel) { return __rlwimi(pixel, pixel, 16, 6, 10) & ~UInt32(0x03E0); }
constexpr UInt32 kSpreadChannels16 = 0x03E07C1F;
// Back from the spread form: green returns to bits 5-9; the low 16 bits.
inline UInt16 GatherPixel16(UInt32 spread) { return UInt16(__rlwimi(spread, spread, 16, 22, 26)); }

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
