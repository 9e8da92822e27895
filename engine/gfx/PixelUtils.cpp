#include "engine/gfx/PixelUtils.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/Alerts.h"
#include "engine/gfx/Sprites.h"

// ---------------------------------------------------------------------------
// Pixmap memory

namespace {

SInt32 RowBytes(const mac::PixMap& pm) { return pm.rowBytes & 0x7FFF; }

template <class Pixel>
Pixel* PixelAt(const mac::PixMap& pm, SInt32 x, SInt32 y)
{
    return reinterpret_cast<Pixel*>(pm.baseAddr + SInt64(y) * RowBytes(pm) + SInt64(x) * SInt64(sizeof(Pixel)));
}

// The rect of a memory-relative operation; null stands for the whole pixmap.
Rect MemoryRect(const mac::PixMap& pm, const Rect* rect)
{
    if (rect) return *rect;
    return Rect{0, 0, SInt16(pm.bounds.bottom - pm.bounds.top), SInt16(pm.bounds.right - pm.bounds.left)};
}

template <class Pixel>
void ReplaceIn(mac::PixMap** pixmap, const Rect* rect, Pixel from, Pixel to)
{
    if (!pixmap || !*pixmap) return;
    const mac::PixMap& pm = **pixmap;
    const Rect r = MemoryRect(pm, rect);
    for (SInt32 y = r.top; y < r.bottom; ++y) {
        Pixel* p = PixelAt<Pixel>(pm, r.left, y);
        for (SInt32 i = 0, n = SInt32(r.right) - r.left; i < n; ++i)
            if (p[i] == from) p[i] = to;
    }
}

// The fatal report of a nil pixmap given to a per-depth rect test; the
// message ends with the pixel size in bytes.
void ReportNilPixMap(const char* message, int pixelBytes)
{
    char text[128];
    int n = std::snprintf(text, sizeof text, "%s%d", message, pixelBytes);
    Str255 p;
    p[0] = UInt8(std::clamp(n, 0, 255));
    std::memcpy(p + 1, text, p[0]);
    ErrorDialog(p, ""_p, 0, 1);
}

// The colour compared with a pixel: the pixel's whole value against the
// whole 32-bit colour argument.
template <class Pixel>
bool IsColor(Pixel p, SInt32 color)
{
    if constexpr (sizeof(Pixel) == 4)
        return p == UInt32(color);
    else
        return SInt32(p) == color;
}

template <class Pixel>
SInt8 CountColor(mac::PixMap** pixmap, const Rect* rect, SInt32 color)
{
    if (!pixmap || !*pixmap) {
        ReportNilPixMap("Tried to pass a nil pixmap to RectHasColorName", int(sizeof(Pixel)));
        return 0;
    }
    const mac::PixMap& pm = **pixmap;
    const Rect r = MemoryRect(pm, rect);
    const SInt32 width = SInt32(r.right) - r.left, height = SInt32(r.bottom) - r.top;
    if (width <= 0 || height <= 0) return 2;
    SInt64 count = 0;
    for (SInt32 y = r.top; y < r.bottom; ++y) {
        const Pixel* p = PixelAt<Pixel>(pm, r.left, y);
        for (SInt32 i = 0; i < width; ++i) count += IsColor(p[i], color);
    }
    if (count == SInt64(width) * height) return 2;
    return count > 0 ? 1 : 0;
}

template <class Pixel>
bool ContainsColors(mac::PixMap** pixmap, const Rect* rect, UInt32 lo, UInt32 hi, UInt8* noKey, const UInt16* table)
{
    constexpr Pixel kKey = sizeof(Pixel) == 1 ? 0 : sizeof(Pixel) == 2 ? 0x7FFF : 0x00FFFFFF;
    if (!pixmap || !*pixmap) {
        ReportNilPixMap("Tried to pass a nil pixmap to RectContainsColorsName", int(sizeof(Pixel)));
        return false;
    }
    const mac::PixMap& pm = **pixmap;
    const Rect r = MemoryRect(pm, rect);
    const SInt32 width = SInt32(r.right) - r.left;
    // The shadow table is read only at 16 bits; it has one entry per 15-bit
    // colour, so bit 15 of the pixel is left out of the index.
    const bool byTable = sizeof(Pixel) == 2 && table;
    bool found = false;
    UInt8 keyless = 1;
    for (SInt32 y = r.top; y < r.bottom && !(found && (!keyless || !noKey)); ++y) {
        const Pixel* p = PixelAt<Pixel>(pm, r.left, y);
        for (SInt32 i = 0; i < width; ++i) {
            const Pixel v = p[i];
            if (byTable)
                found |= (table[v & 0x7FFF] & 0x8000) != 0;
            else
                found |= lo <= UInt32(v) && UInt32(v) <= hi;
            if (v == kKey) keyless = 0;
        }
    }
    if (noKey) *noKey = keyless;
    return found;
}

// Calls plot(x, y) for every point of the thick line, in the order of the
// traces: thickness traces starting along the top edge of the square, then
// thickness - 1 along its side. Coordinates and the error term are 16-bit.
template <class Plot>
void TraceLine(SInt16 x1, SInt16 y1, SInt16 x2, SInt16 y2, SInt8 thickness, Plot plot)
{
    const int t = thickness;
    if (t < 1) return;
    const SInt16 dx = SInt16(x2 - x1), dy = SInt16(y2 - y1);
    if (dx == 0 && dy == 0) return;
    const int adx = std::abs(int(dx)), ady = std::abs(int(dy));
    const int sx = dx > 0 ? 1 : dx < 0 ? -1 : 0;
    const int sy = dy > 0 ? 1 : dy < 0 ? -1 : 0;
    const bool rightward = x2 >= x1, downward = y2 >= y1;
    const SInt16 e0 = dy == 0 ? 0 : rightward ? SInt16((adx + ady) / 2) : SInt16(std::abs(adx - ady) / 2);
    const SInt16 endX = rightward ? SInt16(x2 + t) : SInt16(x2 - 1);
    const SInt16 endY = downward ? SInt16(y2 + t) : SInt16(y2 - 1);

    auto trace = [&](SInt16 x, SInt16 y) {
        SInt16 e = e0;
        while (x != endX && y != endY) {
            plot(x, y);
            if (adx <= ady) {
                y = SInt16(y + sy);
                e = SInt16(e + adx);
                if (e >= ady) {
                    x = SInt16(x + sx);
                    e = SInt16(e - ady);
                }
            } else {
                x = SInt16(x + sx);
                e = SInt16(e + ady);
                if (e >= adx) {
                    y = SInt16(y + sy);
                    e = SInt16(e - adx);
                }
            }
        }
    };
    const SInt16 farX = SInt16(x1 + t - 1), farY = SInt16(y1 + t - 1);
    for (int k = 0; k < t; ++k)
        trace(rightward ? SInt16(x1 + k) : SInt16(farX - k), downward ? y1 : farY);
    for (int k = 1; k < t; ++k)
        trace(rightward ? x1 : farX, downward ? SInt16(y1 + k) : SInt16(farY - k));
}

// The clip of a line operation: the clip rect (or the destination's bounds)
// within the bounds of every pixmap involved.
Rect LineClip(const mac::PixMap& dest, const mac::PixMap* source, const mac::PixMap* mask, const Rect* clip)
{
    Rect r = clip ? *clip : dest.bounds;
    mac::SectRect(&r, &dest.bounds, &r);
    if (source) mac::SectRect(&r, &source->bounds, &r);
    if (mask) mac::SectRect(&r, &mask->bounds, &r);
    return r;
}

UInt8* LinePixel(const mac::PixMap& pm, SInt16 x, SInt16 y)
{
    return PixelAt<UInt8>(pm, SInt32(x) - pm.bounds.left, SInt32(y) - pm.bounds.top);
}

// Plots through `write(destination pixel, x, y)` every traced point inside
// the clip where the mask (if any) is 0.
template <class Write>
void PlotLine(const mac::PixMap& dest, const mac::PixMap* source, const mac::PixMap* mask, SInt16 x1, SInt16 y1,
              SInt16 x2, SInt16 y2, const Rect* clip, SInt8 thickness, Write write)
{
    const Rect c = LineClip(dest, source, mask, clip);
    TraceLine(x1, y1, x2, y2, thickness, [&](SInt16 x, SInt16 y) {
        if (x < c.left || x >= c.right || y < c.top || y >= c.bottom) return;
        if (mask && *LinePixel(*mask, x, y) != 0) return;
        write(*LinePixel(dest, x, y), x, y);
    });
}

}  // namespace

