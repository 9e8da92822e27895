#include "engine/gfx/PixelTools.h"

#include <utility>

#include "engine/core/Alerts.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Sprites.h"
#include "engine/gfx/SpriteDrivers.h"
#include "platform/ColorTables.h"
#include "platform/Time.h"

mac::RgnHandle rgn = mac::NewRgn();
mac::RgnHandle rectRgn = mac::NewRgn();
mac::PixMapHandle scratchPmap[3] = {nullptr, nullptr, nullptr};

namespace {

SInt32 RowLength(mac::PixMapHandle pm) { return pm ? (*pm)->rowBytes & 0x7FFF : 0; }

// The rect moved into the pixmap's own space (its bounds' top-left at 0, 0).
Rect Local(const Rect& r, mac::PixMapHandle pm)
{
    const Rect& b = (*pm)->bounds;
    return Rect{SInt16(r.top - b.top), SInt16(r.left - b.left), SInt16(r.bottom - b.top), SInt16(r.right - b.left)};
}

// The clip rect (null: the bounds) intersected with the pixmap's bounds, made
// local; false when they do not meet.
bool LocalClip(const Rect* clipRect, mac::PixMapHandle pm, Rect* out)
{
    const Rect& bounds = (*pm)->bounds;
    Rect clip = bounds;
    if (clipRect && !mac::SectRect(clipRect, &bounds, &clip)) return false;
    *out = Local(clip, pm);
    return true;
}

// A local rect lies in the pixmap's memory: rows 0 .. height, bytes 0 .. row.
bool InMemory(mac::PixMapHandle pm, const Rect& r)
{
    const SInt32 height = (*pm)->bounds.bottom - (*pm)->bounds.top;
    return 0 <= r.left && r.left <= r.right && r.right <= RowLength(pm) && 0 <= r.top && r.top <= r.bottom &&
           r.bottom <= height;
}

UInt8* ByteAt(mac::PixMapHandle pm, SInt32 x, SInt32 y)
{
    return reinterpret_cast<UInt8*>(mac::GetPixBaseAddr(pm)) + y * RowLength(pm) + x;
}

SInt32 Width(const Rect& r) { return SInt32(r.right) - r.left; }
SInt32 Height(const Rect& r) { return SInt32(r.bottom) - r.top; }

// Moves each side of r inward by as much as `clipped` lies inside `whole`.
void Trim(Rect& r, const Rect& whole, const Rect& clipped)
{
    r.top = SInt16(r.top + (clipped.top - whole.top));
    r.bottom = SInt16(r.bottom - (whole.bottom - clipped.bottom));
    r.left = SInt16(r.left + (clipped.left - whole.left));
    r.right = SInt16(r.right - (whole.right - clipped.right));
}

// The shared set-up of the rect copies: local source and destination rects of
// equal size, the destination clipped and the source trimmed alike, both in
// their pixmaps' memory. The extra rect (when given, made local with
// `extraSpace`'s bounds) is trimmed like the source and checked against
// `extraMemory`.
struct CopyRects {
    Rect src;
    Rect dst;
    Rect extra;
};

bool SetUpCopy(mac::PixMapHandle source, mac::PixMapHandle destination, const Rect* srcRect, const Rect* dstRect,
               const Rect* clipRect, CopyRects* out, const Rect* extraRect = nullptr,
               mac::PixMapHandle extraMemory = nullptr)
{
    if (!source || !destination || !srcRect || !dstRect) return false;
    if (!mac::GetPixBaseAddr(source) || !mac::GetPixBaseAddr(destination)) return false;
    Rect src = Local(*srcRect, source);
    const Rect dst = Local(*dstRect, destination);
    Rect clip;
    if (!LocalClip(clipRect, destination, &clip)) return false;
    if (Width(src) != Width(dst) || Height(src) != Height(dst)) return false;
    Rect drawn;
    if (!mac::SectRect(&dst, &clip, &drawn)) return false;
    Trim(src, dst, drawn);
    if (!InMemory(source, src) || !InMemory(destination, drawn)) return false;
    out->src = src;
    out->dst = drawn;
    if (extraRect) {
        if (!extraMemory || !mac::GetPixBaseAddr(extraMemory)) return false;
        Rect extra = Local(*extraRect, source);
        Trim(extra, dst, drawn);
        if (Width(extra) < Width(drawn) || Height(extra) < Height(drawn)) return false;
        extra.right = SInt16(extra.left + Width(drawn));
        extra.bottom = SInt16(extra.top + Height(drawn));
        if (!InMemory(extraMemory, extra)) return false;
        out->extra = extra;
    }
    return true;
}

template <typename T>
void TraceEdges(const T* source, T* destination, SInt16 width, SInt16 height, T key, T edge, UInt8 diagonal)
{
    if (!source || !destination) return;
    const SInt32 w = width;
    const SInt32 h = height;
    if (w <= 0 || h <= 0) return;
    const SInt32 straight[] = {-w, -1, 1, w};
    const SInt32 around[] = {-w - 1, -w, -w + 1, -1, 1, w - 1, w, w + 1};
    const SInt32* offsets = diagonal ? around : straight;
    const int count = diagonal ? 8 : 4;
    for (SInt32 i = w + 1; i < (h - 1) * w - 1; ++i) {
        if (source[i] != key) continue;
        for (int k = 0; k < count; ++k) {
            const SInt32 n = i + offsets[k];
            if (source[n] != key) destination[n] = edge;
        }
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Outline tracing

void TraceEdges_Chars(const UInt8* source, UInt8* destination, SInt16 width, SInt16 height, UInt8 key, UInt8 edge,
                      UInt8 diagonal)
{
    TraceEdges(source, destination, width, height, key, edge, diagonal);
}

void TraceEdges_Shorts(const UInt16* source, UInt16* destination, SInt16 width, SInt16 height, UInt16 key, UInt16 edge,
                       UInt8 diagonal)
{
    TraceEdges(source, destination, width, height, key, edge, diagonal);
}

void TraceEdges_ArrayClass_Shorts(Array<unsigned short>& source, Array<unsigned short>& destination, SInt16 width,
                                  SInt16 height, UInt16 key, UInt16 edge, UInt8 diagonal)
{
    if (width <= 0 || height <= 0) return;
    const UInt32 needed = UInt32(width) * UInt32(height);
    if (source.Size() < needed || destination.Size() < needed) return;
    TraceEdges<UInt16>(source.Data(), destination.Data(), width, height, key, edge, diagonal);
}

void TraceEdges_PixMap(mac::PixMapHandle source, mac::PixMapHandle destination, const Rect* srcRect,
                       const Rect* dstRect, const Rect* clipRect, UInt8 key, UInt8 edge, UInt8 diagonal)
{
    if (!source || !destination || !srcRect || !dstRect) return;
    if (!mac::GetPixBaseAddr(source) || !mac::GetPixBaseAddr(destination)) return;
    const Rect src = Local(*srcRect, source);
    const Rect dst = Local(*dstRect, destination);
    Rect clip;
    if (!LocalClip(clipRect, destination, &clip)) return;
    if (Width(src) != Width(dst) || Height(src) != Height(dst)) return;

    // Marks fall within one pixel of the destination rect, and only inside the
    // clip; the pixels tested are those of the rect next to or inside that area,
    // so a clipped trace draws exactly what the unclipped one draws there.
    Rect grown = dst;
    mac::InsetRect(&grown, -1, -1);
    Rect marked;
    if (!mac::SectRect(&grown, &clip, &marked)) return;
    Rect reach = marked;
    mac::InsetRect(&reach, -1, -1);
    Rect tested;
    if (!mac::SectRect(&dst, &reach, &tested)) return;
    const SInt16 dh = SInt16(src.left - dst.left);
    const SInt16 dv = SInt16(src.top - dst.top);
    Rect read = tested;
    mac::OffsetRect(&read, dh, dv);
    mac::InsetRect(&read, -1, -1);
    if (!InMemory(source, read) || !InMemory(destination, marked)) return;

    const SInt32 sr = RowLength(source);
    const SInt32 straight[][2] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};
    const SInt32 around[][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    const SInt32(*offsets)[2] = diagonal ? around : straight;
    const int count = diagonal ? 8 : 4;
    for (SInt32 y = tested.top; y < tested.bottom; ++y) {
        const UInt8* s = ByteAt(source, tested.left + dh, y + dv);
        for (SInt32 x = tested.left; x < tested.right; ++x, ++s) {
            if (*s != key) continue;
            for (int k = 0; k < count; ++k) {
                const SInt32 nx = x + offsets[k][0];
                const SInt32 ny = y + offsets[k][1];
                if (nx < marked.left || nx >= marked.right || ny < marked.top || ny >= marked.bottom) continue;
                if (s[offsets[k][1] * sr + offsets[k][0]] != key) *ByteAt(destination, nx, ny) = edge;
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Rect copies

void CopyRectMask(mac::PixMapHandle source, mac::PixMapHandle destination, mac::PixMapHandle fill, const Rect* srcRect,
                  const Rect* dstRect, const Rect* fillRect, const Rect* clipRect)
{
    CopyRects r;
    if (!fillRect || !SetUpCopy(source, destination, srcRect, dstRect, clipRect, &r, fillRect, fill)) return;
    for (SInt32 y = 0; y < Height(r.dst); ++y) {
        const UInt8* s = ByteAt(source, r.src.left, r.src.top + y);
        const UInt8* f = ByteAt(fill, r.extra.left, r.extra.top + y);
        UInt8* d = ByteAt(destination, r.dst.left, r.dst.top + y);
        for (SInt32 x = 0; x < Width(r.dst); ++x) d[x] = s[x] ? s[x] : f[x];
    }
}

void CopyRectTranslateTwice(mac::PixMapHandle source, mac::PixMapHandle destination, const Rect* srcRect,
                            const Rect* dstRect, const Rect* clipRect, const UInt8* first, const UInt8* second)
{
    CopyRects r;
    if (!first || !second || !SetUpCopy(source, destination, srcRect, dstRect, clipRect, &r)) return;
    for (SInt32 y = 0; y < Height(r.dst); ++y) {
        const UInt8* s = ByteAt(source, r.src.left, r.src.top + y);
        UInt8* d = ByteAt(destination, r.dst.left, r.dst.top + y);
        for (SInt32 x = 0; x < Width(r.dst); ++x) d[x] = second[first[s[x]]];
    }
}

void CopySpriteStatic(mac::PixMapHandle source, mac::PixMapHandle destination, const Rect* srcRect, const Rect* dstRect,
                      const Rect* clipRect, SInt8 mode, const UInt8* table, UInt8 level)
{
    if (level == 0) return;
    CopyRects r;
    if (!SetUpCopy(source, destination, srcRect, dstRect, clipRect, &r)) return;
    UInt32 seed = mac::TickCount();
    for (SInt32 y = 0; y < Height(r.dst); ++y) {
        const UInt8* s = ByteAt(source, r.src.left, r.src.top + y);
        UInt8* d = ByteAt(destination, r.dst.left, r.dst.top + y);
        for (SInt32 x = 0; x < Width(r.dst); ++x) {
            const UInt8 pixel = s[x];
            const UInt8 value = table ? table[pixel] : pixel;
            bool writes = false;
            if (mode == 0)
                writes = true;
            else if (mode == 1)
                writes = pixel != 0;
            else if (mode == 2)
                writes = table && value != 0;
            if (!writes) continue;
            if (level != 255 && UInt8(SubRandom_Seed(&seed)) > level) continue;
            d[x] = value;
        }
    }
}

void GetRectColor(mac::PixMapHandle pixmap, const Rect* rect, mac::RGBColor* color, UInt8 skipZero)
{
    if (!color) return;
    *color = mac::RGBColor{0, 0, 0};
    if (!pixmap || !rect || !mac::GetPixBaseAddr(pixmap)) return;
    const Rect memory{0, 0, SInt16((*pixmap)->bounds.bottom - (*pixmap)->bounds.top), SInt16(RowLength(pixmap))};
    const Rect local = Local(*rect, pixmap);
    Rect r;
    if (!mac::SectRect(&local, &memory, &r)) return;
    UInt32 red = 0, green = 0, blue = 0, count = 0;
    for (SInt32 y = r.top; y < r.bottom; ++y) {
        const UInt8* p = ByteAt(pixmap, r.left, y);
        for (SInt32 x = 0; x < Width(r); ++x) {
            if (skipZero && p[x] == 0) continue;
            mac::RGBColor rgb;
            mac::Index2Color(p[x], &rgb);
            red += rgb.red;
            green += rgb.green;
            blue += rgb.blue;
            ++count;
        }
    }
    if (!count) return;
    *color = mac::RGBColor{UInt16(red / count), UInt16(green / count), UInt16(blue / count)};
}

void PaintRectStatic(mac::PixMapHandle pixmap, const Rect* rect, const Rect* clipRect, SInt8 mode, const UInt8* table,
                     UInt8 level)
{
    if (!pixmap || !rect) return;
    if (level == 0) {
        if (mode != 0) return;
        PushPort();
        mac::SetGWorld(GetPixMapGWorld(pixmap), nullptr);
        const mac::CTabHandle clut = mainCLUT;
        const bool haveClut = clut && *clut;
        const SInt32 entries = haveClut ? SInt32((*clut)->ctSize) + 1 : 0;
        const UInt8 index = table ? table[255] : 255;
        if (haveClut && index < entries) mac::RGBForeColor(&(*clut)->ctTable[index].rgb);
        mac::PaintRect(rect);
        if (haveClut && 255 < entries) mac::RGBForeColor(&(*clut)->ctTable[255].rgb);
        PopPort();
        return;
    }
    if (mode != 0 && mode != 1) return;
    if (!mac::GetPixBaseAddr(pixmap)) return;
    const Rect local = Local(*rect, pixmap);
    Rect clip;
    if (!LocalClip(clipRect, pixmap, &clip)) return;
    Rect r;
    if (!mac::SectRect(&local, &clip, &r) || !InMemory(pixmap, r)) return;
    UInt32 seed = mac::TickCount();
    auto noise = [&](UInt32 n) { return table ? table[n & 0xFF] : UInt8(n); };
    for (SInt32 y = r.top; y < r.bottom; ++y) {
        UInt8* d = ByteAt(pixmap, r.left, y);
        for (SInt32 x = 0; x < Width(r); ++x) {
            const UInt32 n = SubRandom_Seed(&seed);
            if (level == 255)
                d[x] = noise(n);
            else if ((n & 0xFF) <= level)
                d[x] = noise(SubRandom_Seed(&seed));
            else if (mode == 0)
                d[x] = table ? table[255] : 255;
        }
    }
}

// ---------------------------------------------------------------------------
// Rounded rects

namespace {

// Records the rounded rect on dstRect into rgn; with excludeFrame, XORs it
// with mainRECT recorded into rectRgn, which leaves the part of the main rect
// outside a rounded rect that lies within it.
void BuildRoundRectMask(const Rect* dstRect, SInt16 corner, UInt8 excludeFrame)
{
    mac::OpenRgn();
    mac::FrameRoundRect(dstRect, corner, corner);
    mac::CloseRgn(rgn);
    if (!excludeFrame) return;
    mac::OpenRgn();
    mac::FrameRect(&mainRECT);
    mac::CloseRgn(rectRgn);
    mac::XorRgn(rgn, rectRgn, rgn);
}

}  // namespace

void CopyRoundRect(mac::PixMapHandle source, mac::PixMapHandle destination, const Rect* srcRect, const Rect* dstRect,
                   SInt16 mode, SInt16 corner, UInt8 excludeFrame)
{
    if (!source || !destination || !srcRect || !dstRect) return;
    BuildRoundRectMask(dstRect, corner, excludeFrame);
    mac::CopyBits(*source, *destination, srcRect, dstRect, mode, rgn);
}

void DisposeScratchPixMaps()
{
    for (mac::PixMapHandle& pm : scratchPmap)
        if (pm) DestroyPixMap(&pm);
}

void HiliteRoundRect(mac::PixMapHandle source, mac::PixMapHandle destination, const Rect* srcRect, const Rect* dstRect,
                     SInt16 corner, SInt16 level, UInt8 excludeFrame)
{
    if (!source || !destination || !srcRect || !dstRect || !*source || !*destination) return;
    const Rect tile{0, 0, 32, 32};
    if (!scratchPmap[0]) {
        CreatePixMap(8, &scratchPmap[0], &tile, 1, 0, 1);
        CreatePixMap(16, &scratchPmap[1], &tile, 1, 0, 1);
        CreatePixMap(32, &scratchPmap[2], &tile, 1, 0, 1);
    }
    const SInt16 depth = (*destination)->pixelSize;
    mac::PixMapHandle scratch = nullptr;
    if (depth == 16) {
        scratch = scratchPmap[1];
    } else if (depth == 32) {
        ErrorDialog("HiliteRoundRect needs to be finished for 32 bits"_p, ""_p, 0, 1);
        return;
    } else if (depth == 8) {
        scratch = scratchPmap[0];
        // Equal seeds: the indexes pass between scratch and destination as they are.
        const mac::CTabHandle ours = scratch ? (*scratch)->pmTable : nullptr;
        const mac::CTabHandle theirs = (*destination)->pmTable;
        if (ours && *ours && theirs && *theirs) (*ours)->ctSeed = (*theirs)->ctSeed;
    }
    if (!scratch || !*scratch) return;

    BuildRoundRectMask(dstRect, corner, excludeFrame);
    const SInt16 factor = SInt16(SInt32(level) * 32 / 24);
    const SInt32 width = SInt32(dstRect->right) - dstRect->left;
    const SInt32 height = SInt32(dstRect->bottom) - dstRect->top;
    const SInt16 dh = SInt16(dstRect->left - srcRect->left);
    const SInt16 dv = SInt16(dstRect->top - srcRect->top);
    for (SInt32 y = 0; y < height; y += 32) {
        for (SInt32 x = 0; x < width; x += 32) {
            Rect tileSrc = *srcRect;
            mac::OffsetRect(&tileSrc, SInt16(x), SInt16(y));
            if (!mac::SectRect(&tileSrc, srcRect, &tileSrc)) continue;
            if (tileSrc.right - tileSrc.left > 32) {
                rectW = 32;
                tileSrc.right = SInt16(tileSrc.left + 32);
            }
            if (tileSrc.bottom - tileSrc.top > 32) {
                rectH = 32;
                tileSrc.bottom = SInt16(tileSrc.top + 32);
            }
            const Rect scratchRect{0, 0, SInt16(tileSrc.bottom - tileSrc.top), SInt16(tileSrc.right - tileSrc.left)};
            if (depth == 16)
                CopySpriteRGB(source, scratch, nullptr, &tileSrc, &scratchRect, &mainRECT, 0, -1, nullptr,
                              TempRGBA(UInt16(factor), UInt16(factor), UInt16(factor), 32), 0, 0, 0, nullptr, nullptr,
                              nullptr);
            else
                CopySprite(source, scratch, nullptr, &tileSrc, &scratchRect, &mainRECT, 0, -1, nullptr, nullptr, 0, 0,
                           0, nullptr);
            mac::OffsetRect(&tileSrc, dh, dv);
            mac::CopyBits(*scratch, *destination, &scratchRect, &tileSrc, mac::srcCopy, rgn);
        }
    }
}

// ---------------------------------------------------------------------------
// Rect transforms

void TransformRect(const Rect* in, Rect* out, SInt8 turns)
{
    *out = *in;
    if (!(turns & 1)) return;
    const SInt16 w = SInt16(in->right - in->left);
    const SInt16 h = SInt16(in->bottom - in->top);
    out->left = SInt16(in->left + w / 2 - h / 2);
    out->top = SInt16(in->top + h / 2 - w / 2);
    out->right = SInt16(out->left + h);
    out->bottom = SInt16(out->top + w);
}

void TransformSubRect(const Rect* outer, const Rect* sub, const Rect* target, Rect* out, UInt8 flipH, UInt8 flipV,
                      SInt8 turns)
{
    const SInt16 outerW = SInt16(outer->right - outer->left);
    const SInt16 outerH = SInt16(outer->bottom - outer->top);
    SInt16 left = SInt16(sub->left - outer->left - outerW / 2);
    SInt16 top = SInt16(sub->top - outer->top - outerH / 2);
    SInt16 right = SInt16(left + (sub->right - sub->left));
    SInt16 bottom = SInt16(top + (sub->bottom - sub->top));

    if (turns == 2) {
        flipH = !flipH;
        flipV = !flipV;
    } else if (turns == 3) {
        const SInt16 l = left, t = top, r = right, b = bottom;
        left = SInt16(-b), top = l, right = SInt16(-t), bottom = r;
        std::swap(flipH, flipV);
    } else if (turns == 1) {
        const SInt16 l = left, t = top, r = right, b = bottom;
        left = t, top = SInt16(-r), right = b, bottom = SInt16(-l);
        std::swap(flipH, flipV);
    }
    if (flipH) {
        const SInt16 l = left;
        left = SInt16(-right);
        right = SInt16(-l);
    }
    if (flipV) {
        const SInt16 t = top;
        top = SInt16(-bottom);
        bottom = SInt16(-t);
    }
    const SInt16 dh = SInt16(target->left + (target->right - target->left) / 2);
    const SInt16 dv = SInt16(target->top + (target->bottom - target->top) / 2);
    *out = Rect{SInt16(top + dv), SInt16(left + dh), SInt16(bottom + dv), SInt16(right + dh)};
}
