#include "engine/gfx/SpriteDrivers.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/gfx/GraphicUtils.h"
#include "engine/gfx/Sprites.h"

namespace {

enum class Kind : UInt8 { kCopy, kScale };

// One blit after the common set-up: the worker arguments (all but the scale
// table's row error start) and what the RGB drivers still need.
struct Prepared {
    SpriteBlitArgs args;
    Rect srcLocal;    // the caller's source rect, local, before trimming
    Rect srcTrimmed;  // the visible part of it (a scaled blit uses only its start corner)
    Rect dstLocal;    // D
    Rect visible;     // V = D intersected with the clip
    SInt32 startCode, columnCode, rewindCode, rowCode;
    bool hasLookup;  // a lookup table remains after the colour folding
};

// r moved so that `origin` becomes (0, 0); each coordinate a 16-bit difference.
Rect LocalRect(const Rect& r, const Rect& origin)
{
    return Rect{SInt16(r.top - origin.top), SInt16(r.left - origin.left), SInt16(r.bottom - origin.top),
                SInt16(r.right - origin.left)};
}

SInt32 Width(const Rect& r) { return SInt32(r.right) - r.left; }
SInt32 Height(const Rect& r) { return SInt32(r.bottom) - r.top; }

SInt32 ColumnStep(SInt32 code, SInt32 row)
{
    switch (code) {
    case 0: return 1;
    case 1: return -row;
    case 2: return -1;
    case 3: return row;
    default: return 0;
    }
}

// Rewind plus advance: from the end of a row read with the column step to
// the first pixel of the next row.
SInt32 RowSkip(SInt32 rewindCode, SInt32 rowCode, const Rect& s, SInt32 row)
{
    SInt32 rewind = 0;
    switch (rewindCode) {
    case 0: rewind = SInt32(s.left) - s.right; break;
    case 1: rewind = row * (SInt32(s.bottom) - s.top); break;
    case 2: rewind = SInt32(s.right) - s.left; break;
    case 3: rewind = row * (SInt32(s.top) - s.bottom); break;
    default: break;
    }
    SInt32 advance = 0;
    switch (rowCode) {
    case 0: advance = row; break;
    case 1: advance = 1; break;
    case 2: advance = -row; break;
    case 3: advance = -1; break;
    default: break;
    }
    return rewind + advance;
}

// The pixel at the start corner of s, for a pixmap of `row` pixels a row.
void* CornerPixel(Ptr base, SInt32 code, const Rect& s, SInt32 row, SInt32 pixelBytes)
{
    SInt32 x = s.left, y = s.top;
    if (code == 1 || code == 2) y = s.bottom - 1;
    if (code == 2 || code == 3) x = s.right - 1;
    return base + (SInt64(x) + SInt64(y) * row) * pixelBytes;
}

// The entry of a lookup table for a colour: 8-bit tables have 256 entries,
// 16-bit ones 32,768 (indexed by the 15-bit colour), 32-bit ones are indexed
// by the 24-bit colour.
template <typename Pixel>
SInt32 LookUpColor(const void* table, SInt32 color)
{
    const Pixel* entries = static_cast<const Pixel*>(table);
    if constexpr (sizeof(Pixel) == 1)
        return entries[color & 0xFF];
    else if constexpr (sizeof(Pixel) == 2)
        return entries[color & 0x7FFF];
    else
        return SInt32(entries[color & 0x00FFFFFF]);
}

// The part of a local rect r that lies outside a pixmap of w x h pixels, by
// side: left, top, right, bottom (each 0 or more).
std::array<SInt32, 4> OutsideBy(const Rect& r, SInt32 w, SInt32 h)
{
    return {std::max<SInt32>(0, -SInt32(r.left)), std::max<SInt32>(0, -SInt32(r.top)),
            std::max<SInt32>(0, SInt32(r.right) - w), std::max<SInt32>(0, SInt32(r.bottom) - h)};
}

// Sizes come from data (frame rects): a source rect may reach outside its
// pixmap. The part outside, `cut` by side of the source, is never read: the
// destination pixels that would show it are clipped away, so the part inside
// draws exactly where the whole rect would draw it. A copy loses the same
// number of pixels at the destination side that shows the source side; a
// scaled blit loses every pixel whose source span reaches into the cut
// (rounded up). False when nothing of the source is left.
bool ClipToSource(Kind kind, const Rect& s, const Rect& d, UInt8 flipH, UInt8 flipV, SInt8 turns,
                  const std::array<SInt32, 4>& cut, Rect& c)
{
    if (cut[0] + cut[2] >= Width(s) || cut[1] + cut[3] >= Height(s)) return false;
    // Side i of the source shows at side (i + turns) mod 4 of the turned
    // image (left, top, right, bottom), which the flips then mirror.
    std::array<SInt32, 4> side{};
    for (int i = 0; i < 4; ++i) side[std::size_t((i + (turns & 3)) & 3)] = cut[std::size_t(i)];
    if (flipH) std::swap(side[0], side[2]);
    if (flipV) std::swap(side[1], side[3]);
    const bool odd = (turns & 1) != 0;
    const SInt64 srcAcross = odd ? Height(s) : Width(s), srcDown = odd ? Width(s) : Height(s);
    auto scaled = [&](SInt32 n, SInt64 from, SInt64 to) {
        if (kind == Kind::kCopy || n == 0) return SInt64(n);
        return (SInt64(n) * to + from - 1) / from;
    };
    const SInt64 left = d.left + scaled(side[0], srcAcross, Width(d));
    const SInt64 right = d.right - scaled(side[2], srcAcross, Width(d));
    const SInt64 top = d.top + scaled(side[1], srcDown, Height(d));
    const SInt64 bottom = d.bottom - scaled(side[3], srcDown, Height(d));
    if (left >= right || top >= bottom) return false;
    Rect inside{SInt16(top), SInt16(left), SInt16(bottom), SInt16(right)};
    return mac::SectRect(&c, &inside, &c);
}

// The set-up every driver shares: local rects, clip, size check (copies),
// the clip to the source pixmap (and to an RGB blit's alpha map, read at
// alphaRect or at the source's own local coordinates), visible rect,
// orientation and trimming, pointers and steps, colour folding. False when
// nothing is to be drawn; nothing shared has been touched then.
template <typename Pixel>
bool Prepare(Kind kind, mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect,
             const Rect* dstRect, const Rect* clipRect, SInt32 mode, SInt32 color, const void* lookup, UInt8 flipH,
             UInt8 flipV, SInt8 turns, const Rect* maskRect, Prepared& p, const mac::PixMap* alphaMap = nullptr,
             const Rect* alphaRect = nullptr)
{
    constexpr SInt32 kPixelBytes = sizeof(Pixel);
    if (!src || !dst || !*src || !*dst || !srcRect || !dstRect) return false;
    const mac::PixMap& sp = **src;
    const mac::PixMap& dp = **dst;
    if (!sp.baseAddr || !dp.baseAddr || (mask && *mask && !(**mask).baseAddr)) return false;

    Rect s = LocalRect(*srcRect, sp.bounds);
    if (mac::EmptyRect(&s)) return false;  // an empty or inverted source shows nothing
    Rect d = LocalRect(*dstRect, dp.bounds);
    Rect c;
    if (clipRect)
        mac::SectRect(clipRect, &dp.bounds, &c);
    else
        c = dp.bounds;
    c = LocalRect(c, dp.bounds);

    bool odd = (turns & 1) != 0;
    if (kind == Kind::kCopy) {
        SInt32 sw = odd ? Height(s) : Width(s);
        SInt32 sh = odd ? Width(s) : Height(s);
        if (sw != Width(d) || sh != Height(d)) return false;
    }
    std::array<SInt32, 4> cut = OutsideBy(s, Width(sp.bounds), Height(sp.bounds));
    if (alphaMap) {
        const Rect a = alphaRect ? LocalRect(*alphaRect, alphaMap->bounds) : s;
        const std::array<SInt32, 4> alphaCut = OutsideBy(a, Width(alphaMap->bounds), Height(alphaMap->bounds));
        for (std::size_t i = 0; i < 4; ++i) cut[i] = std::max(cut[i], alphaCut[i]);
    }
    if (cut != std::array<SInt32, 4>{} && !ClipToSource(kind, s, d, flipH, flipV, turns, cut, c)) return false;
    if (mask && *mask) {
        // The mask lies on the destination grid, its rect's top-left under
        // the destination rect's (without a mask rect at the same local
        // coordinates): pixels whose mask pixel would lie outside the mask
        // pixmap are clipped away, so nothing is read past it.
        const mac::PixMap& mp = **mask;
        Rect inMask{0, 0, SInt16(Height(mp.bounds)), SInt16(Width(mp.bounds))};
        if (maskRect) {
            const Rect ml = LocalRect(*maskRect, dp.bounds);
            mac::OffsetRect(&inMask, SInt16(d.left - ml.left), SInt16(d.top - ml.top));
        }
        if (!mac::SectRect(&c, &inMask, &c)) return false;
    }
    Rect v;
    if (!mac::SectRect(&d, &c, &v)) return false;
    // The scale table must hold the visible width plus one entry.
    if (kind == Kind::kScale && !ScaleTableFits(Width(v))) return false;

    SpriteBlitArgs& a = p.args;
    a = SpriteBlitArgs{};
    if (kind == Kind::kScale) {
        a.rowErrorInc = odd ? Width(s) : Height(s);
        a.rowErrorLimit = Height(d);
    }

    Rect m{};
    if (maskRect) m = LocalRect(*maskRect, dp.bounds);

    SInt32 srcRow = (sp.rowBytes & 0x7FFF) / kPixelBytes;
    SInt32 dstRow = (dp.rowBytes & 0x7FFF) / kPixelBytes;
    SInt32 maskRow = mask && *mask ? ((**mask).rowBytes & 0x7FFF) / kPixelBytes : 0;

    p.srcLocal = s;
    UInt8 wider = 0, taller = 0;
    CalcRectStart(&s, &d, &c, maskRect ? &m : nullptr, flipH, flipV, turns, &p.startCode, &p.columnCode, &p.rewindCode,
                  &p.rowCode, &wider, &taller);
    p.srcTrimmed = s;
    p.dstLocal = d;
    p.visible = v;

    a.colStep = ColumnStep(p.columnCode, srcRow);
    a.srcRow = srcRow;
    a.dstRow = dstRow;
    a.maskRow = maskRow;
    a.srcRowSkip = RowSkip(p.rewindCode, p.rowCode, s, srcRow);
    a.src = CornerPixel(sp.baseAddr, p.startCode, s, srcRow, kPixelBytes);

    Ptr dstStart = dp.baseAddr + (SInt64(v.left) + SInt64(v.top) * dstRow) * kPixelBytes;
    a.dst = dstStart;
    a.dstEnd = dstStart + SInt64(Height(v)) * dstRow * kPixelBytes;
    a.width = Width(v);
    a.rowCode = p.rowCode;
    a.shrink = wider;

    if (mask && *mask) {
        Ptr maskBase = (**mask).baseAddr;
        if (maskRect)
            a.mask = maskBase + (SInt64(m.left) + SInt64(m.top) * maskRow) * kPixelBytes;
        else
            a.mask = maskBase + (SInt64(v.left) + SInt64(v.top) * maskRow) * kPixelBytes;
    }

    // A colour with a lookup table: the colour is looked up once and the
    // table is not used for the pixels. Without a table, mode 3 keeps the
    // key-colour test only.
    if (lookup && color != -1) {
        color = LookUpColor<Pixel>(lookup, color);
        lookup = nullptr;
    }
    if (!lookup && (mode & 3) == 3) mode = (mode & 16) | 1;
    a.mode = mode;
    a.color = color;
    a.lookup = lookup;
    p.hasLookup = lookup != nullptr;
    return true;
}

// Fills the scale table for the prepared blit and gives the row error start.
// The table's form decides the shrink flag the worker gets.
void FillScaleTable(Prepared& p, SInt8 turns, SInt32 step)
{
    UInt8 shrink = 0;
    BuildScaleTable(&p.srcLocal, &p.dstLocal, &p.visible, turns, step, scaleTABLE, &p.args.rowErrorStart, &shrink);
    p.args.shrink = shrink;
}

// Which worker of a plain, lookup-effect or test table a blit calls.
enum class Slots : UInt8 {
    kPlain8,  // lookup x 8 + color x 4 + trans x 2 + mask, translucency table passed
    kPlain,   // lookup x 8 + color x 4 + mask, no translucency table
    kEffect,  // mask only; needs a lookup table
};

template <typename Pixel>
void PlainDriver(Kind kind, Slots slots, SpriteWorker* table, mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask,
                 const Rect* srcRect, const Rect* dstRect, const Rect* clipRect, SInt32 mode, SInt32 color,
                 const void* lookup, const void* trans, UInt8 flipH, UInt8 flipV, SInt8 turns, const Rect* maskRect)
{
    Prepared p;
    if (!Prepare<Pixel>(kind, src, dst, mask, srcRect, dstRect, clipRect, mode, color, lookup, flipH, flipV, turns,
                        maskRect, p))
        return;
    SpriteBlitArgs& a = p.args;
    bool hasMask = mask && *mask;
    int slot = hasMask ? 1 : 0;
    if (slots == Slots::kEffect) {
        // The recolouring workers read the table for every pixel.
        if (!p.hasLookup) return;
    } else {
        slot += (p.hasLookup ? 8 : 0) + (a.color != -1 ? 4 : 0);
        if (slots == Slots::kPlain8 && trans) {
            slot += 2;
            a.trans = static_cast<const UInt8*>(trans);
        }
    }
    SpriteWorker worker = table[slot];
    if (!worker) return;
    if (kind == Kind::kScale) FillScaleTable(p, turns, a.colStep);
    worker(a);
}

// The values an RGB blit derives from its colour record.
struct ColorEffect {
    SInt32 red = 32, green = 32, blue = 32;  // factors
    UInt32 redAdd = 0, greenAdd = 0, blueAdd = 0;
    UInt32 uniform = 32;
    UInt32 packedAdd = 0;
    UInt32 opacity = 32;
};

// A channel value above 32 folds back to 64 - v and brightens by an add.
SInt32 FoldFactor(SInt32 v) { return v <= 32 ? v : 64 - v; }
UInt32 ChannelAdd(SInt32 v)
{
    if (v <= 32) return 0;
    SInt32 f = FoldFactor(v);
    return f == 0 ? 0x3E0u : UInt32(32 - f) * 32u;
}

ColorEffect ReadColorRecord(const RGBAColor* rgba)
{
    ColorEffect e;
    if (!rgba) return e;
    SInt32 r = SInt16(rgba->red), g = SInt16(rgba->green), b = SInt16(rgba->blue);
    e.opacity = UInt32(SInt32(SInt16(rgba->alpha)));
    if (r == 32 && g == 32 && b == 32) return e;
    e.red = FoldFactor(r);
    e.green = FoldFactor(g);
    e.blue = FoldFactor(b);
    e.redAdd = ChannelAdd(r);
    e.greenAdd = ChannelAdd(g);
    e.blueAdd = ChannelAdd(b);
    if (r == g && g == b) {
        // One factor for all three channels; the add sits at each field of
        // a pixel spread with its green moved up to bits 21-25.
        e.uniform = UInt32(e.red);
        if (r == 64) {
            e.packedAdd = 0x03E07C1Fu;
        } else if (r > 32) {
            UInt32 k = UInt32(32 - e.red);
            e.packedAdd = k * 0x200000u + k * 0x400u + k;
        }
    }
    return e;
}

// Channel c becomes (c x factor + add) >> 5.
SInt32 TransformColor(SInt32 color, const ColorEffect& e)
{
    UInt32 r = (UInt32(color) >> 10) & 0x1F, g = (UInt32(color) >> 5) & 0x1F, b = UInt32(color) & 0x1F;
    r = (r * UInt32(e.red) + e.redAdd) >> 5;
    g = (g * UInt32(e.green) + e.greenAdd) >> 5;
    b = (b * UInt32(e.blue) + e.blueAdd) >> 5;
    return SInt32(r * 1024 + g * 32 + b);
}

void RGBDriver(Kind kind, SpriteWorkerRGB* table, mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask,
               const Rect* srcRect, const Rect* dstRect, const Rect* clipRect, SInt32 mode, SInt32 color,
               const void* lookup, const RGBAColor* rgba, UInt8 flipH, UInt8 flipV, SInt8 turns, const Rect* maskRect,
               mac::PixMap** alphaMap, const Rect* alphaRect)
{
    if (alphaMap && !*alphaMap) alphaMap = nullptr;
    if (alphaMap && !(**alphaMap).baseAddr) return;
    // An alpha rect stands for the source rect in the alpha map's coordinates.
    if (alphaMap && alphaRect && srcRect &&
        (Width(*alphaRect) != Width(*srcRect) || Height(*alphaRect) != Height(*srcRect)))
        return;
    Prepared p;
    if (!Prepare<UInt16>(kind, src, dst, mask, srcRect, dstRect, clipRect, mode, color, lookup, flipH, flipV, turns,
                         maskRect, p, alphaMap ? *alphaMap : nullptr, alphaRect))
        return;
    SpriteBlitArgs& a = p.args;

    ColorEffect e = ReadColorRecord(rgba);
    bool recolours = rgba && !(rgba->red == 32 && rgba->green == 32 && rgba->blue == 32);
    if (recolours && a.color != -1) {
        // The colour is transformed once; the worker then draws it as it is.
        a.color = TransformColor(a.color, e);
        e.red = e.green = e.blue = 32;
        e.uniform = 32;
    }

    bool bright = e.uniform != 32;
    bool mapping = !bright && (e.red != 32 || e.green != 32 || e.blue != 32);
    int slot = (bright ? 64 : 0) + (mapping ? 32 : 0) + (alphaMap ? 16 : 0) + (p.hasLookup ? 8 : 0) +
               (a.color != -1 ? 4 : 0) + (e.opacity != 32 ? 2 : 0) + (mask && *mask ? 1 : 0);
    SpriteWorkerRGB worker = table[slot];
    if (!worker) return;

    // With an alpha map the table counts source pixels; its workers apply
    // the source's and the alpha map's column steps themselves.
    if (kind == Kind::kScale) FillScaleTable(p, turns, alphaMap ? 1 : a.colStep);

    SpriteBlitArgsRGB x{};
    if (alphaMap) {
        const mac::PixMap& am = **alphaMap;
        SInt32 alphaRow = am.rowBytes & 0x7FFF;
        Rect ar = p.srcTrimmed;
        if (alphaRect) {
            // The alpha rect, trimmed as the source was.
            Rect full = LocalRect(*alphaRect, am.bounds);
            ar.left = SInt16(full.left + (p.srcTrimmed.left - p.srcLocal.left));
            ar.top = SInt16(full.top + (p.srcTrimmed.top - p.srcLocal.top));
            ar.right = SInt16(full.right - (p.srcLocal.right - p.srcTrimmed.right));
            ar.bottom = SInt16(full.bottom - (p.srcLocal.bottom - p.srcTrimmed.bottom));
        }
        x.alpha = reinterpret_cast<const UInt8*>(CornerPixel(am.baseAddr, p.startCode, ar, alphaRow, 1));
        x.alphaColStep = ColumnStep(p.columnCode, alphaRow);
        x.alphaRow = alphaRow;
        x.alphaRowSkip = RowSkip(p.rewindCode, p.rowCode, ar, alphaRow);
    }
    x.redFactor = UInt32(e.red);
    x.greenFactor = UInt32(e.green);
    x.blueFactor = UInt32(e.blue);
    x.opacity = e.opacity;
    x.redAdd = e.redAdd;
    x.greenAdd = e.greenAdd;
    x.blueAdd = e.blueAdd;
    x.uniformFactor = e.uniform;
    x.packedAdd = e.packedAdd;
    worker(a, x);
}

}  // namespace

