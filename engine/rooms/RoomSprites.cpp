#include "engine/rooms/RoomSprites.h"

#include <cstring>

#include "engine/core/Appl.h"
#include "engine/core/Alerts.h"
#include "engine/rooms/Levels.h"
#include "engine/gfx/PixelTools.h"
#include "engine/rooms/PieceSets.h"
#include "engine/core/TextUtils.h"
#include "engine/gfx/SpriteDrivers.h"

void CopyRectTable(mac::PixMapHandle src, mac::PixMapHandle dst, const Rect* srcRect, const Rect* dstRect,
                   const Rect* clip, const void* table)
{
    if (!src || !dst || !srcRect || !dstRect || !clip || !table) return;
    const mac::PixMap& s = **src;
    const mac::PixMap& d = **dst;
    Rect sr = *srcRect, dr = *dstRect, cr;
    mac::OffsetRect(&sr, SInt16(-s.bounds.left), SInt16(-s.bounds.top));
    mac::OffsetRect(&dr, SInt16(-d.bounds.left), SInt16(-d.bounds.top));
    if (!mac::SectRect(clip, &d.bounds, &cr)) return;
    mac::OffsetRect(&cr, SInt16(-d.bounds.left), SInt16(-d.bounds.top));
    if (sr.right - sr.left != dr.right - dr.left || sr.bottom - sr.top != dr.bottom - dr.top) return;
    Rect drawn;
    if (!mac::SectRect(&dr, &cr, &drawn)) return;
    sr.left = SInt16(sr.left + (drawn.left - dr.left));
    sr.top = SInt16(sr.top + (drawn.top - dr.top));
    sr.right = SInt16(sr.right - (dr.right - drawn.right));
    sr.bottom = SInt16(sr.bottom - (dr.bottom - drawn.bottom));

    UInt32 key = 0;
    switch (SInt8(APPL.gameDepth)) {
    case 8: key = 0; break;
    case 16: key = 0x7FFF; break;
    case 32: key = 0xFFFFFF; break;
    default: {
        Str255 depth;
        depth[0] = 0;
        AddNumToString(SInt8(APPL.gameDepth), depth);
        ParamText_(depth, nullptr, nullptr, nullptr);
        ErrorDialog("Bit Depth unsupported: ^0"_p, "CopyRectTable()"_p, 0, 1);
        return;
    }
    }
    // The source is read only inside its own pixmap.
    const SInt32 srcW = s.bounds.right - s.bounds.left, srcH = s.bounds.bottom - s.bounds.top;
    if (s.pixelSize != 8 || sr.left < 0 || sr.top < 0 || sr.right > srcW || sr.bottom > srcH) return;

    auto entry = [&](UInt8 v) -> UInt32 {
        switch (SInt8(APPL.gameDepth)) {
        case 8: return static_cast<const UInt8*>(table)[v];
        case 16: {
            UInt16 e;
            std::memcpy(&e, static_cast<const UInt8*>(table) + 2 * v, 2);
            return e;
        }
        default: {
            UInt32 e;
            std::memcpy(&e, static_cast<const UInt8*>(table) + 4 * v, 4);
            return e;
        }
        }
    };
    const SInt32 srcRow = s.rowBytes & 0x7FFF, dstRow = d.rowBytes & 0x7FFF;
    const SInt32 w = drawn.right - drawn.left;
    for (SInt32 y = 0; y < drawn.bottom - drawn.top; ++y) {
        const UInt8* in = reinterpret_cast<const UInt8*>(s.baseAddr) + (sr.top + y) * srcRow + sr.left;
        UInt8* out = reinterpret_cast<UInt8*>(d.baseAddr) + (drawn.top + y) * dstRow;
        for (SInt32 x = 0; x < w; ++x) {
            if (entry(in[x]) == key) continue;
            // The destination takes the key colour of its own depth.
            switch (d.pixelSize) {
            case 8: out[drawn.left + x] = 0; break;
            case 16: reinterpret_cast<UInt16*>(out)[drawn.left + x] = 0x7FFF; break;
            case 32: reinterpret_cast<UInt32*>(out)[drawn.left + x] = 0x00FFFFFF; break;
            default: return;
            }
        }
    }
}