void DrawPixelRGB_16(mac::PixMap** pixmap, SInt32 x, SInt32 y, RGBAColor* color)
{
    if (!pixmap || !*pixmap || !color) return;
    UInt16* p = PixelAt<UInt16>(**pixmap, x, y);
    const UInt32 c = UInt16(color->red * 1024u + color->green * 32u + color->blue);
    if (color->alpha == 32) {
        *p = UInt16(c);
        return;
    }
    // Blend on the spread form; the difference and the product wrap in 32
    // bits and the shift is logical, as the channel mask then tidies up.
    const UInt32 spreadOld = SpreadPixel16(*p);
    const UInt32 alpha = UInt32(SInt32(SInt16(color->alpha)));
    const UInt32 blended = (spreadOld + ((alpha * (SpreadPixel16(c) - spreadOld)) >> 5)) & kSpreadChannels16;
    *p = GatherPixel16(blended);
}

void ReplaceColor(mac::PixMap** pixmap, Rect* rect, UInt8 from, UInt8 to) { ReplaceIn<UInt8>(pixmap, rect, from, to); }

void ReplaceColor_16(mac::PixMap** pixmap, Rect* rect, UInt16 from, UInt16 to)
{
    ReplaceIn<UInt16>(pixmap, rect, from, to);
}