// The argument lists as drivers pass them on.
#define PLAIN_ARGS src, dst, mask, srcRect, dstRect, clipRect, mode, color, lookup, trans, flipH, flipV, turns, maskRect
#define RGB_ARGS                                                                                                    \
    src, dst, mask, srcRect, dstRect, clipRect, mode, color, lookup, rgba, flipH, flipV, turns, maskRect, alphaMap, \
        alphaRect

// ---------------------------------------------------------------------------
// Entry points

void CopySprite(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                const Rect* clipRect, SInt32 mode, SInt32 color, const void* lookup, const void* trans, UInt8 flipH,
                UInt8 flipV, SInt8 turns, const Rect* maskRect)
{
    if (!dst || !*dst) return;
    switch ((**dst).pixelSize) {
    case 8: CopySprite8(PLAIN_ARGS); break;
    case 16: CopySprite16(PLAIN_ARGS); break;
    default: CopySprite32(PLAIN_ARGS); break;
    }
}

void ScaleSprite(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                 const Rect* clipRect, SInt32 mode, SInt32 color, const void* lookup, const void* trans, UInt8 flipH,
                 UInt8 flipV, SInt8 turns, const Rect* maskRect)
{
    if (!dst || !*dst) return;
    switch ((**dst).pixelSize) {
    case 8: ScaleSprite8(PLAIN_ARGS); break;
    case 16: ScaleSprite16(PLAIN_ARGS); break;
    default: ScaleSprite32(PLAIN_ARGS); break;
    }
}