namespace {

// The key colour of a pixmap depth, and a value that is not it.
template <typename Pixel>
constexpr Pixel KeyOf()
{
    return sizeof(Pixel) == 1 ? Pixel(0) : sizeof(Pixel) == 2 ? Pixel(0x7FFF) : Pixel(0x00FFFFFF);
}
template <typename Pixel>
constexpr Pixel NotKeyOf()
{
    return sizeof(Pixel) == 1 ? Pixel(0xFF) : Pixel(0);
}

// The sprite's own mask: the mask pixmap, and where in it (its local
// coordinates) the destination point (0, 0) falls.
struct SpriteMask {
    mac::PixMapHandle pixmap = nullptr;
    SInt32 dx = 0, dy = 0;
};

// Turns the pixels of `visible` (scratch coordinates; the scratch's (0, 0) is
// the destination point `origin`) into `hide` wherever the sprite's own mask
// would hide the sprite: where the mask pixel is not the key colour (masked
// sprites are drawn in the modes below 16) or lies off the mask pixmap.
template <typename Pixel>
void CutBySpriteMask(mac::PixMapHandle scratch, const Rect& visible, Point origin, const SpriteMask& mask, Pixel hide)
{
    const mac::PixMap& m = **mask.pixmap;
    const mac::PixMap& s = **scratch;
    const SInt32 maskW = m.bounds.right - m.bounds.left, maskH = m.bounds.bottom - m.bounds.top;
    const SInt32 maskRow = m.rowBytes & 0x7FFF, scratchRow = s.rowBytes & 0x7FFF;
    for (SInt32 y = visible.top; y < visible.bottom; ++y) {
        Pixel* out = reinterpret_cast<Pixel*>(s.baseAddr + y * scratchRow);
        const SInt32 my = origin.v + y + mask.dy;
        for (SInt32 x = visible.left; x < visible.right; ++x) {
            const SInt32 mx = origin.h + x + mask.dx;
            const bool shows = mx >= 0 && my >= 0 && mx < maskW && my < maskH &&
                               reinterpret_cast<const Pixel*>(m.baseAddr + my * maskRow)[mx] == KeyOf<Pixel>();
            if (!shows) out[x] = hide;
        }
    }
}

void CutBySpriteMask(mac::PixMapHandle scratch, const Rect& visible, Point origin, const SpriteMask& mask, SInt8 mode)
{
    // The hidden value is the one the blit's mode does not draw over.
    const bool onOpaque = (mode & 16) != 0;
    switch ((**scratch).pixelSize) {
    case 8:
        CutBySpriteMask<UInt8>(scratch, visible, origin, mask, onOpaque ? KeyOf<UInt8>() : NotKeyOf<UInt8>());
        break;
    case 16:
        CutBySpriteMask<UInt16>(scratch, visible, origin, mask, onOpaque ? KeyOf<UInt16>() : NotKeyOf<UInt16>());
        break;
    case 32:
        CutBySpriteMask<UInt32>(scratch, visible, origin, mask, onOpaque ? KeyOf<UInt32>() : NotKeyOf<UInt32>());
        break;
    default: break;
    }
}

// The cells of a sprite's destination rect, each drawn with its cached
// picture (or its copy in the scratch pixmap, holed by the layers' masks and
// the sprite's own mask) as the mask. `blit(cellClip, mask, maskRect,
// withTables)` draws the whole sprite onto its destination rect clipped to
// `cellClip` (one cell), the mask rect's top-left under the destination
// rect's, so that a cell shows exactly its share of the unsplit sprite,
// scaled or not; `withTables` says whether the lookup tables go along.
template <typename Blit>
void CopyThroughCache(Level* level, mac::PixMapHandle dst, const Rect* dstRect, const Rect* clip, SInt8 mode,
                      UInt32 layerMask, const void* table, UInt8 useAnim, const SpriteMask& spriteMask,
                      const Blit& blit)
{
    const SInt16 pw = level->pieceW, ph = level->pieceH;
    if (pw <= 0 || ph <= 0 || !level->tempPmap || !dst || !dstRect) return;
    const SInt16 dh = SInt16(level->levelX - level->destRect.left);
    const SInt16 dv = SInt16(level->levelY - level->destRect.top);
    auto clampTo = [](SInt32 v, SInt32 hi) { return v < 0 ? 0 : v > hi ? hi : v; };
    const SInt32 c0 = clampTo(SInt16(dstRect->left + dh) / pw, level->sizeX);
    const SInt32 c1 = clampTo(SInt16(dstRect->right + dh) / pw, level->sizeX);
    const SInt32 r0 = clampTo(SInt16(dstRect->top + dv) / ph, level->sizeY);
    const SInt32 r1 = clampTo(SInt16(dstRect->bottom + dv) / ph, level->sizeY);
    Rect clipRect = *dstRect;
    if (clip) mac::SectRect(dstRect, clip, &clipRect);
    // Mask rects are in the destination's coordinates; the blitters take them
    // to the mask pixmap's local ones by the destination's bounds.
    const Rect& dstBounds = (**dst).bounds;
    // The mask rect that puts the mask pixmap's local point (h, v) under the
    // destination point (x, y).
    auto maskRectFor = [&](SInt32 h, SInt32 v, SInt32 x, SInt32 y) {
        const SInt16 left = SInt16(h - (x - dstRect->left) + dstBounds.left);
        const SInt16 top = SInt16(v - (y - dstRect->top) + dstBounds.top);
        return Rect{top, left, SInt16(top + (dstRect->bottom - dstRect->top)),
                    SInt16(left + (dstRect->right - dstRect->left))};
    };

    const bool scratchForm = (layerMask != 0 || spriteMask.pixmap) && level->scratchPmap;
    mac::PixMapHandle maskPicture = level->infoPmap.Size() > 0 ? level->infoPmap[0] : nullptr;
    const SInt32 tilesAcross =
        maskPicture ? ((*maskPicture)->bounds.right - (*maskPicture)->bounds.left) / pw : 0;

    for (SInt32 row = r0; row <= r1; ++row)
        for (SInt32 col = c0; col <= c1; ++col) {
            Rect slot;
            if (!level->GetTempRect(SInt16(col), SInt16(row), &slot)) continue;
            const SInt16 left = SInt16(col * pw - dh), top = SInt16(row * ph - dv);
            const Rect cell{top, left, SInt16(top + ph), SInt16(left + pw)};
            Rect cellClip;
            if (!mac::SectRect(&cell, &clipRect, &cellClip)) continue;
            if (!scratchForm) {
                const Rect maskRect = maskRectFor(slot.left, slot.top, cell.left, cell.top);
                blit(&cellClip, level->tempPmap, &maskRect, true);
                continue;
            }
            Rect visible = cellClip;
            mac::OffsetRect(&visible, SInt16(-cell.left), SInt16(-cell.top));
            Rect cachePart = visible;
            mac::OffsetRect(&cachePart, slot.left, slot.top);
            CopySprite(level->tempPmap, level->scratchPmap, nullptr, &cachePart, &visible, &visible, 0, -1, nullptr,
                       nullptr, 0, 0, 0, nullptr);
            const SInt32 cellIndex = row * level->sizeX + col;
            for (SInt32 n = 0; n < level->numLayers && n < 32; ++n) {
                if (!(layerMask & (UInt32(1) << n)) || tilesAcross <= 0) continue;
                UInt16 number = level->piece[UInt32(n)][UInt32(cellIndex)];
                if (number == 0) continue;
                const UInt8 slotIndex = UInt8(level->psetTable[number]);
                if (slotIndex >= level->pset.Size()) continue;
                const PieceSet* set = level->pset[slotIndex];
                if (!set || set->hidden) continue;
                if (useAnim) number = level->animTable[number];
                const UInt16 m = UInt16(level->maskTable[number]);
                Rect tilePart = visible;
                mac::OffsetRect(&tilePart, SInt16((m % tilesAcross) * pw), SInt16((m / tilesAcross) * ph));
                CopyRectTable(maskPicture, level->scratchPmap, &tilePart, &visible, &visible, table);
            }
            if (spriteMask.pixmap)
                CutBySpriteMask(level->scratchPmap, visible, Point{cell.top, cell.left}, spriteMask, mode);
            const Rect maskRect = maskRectFor(0, 0, cell.left, cell.top);
            blit(&cellClip, level->scratchPmap, &maskRect, false);
        }
}

}  // namespace