SInt8 RectHasColor8(mac::PixMap** pixmap, Rect* rect, SInt32 color) { return CountColor<UInt8>(pixmap, rect, color); }
SInt8 RectHasColor16(mac::PixMap** pixmap, Rect* rect, SInt32 color)
{
    return CountColor<UInt16>(pixmap, rect, color);
}
SInt8 RectHasColor32(mac::PixMap** pixmap, Rect* rect, SInt32 color)
{
    return CountColor<UInt32>(pixmap, rect, color);
}

// A nil pixmap has no depth to dispatch on: it goes to the 32-bit member,
// which reports it.
SInt8 RectHasColor(mac::PixMap** pixmap, Rect* rect, SInt32 color)
{
    const SInt16 depth = pixmap && *pixmap ? (**pixmap).pixelSize : 32;
    if (depth == 8) return RectHasColor8(pixmap, rect, color);
    if (depth == 16) return RectHasColor16(pixmap, rect, color);
    return RectHasColor32(pixmap, rect, color);
}

bool RectContainsColors8(mac::PixMap** pixmap, Rect* rect, UInt32 lo, UInt32 hi, UInt8* noKey, const UInt16* table)
{
    return ContainsColors<UInt8>(pixmap, rect, lo, hi, noKey, table);
}
bool RectContainsColors16(mac::PixMap** pixmap, Rect* rect, UInt32 lo, UInt32 hi, UInt8* noKey, const UInt16* table)
{
    return ContainsColors<UInt16>(pixmap, rect, lo, hi, noKey, table);
}
bool RectContainsColors32(mac::PixMap** pixmap, Rect* rect, UInt32 lo, UInt32 hi, UInt8* noKey, const UInt16* table)
{
    return ContainsColors<UInt32>(pixmap, rect, lo, hi, noKey, table);
}

bool RectContainsColors(mac::PixMap** pixmap, Rect* rect, UInt32 lo, UInt32 hi, UInt8* noKey, const UInt16* table)
{
    const SInt16 depth = pixmap && *pixmap ? (**pixmap).pixelSize : 32;
    if (depth == 8) return RectContainsColors8(pixmap, rect, lo, hi, noKey, table);
    if (depth == 16) return RectContainsColors16(pixmap, rect, lo, hi, noKey, table);
    return RectContainsColors32(pixmap, rect, lo, hi, noKey, table);
}

void DrawLine(mac::PixMap** dest, mac::PixMap** mask, SInt16 x1, SInt16 y1, SInt16 x2, SInt16 y2, Rect* clip,
              SInt16 color, SInt8 thickness)
{
    if (!dest || !*dest) return;
    const mac::PixMap* m = mask && *mask ? *mask : nullptr;
    const UInt8 value = UInt8(color);
    PlotLine(**dest, nullptr, m, x1, y1, x2, y2, clip, thickness, [value](UInt8& d, SInt16, SInt16) { d = value; });
}

void CopyLine(mac::PixMap** source, mac::PixMap** dest, mac::PixMap** mask, SInt16 x1, SInt16 y1, SInt16 x2,
              SInt16 y2, Rect* clip, SInt8 thickness)
{
    if (!source || !*source || !dest || !*dest) return;
    const mac::PixMap& src = **source;
    const mac::PixMap* m = mask && *mask ? *mask : nullptr;
    PlotLine(**dest, &src, m, x1, y1, x2, y2, clip, thickness,
             [&src](UInt8& d, SInt16 x, SInt16 y) { d = *LinePixel(src, x, y); });
}