void CopySpriteRGB(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                   const Rect* clipRect, SInt32 mode, SInt32 color, const void* lookup, const RGBAColor* rgba,
                   UInt8 flipH, UInt8 flipV, SInt8 turns, const Rect* maskRect, mac::PixMap** alphaMap,
                   const Rect* alphaRect)
{
    if (!dst || !*dst) return;
    switch ((**dst).pixelSize) {
    case 8: CopySpriteRGB8(RGB_ARGS); break;
    case 16: CopySpriteRGB16(RGB_ARGS); break;
    default: CopySpriteRGB32(RGB_ARGS); break;
    }
}

void ScaleSpriteRGB(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                    const Rect* clipRect, SInt32 mode, SInt32 color, const void* lookup, const RGBAColor* rgba,
                    UInt8 flipH, UInt8 flipV, SInt8 turns, const Rect* maskRect, mac::PixMap** alphaMap,
                    const Rect* alphaRect)
{
    if (!dst || !*dst) return;
    switch ((**dst).pixelSize) {
    case 8: ScaleSpriteRGB8(RGB_ARGS); break;
    case 16: ScaleSpriteRGB16(RGB_ARGS); break;
    default: ScaleSpriteRGB32(RGB_ARGS); break;
    }
}

// ---------------------------------------------------------------------------
// Plain, lookup-effect and test drivers