bool SameTurnedSize(const Rect* srcRect, const Rect* dstRect, SInt8 turns)
{
    const SInt32 sw = srcRect->right - srcRect->left, sh = srcRect->bottom - srcRect->top;
    const SInt32 dw = dstRect->right - dstRect->left, dh = dstRect->bottom - dstRect->top;
    return (turns & 1) ? sw == dh && sh == dw : sw == dw && sh == dh;
}

void Level::CopyTempSprite(mac::PixMapHandle src, mac::PixMapHandle dst, mac::PixMapHandle, const Rect* srcRect,
                           const Rect* dstRect, const Rect* clip, SInt8 mode, SInt16 colour, const void* lookup1,
                           const void* lookup2, UInt8 flipH, UInt8 flipV, SInt8 rotation, UInt32 layerMask,
                           const void* table, UInt8 useAnim)
{
    auto blit = [&](const Rect* cellClip, mac::PixMapHandle mask, const Rect* maskRect, bool withTables) {
        CopySprite(src, dst, mask, srcRect, dstRect, cellClip, mode, colour, withTables ? lookup1 : nullptr,
                   withTables ? lookup2 : nullptr, flipH, flipV, rotation, maskRect);
    };
    CopyThroughCache(this, dst, dstRect, clip, mode, layerMask, table, useAnim, SpriteMask{}, blit);
}

void Level::CopyTempSpriteRGB(mac::PixMapHandle src, mac::PixMapHandle dst, mac::PixMapHandle mask,
                              const Rect* srcRect, const Rect* dstRect, const Rect* clip, SInt8 mode, SInt16 colour,
                              const void* lookup, const RGBAColor* rgba, UInt8 flipH, UInt8 flipV, SInt8 rotation,
                              const Rect* maskRect, mac::PixMapHandle alphaMap, const Rect* alphaRect,
                              UInt32 layerMask, const void* table, UInt8)
{
    if (!srcRect || !dstRect || !dst) return;
    const bool copy = SameTurnedSize(srcRect, dstRect, rotation);
    auto blit = [&](const Rect* cellClip, mac::PixMapHandle cellMask, const Rect* cellMaskRect, bool) {
        if (copy)
            CopySpriteRGB(src, dst, cellMask, srcRect, dstRect, cellClip, mode, colour, lookup, rgba, flipH, flipV,
                          rotation, cellMaskRect, alphaMap, alphaRect);
        else
            ScaleSpriteRGB(src, dst, cellMask, srcRect, dstRect, cellClip, mode, colour, lookup, rgba, flipH, flipV,
                           rotation, cellMaskRect, alphaMap, alphaRect);
    };
    // The sprite's own mask, as the blitters lay it: its rect's top-left
    // under the destination rect's, else at the destination's own local
    // coordinates.
    SpriteMask own;
    if (mask && *mask) {
        own.pixmap = mask;
        const Rect& bounds = (**dst).bounds;
        own.dx = maskRect ? maskRect->left - bounds.left - dstRect->left : -bounds.left;
        own.dy = maskRect ? maskRect->top - bounds.top - dstRect->top : -bounds.top;
    }
    // The RGB form does not map the layers' pieces through animTable.
    CopyThroughCache(this, dst, dstRect, clip, mode, layerMask, table, 0, own, blit);
}