void CopySprite8(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                 const Rect* clipRect, SInt32 mode, SInt32 color, const void* lookup, const void* trans, UInt8 flipH,
                 UInt8 flipV, SInt8 turns, const Rect* maskRect)
{
    PlainDriver<UInt8>(Kind::kCopy, Slots::kPlain8, CopySprite8Jump, PLAIN_ARGS);
}

void CopySprite16(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                  const Rect* clipRect, SInt32 mode, SInt32 color, const void* lookup, const void* trans, UInt8 flipH,
                  UInt8 flipV, SInt8 turns, const Rect* maskRect)
{
    PlainDriver<UInt16>(Kind::kCopy, Slots::kPlain, CopySprite16Jump, PLAIN_ARGS);
}

void CopySprite32(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                  const Rect* clipRect, SInt32 mode, SInt32 color, const void* lookup, const void* trans, UInt8 flipH,
                  UInt8 flipV, SInt8 turns, const Rect* maskRect)
{
    PlainDriver<UInt32>(Kind::kCopy, Slots::kPlain, CopySprite32Jump, PLAIN_ARGS);
}

void ScaleSprite8(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                  const Rect* clipRect, SInt32 mode, SInt32 color, const void* lookup, const void* trans, UInt8 flipH,
                  UInt8 flipV, SInt8 turns, const Rect* maskRect)
{
    PlainDriver<UInt8>(Kind::kScale, Slots::kPlain8, ScaleSprite8Jump, PLAIN_ARGS);
}

void ScaleSprite16(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                   const Rect* clipRect, SInt32 mode, SInt32 color, const void* lookup, const void* trans, UInt8 flipH,
                   UInt8 flipV, SInt8 turns, const Rect* maskRect)
{
    PlainDriver<UInt16>(Kind::kScale, Slots::kPlain, ScaleSprite16Jump, PLAIN_ARGS);
}

void ScaleSprite32(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                   const Rect* clipRect, SInt32 mode, SInt32 color, const void* lookup, const void* trans, UInt8 flipH,
                   UInt8 flipV, SInt8 turns, const Rect* maskRect)
{
    PlainDriver<UInt32>(Kind::kScale, Slots::kPlain, ScaleSprite32Jump, PLAIN_ARGS);
}

void CopySpriteFX8(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                   const Rect* clipRect, SInt32 mode, SInt32 color, const void* lookup, const void* trans, UInt8 flipH,
                   UInt8 flipV, SInt8 turns, const Rect* maskRect)
{
    PlainDriver<UInt8>(Kind::kScale, Slots::kEffect, CopySpriteFX8Jump, PLAIN_ARGS);
}

void CopySpriteFX16(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                    const Rect* clipRect, SInt32 mode, SInt32 color, const void* lookup, const void* trans, UInt8 flipH,
                    UInt8 flipV, SInt8 turns, const Rect* maskRect)
{
    PlainDriver<UInt16>(Kind::kScale, Slots::kEffect, CopySpriteFX16Jump, PLAIN_ARGS);
}

void CopySpriteFX32(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                    const Rect* clipRect, SInt32 mode, SInt32 color, const void* lookup, const void* trans, UInt8 flipH,
                    UInt8 flipV, SInt8 turns, const Rect* maskRect)
{
    PlainDriver<UInt32>(Kind::kScale, Slots::kEffect, CopySpriteFX32Jump, PLAIN_ARGS);
}

void ScaleSpriteFX8(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                    const Rect* clipRect, SInt32 mode, SInt32 color, const void* lookup, const void* trans, UInt8 flipH,
                    UInt8 flipV, SInt8 turns, const Rect* maskRect)
{
    PlainDriver<UInt8>(Kind::kScale, Slots::kEffect, ScaleSpriteFX8Jump, PLAIN_ARGS);
}

void ScaleSpriteFX16(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                     const Rect* clipRect, SInt32 mode, SInt32 color, const void* lookup, const void* trans,
                     UInt8 flipH, UInt8 flipV, SInt8 turns, const Rect* maskRect)
{
    PlainDriver<UInt16>(Kind::kScale, Slots::kEffect, ScaleSpriteFX16Jump, PLAIN_ARGS);
}

void ScaleSpriteFX32(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                     const Rect* clipRect, SInt32 mode, SInt32 color, const void* lookup, const void* trans,
                     UInt8 flipH, UInt8 flipV, SInt8 turns, const Rect* maskRect)
{
    PlainDriver<UInt32>(Kind::kScale, Slots::kEffect, ScaleSpriteFX32Jump, PLAIN_ARGS);
}

void TestSprite16(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                  const Rect* clipRect, SInt32 mode, SInt32 color, const void* lookup, const void* trans, UInt8 flipH,
                  UInt8 flipV, SInt8 turns, const Rect* maskRect)
{
    PlainDriver<UInt16>(Kind::kCopy, Slots::kPlain, TestSprite16Jump, PLAIN_ARGS);
}

void TestSpriteFX16(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                    const Rect* clipRect, SInt32 mode, SInt32 color, const void* lookup, const void* trans, UInt8 flipH,
                    UInt8 flipV, SInt8 turns, const Rect* maskRect)
{
    PlainDriver<UInt16>(Kind::kScale, Slots::kEffect, TestSpriteFX16Jump, PLAIN_ARGS);
}

// ---------------------------------------------------------------------------
// RGB-effect drivers. RGB effects exist only at 16 bits: the 8- and 32-bit
// drivers draw nothing.

void CopySpriteRGB8(mac::PixMap**, mac::PixMap**, mac::PixMap**, const Rect*, const Rect*, const Rect*, SInt32, SInt32,
                    const void*, const RGBAColor*, UInt8, UInt8, SInt8, const Rect*, mac::PixMap**, const Rect*)
{
}

void CopySpriteRGB32(mac::PixMap**, mac::PixMap**, mac::PixMap**, const Rect*, const Rect*, const Rect*, SInt32, SInt32,
                     const void*, const RGBAColor*, UInt8, UInt8, SInt8, const Rect*, mac::PixMap**, const Rect*)
{
}

void ScaleSpriteRGB8(mac::PixMap**, mac::PixMap**, mac::PixMap**, const Rect*, const Rect*, const Rect*, SInt32, SInt32,
                     const void*, const RGBAColor*, UInt8, UInt8, SInt8, const Rect*, mac::PixMap**, const Rect*)
{
}

void ScaleSpriteRGB32(mac::PixMap**, mac::PixMap**, mac::PixMap**, const Rect*, const Rect*, const Rect*, SInt32,
                      SInt32, const void*, const RGBAColor*, UInt8, UInt8, SInt8, const Rect*, mac::PixMap**,
                      const Rect*)
{
}

void CopySpriteRGB16(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                     const Rect* clipRect, SInt32 mode, SInt32 color, const void* lookup, const RGBAColor* rgba,
                     UInt8 flipH, UInt8 flipV, SInt8 turns, const Rect* maskRect, mac::PixMap** alphaMap,
                     const Rect* alphaRect)
{
    RGBDriver(Kind::kCopy, CopySpriteRGB16Jump, RGB_ARGS);
}

void ScaleSpriteRGB16(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect,
                      const Rect* dstRect, const Rect* clipRect, SInt32 mode, SInt32 color, const void* lookup,
                      const RGBAColor* rgba, UInt8 flipH, UInt8 flipV, SInt8 turns, const Rect* maskRect,
                      mac::PixMap** alphaMap, const Rect* alphaRect)
{
    RGBDriver(Kind::kScale, ScaleSpriteRGB16Jump, RGB_ARGS);
}

void TestSpriteRGB16(mac::PixMap** src, mac::PixMap** dst, mac::PixMap** mask, const Rect* srcRect, const Rect* dstRect,
                     const Rect* clipRect, SInt32 mode, SInt32 color, const void* lookup, const RGBAColor* rgba,
                     UInt8 flipH, UInt8 flipV, SInt8 turns, const Rect* maskRect, mac::PixMap** alphaMap,
                     const Rect* alphaRect)
{
    RGBDriver(Kind::kCopy, TestSpriteRGB16Jump, RGB_ARGS);
}

#undef PLAIN_ARGS
#undef RGB_ARGS
