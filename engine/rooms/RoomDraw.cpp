#include "engine/rooms/RoomDraw.h"

#include <type_traits>

#include "engine/core/Appl.h"
#include "engine/rooms/PieceSets.h"
#include "engine/blit/TileBlit.h"

UInt32 GameKeyColour()
{
    switch (SInt8(APPL.gameDepth)) {
    case 8: return 0;
    case 16: return 0x7FFF;
    default: return 0x00FFFFFF;
    }
}

namespace {

// ---------------------------------------------------------------------------
// Function objects over the depth dispatchers: each calls its dispatcher when
// constructed. The unclipped instances drop the clip rect.

template <int DrawMode, int Clipped>
struct BlitTile {
    BlitTile(const Rect* src, const Rect* dst, const UInt8* srcBase, UInt8* dstBase, SInt16 srcRow, SInt16 dstRow,
             Rect clip)
    {
        if constexpr (Clipped) {
            if constexpr (DrawMode) BlitTile_Doubles_Clip(src, dst, srcBase, dstBase, srcRow, dstRow, clip);
            else BlitTile_Chars_Clip(src, dst, srcBase, dstBase, srcRow, dstRow, clip);
        } else {
            if constexpr (DrawMode) BlitTile_Doubles_NoClip2(src, dst, srcBase, dstBase, srcRow, dstRow);
            else BlitTile_Chars_NoClip2(src, dst, srcBase, dstBase, srcRow, dstRow);
        }
    }
};

template <int Clipped>
struct BlitTileMask {
    BlitTileMask(const Rect* src, const Rect* dst, const Rect* mask, const UInt8* srcBase, UInt8* dstBase,
                 const UInt8* maskBase, SInt16 srcRow, SInt16 dstRow, SInt16 maskRow, Rect clip)
    {
        if constexpr (Clipped)
            BlitTileMask_Chars_Clip(src, dst, mask, srcBase, dstBase, maskBase, srcRow, dstRow, maskRow, clip);
        else BlitTileMask_Chars_NoClip2(src, dst, mask, srcBase, dstBase, maskBase, srcRow, dstRow, maskRow);
    }
};

template <int Clipped>
struct BlitTilePartial {
    BlitTilePartial(const Rect* src, const Rect* dst, const UInt8* srcBase, UInt8* dstBase, SInt16 srcRow,
                    SInt16 dstRow, Rect clip)
    {
        if constexpr (Clipped) BlitTilePartial_Chars_Clip(src, dst, srcBase, dstBase, srcRow, dstRow, clip);
        else BlitTilePartial_Chars_NoClip2(src, dst, srcBase, dstBase, srcRow, dstRow);
    }
};

// The translucent copies: Solid (every pixel) or Partial (key colour left
// out), each with a table.
template <int Clipped, bool Partial>
struct BlitTileTrans {
    BlitTileTrans(const Rect* src, const Rect* dst, const UInt8* srcBase, UInt8* dstBase, SInt16 srcRow,
                  SInt16 dstRow, Rect clip, const UInt8* table)
    {
        if constexpr (Clipped) {
            if constexpr (Partial) BlitTile_TransPartial_Clip(src, dst, srcBase, dstBase, srcRow, dstRow, clip, table);
            else BlitTile_TransSolid_Clip(src, dst, srcBase, dstBase, srcRow, dstRow, clip, table);
        } else {
            if constexpr (Partial) BlitTile_TransPartial_NoClip2(src, dst, srcBase, dstBase, srcRow, dstRow, table);
            else BlitTile_TransSolid_NoClip2(src, dst, srcBase, dstBase, srcRow, dstRow, table);
        }
    }
};
template <int Clipped>
using BlitTile_TransSolid = BlitTileTrans<Clipped, false>;
template <int Clipped>
using BlitTile_TransPartial = BlitTileTrans<Clipped, true>;

template <int Clipped, bool Partial>
struct BlitTileMaskTrans {
    BlitTileMaskTrans(const Rect* src, const Rect* dst, const Rect* mask, const UInt8* srcBase, UInt8* dstBase,
                      const UInt8* maskBase, SInt16 srcRow, SInt16 dstRow, SInt16 maskRow, Rect clip,
                      const UInt8* table)
    {
        if constexpr (Clipped) {
            if constexpr (Partial)
                BlitTileMask_TransPartial_Clip(src, dst, mask, srcBase, dstBase, maskBase, srcRow, dstRow, maskRow,
                                               clip, table);
            else
                BlitTileMask_TransSolid_Clip(src, dst, mask, srcBase, dstBase, maskBase, srcRow, dstRow, maskRow,
                                             clip, table);
        } else {
            if constexpr (Partial)
                BlitTileMask_TransPartial_NoClip2(src, dst, mask, srcBase, dstBase, maskBase, srcRow, dstRow,
                                                  maskRow, table);
            else
                BlitTileMask_TransSolid_NoClip2(src, dst, mask, srcBase, dstBase, maskBase, srcRow, dstRow, maskRow,
                                                table);
        }
    }
};
template <int Clipped>
using BlitTileMask_TransSolid = BlitTileMaskTrans<Clipped, false>;
template <int Clipped>
using BlitTileMask_TransPartial = BlitTileMaskTrans<Clipped, true>;

template <int Clipped>
struct BlitTile_AlphaSolid {
    BlitTile_AlphaSolid(const Rect* src, const Rect* dst, const UInt8* srcBase, UInt8* dstBase, const UInt8* alphaBase,
                        SInt16 srcRow, SInt16 dstRow, SInt16 alphaRow, Rect clip)
    {
        if constexpr (Clipped)
            BlitTile_AlphaSolid_Clip(src, dst, srcBase, dstBase, alphaBase, srcRow, dstRow, alphaRow, clip);
        else BlitTile_AlphaSolid_NoClip2(src, dst, srcBase, dstBase, alphaBase, srcRow, dstRow, alphaRow);
    }
};

struct SetTile {
    SetTile(const Rect* dst, UInt8* dstBase, SInt16 dstRow, Rect, UInt32 colour)
    {
        SetTile_Doubles_NoClip2(dst, dstBase, dstRow, colour);
    }
};

inline UInt8 Prop(const Level* level, UInt16 number) { return UInt8(level->propTable[number]); }

inline UInt16 StoredPiece(Level* level, SInt32 layer, SInt32 cell)
{
    return level->piece[UInt32(layer)][UInt32(cell)];
}

inline Rect MakeRect(SInt16 h, SInt16 v, SInt16 w, SInt16 ht)
{
    return Rect{v, h, SInt16(v + ht), SInt16(h + w)};
}

// The set of a stored piece and the sheet rect of `shown` (the piece itself,
// or its animation frame) taken in that set; false when no loaded set holds
// the piece or the frame lies outside it. Records the set and local index.
bool PieceSource(Level* level, LevelDrawLocals& d, UInt16 stored, UInt16 shown, PieceSet*& set, Rect& src)
{
    d.piece = stored;
    const UInt8 slot = UInt8(level->psetTable[stored]);
    d.psetIndex = slot;
    if (slot >= level->pset.Size()) return false;
    set = level->pset[slot];
    if (!set || !set->baseAddr) return false;
    const UInt16 local = set->LocalPiece(shown);
    d.localPiece = SInt16(local);
    if (local >= set->rect.Size()) return false;
    const Rect& r = set->rect[local];
    src = MakeRect(r.left, r.top, level->pieceW, level->pieceH);
    return true;
}

// Draws one piece into a destination by its property. `mask` is the rect of
// the cell's cache slot for the masked translucent forms (3 and 4 above
// firstLayer); null in the cache composition, where 3 and 4 use the plain
// translucent forms.
template <int DrawMode, int Clipped>
void DrawPieceByProp(Level* level, UInt8 prop, PieceSet* set, const Rect& src, const Rect& dst, UInt8* dstBase,
                     SInt16 dstRow, const Rect* mask, Rect clip)
{
    const UInt8* base = reinterpret_cast<const UInt8*>(set->baseAddr);
    const SInt16 row = SInt16(set->rowBytes);
    const UInt8* table1 = reinterpret_cast<const UInt8*>(level->transTable);
    const UInt8* table2 = reinterpret_cast<const UInt8*>(level->transTable2);
    const UInt8* tempBase = reinterpret_cast<const UInt8*>(level->tempBase);
    const SInt16 tempRow = SInt16(level->tempRow);
    switch (prop) {
    case 1: BlitTile<DrawMode, Clipped>(&src, &dst, base, dstBase, row, dstRow, clip); break;
    case 2:
    case 9: BlitTilePartial<Clipped>(&src, &dst, base, dstBase, row, dstRow, clip); break;
    // The translucent forms read their table: without one the piece is not
    // drawn.
    case 3:
        if (!table1) break;
        if (mask)
            BlitTileMask_TransSolid<Clipped>(&src, &dst, mask, base, dstBase, tempBase, row, dstRow, tempRow, clip,
                                             table1);
        else BlitTile_TransSolid<Clipped>(&src, &dst, base, dstBase, row, dstRow, clip, table1);
        break;
    case 4:
        if (!table1) break;
        if (mask)
            BlitTileMask_TransPartial<Clipped>(&src, &dst, mask, base, dstBase, tempBase, row, dstRow, tempRow, clip,
                                               table1);
        else BlitTile_TransPartial<Clipped>(&src, &dst, base, dstBase, row, dstRow, clip, table1);
        break;
    case 5:
        if (table2) BlitTile_TransSolid<Clipped>(&src, &dst, base, dstBase, row, dstRow, clip, table2);
        break;
    case 6:
        if (table2) BlitTile_TransPartial<Clipped>(&src, &dst, base, dstBase, row, dstRow, clip, table2);
        break;
    case 7:
    case 8:
        if (set->alphaBaseAddr)
            BlitTile_AlphaSolid<Clipped>(&src, &dst, base, dstBase, reinterpret_cast<const UInt8*>(set->alphaBaseAddr),
                                         row, dstRow, SInt16(set->alphaRowBytes), clip);
        break;
    default: break;
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Per-cell templates

template <int DrawMode, int Clipped>
void BlitTempRect(Level* level, LevelDrawLocals& d)
{
    // The background code: the property of the topmost 1, 8 or 9 piece, else
    // that of the lowest piece with a property, else 0.
    UInt8 code = 0;
    SInt32 top = d.layer;
    if (top > level->numLayers - 1) top = level->numLayers - 1;
    for (SInt32 l = top; l >= 0; --l) {
        const UInt16 number = StoredPiece(level, l, d.cell);
        d.piece = number;
        d.psetIndex = UInt8(level->psetTable[number]);
        const UInt8 prop = Prop(level, number);
        if (!prop) continue;
        code = prop;
        if (prop == 1 || prop == 8 || prop == 9) break;
    }

    const Rect slot = MakeRect(d.cacheH, d.cacheV, level->pieceW, level->pieceH);
    const Rect dst = MakeRect(d.h, d.v, level->pieceW, level->pieceH);
    UInt8* destBase = reinterpret_cast<UInt8*>(level->destBase);
    const UInt8* tempBase = reinterpret_cast<const UInt8*>(level->tempBase);
    const UInt8* backBase = reinterpret_cast<const UInt8*>(level->backBase);
    const LevelBackProc proc = BackProc<Clipped>::Func(level);
    switch (code) {
    case 2:
    case 3:
    case 4:
    case 7:
    case 8:
    case 9:
        if (proc) proc(level, &slot, &dst, code);
        else if (backBase)
            BlitTileMask<Clipped>(&slot, &dst, &dst, tempBase, destBase, backBase, SInt16(level->tempRow),
                                  SInt16(level->destRow), SInt16(level->backRow), d.clip);
        else
            BlitTilePartial<Clipped>(&slot, &dst, tempBase, destBase, SInt16(level->tempRow), SInt16(level->destRow),
                                     d.clip);
        break;
    case 0:
        if (proc) proc(level, &dst, &dst, 0);
        else if (backBase)
            BlitTile<DrawMode, Clipped>(&dst, &dst, backBase, destBase, SInt16(level->backRow), SInt16(level->destRow),
                                        d.clip);
        break;
    case 1:
        BlitTile<DrawMode, Clipped>(&slot, &dst, tempBase, destBase, SInt16(level->tempRow), SInt16(level->destRow),
                                    d.clip);
        break;
    default: break;
    }
}

template <int DrawMode, int Clipped>
void BlitRect(Level* level, LevelDrawLocals& d)
{
    const UInt16 number = StoredPiece(level, d.layer, d.cell);
    if (number == 0) return;
    const UInt16 frame = level->animTable[number];
    PieceSet* set = nullptr;
    Rect src;
    if (!PieceSource(level, d, number, frame, set, src)) return;
    const Rect dst = MakeRect(d.h, d.v, level->pieceW, level->pieceH);
    const Rect slot = MakeRect(d.cacheH, d.cacheV, level->pieceW, level->pieceH);
    DrawPieceByProp<DrawMode, Clipped>(level, Prop(level, frame), set, src, dst,
                                       reinterpret_cast<UInt8*>(level->destBase), SInt16(level->destRow), &slot,
                                       d.clip);
}

template <int DrawMode, int Clipped>
void BlitTempUpdateRect(Level* level, LevelDrawLocals& d)
{
    static_assert(DrawMode == 1 && Clipped == 0, "the cache is composed with unclipped Doubles copies only");
    if (!level->tempBase) return;
    const SInt16 pw = level->pieceW, ph = level->pieceH;
    const SInt32 first = level->firstLayer;
    const SInt32 layers = level->numLayers;
    if (layers < 1) return;
    const UInt32 key = GameKeyColour();
    const Rect slot = MakeRect(d.slotH, d.slotV, pw, ph);
    const Rect scratch = MakeRect(0, 0, pw, ph);
    UInt8* tempBase = reinterpret_cast<UInt8*>(level->tempBase);
    UInt8* scratchBase = reinterpret_cast<UInt8*>(level->scratchBase);
    const SInt16 tempRow = SInt16(level->tempRow), scratchRow = SInt16(level->scratchRow);
    const SInt32 last = first < layers - 1 ? first : layers - 1;
    auto number = [&](SInt32 l) { return StoredPiece(level, l, d.cell); };
    auto propOf = [&](SInt32 l) { return l < layers ? Prop(level, number(l)) : UInt8(0); };

    // The start layer: the topmost opaque piece that no overlay lies on.
    SInt32 start = -1;
    for (SInt32 l = last; l > 0; --l)
        if (propOf(l) == 1 && propOf(l + 1) != 9) {
            start = l;
            break;
        }
    if (start < 0) {
        const UInt8 base = propOf(0);
        PieceSet* set = nullptr;
        Rect src;
        if (base == 0) {
            SetTile(&slot, tempBase, tempRow, d.clip, key);
            start = 1;
        } else if (level->transparentBack || propOf(1) == 9) {
            SetTile(&slot, tempBase, tempRow, d.clip, key);
            start = 0;
        } else {
            if (PieceSource(level, d, number(0), number(0), set, src))
                BlitTile<1, 0>(&src, &slot, reinterpret_cast<const UInt8*>(set->baseAddr), tempBase,
                               SInt16(set->rowBytes), tempRow, d.clip);
            else SetTile(&slot, tempBase, tempRow, d.clip, key);
            start = 1;
        }
    }

    // Whether the scratch pixmap holds the piece below the current layer.
    bool scratchHoldsBelow = false;
    for (SInt32 m = start; m <= last; ++m) {
        const UInt16 p = number(m);
        PieceSet* set = nullptr;
        Rect src;
        const bool drawable = p != 0 && PieceSource(level, d, p, p, set, src);
        if (m < layers - 1 && propOf(m + 1) == 9) {
            // Under an overlay: the piece goes to the scratch pixmap, where
            // the overlay is blended over it.
            if (scratchBase) {
                if (drawable)
                    BlitTile<1, 0>(&src, &scratch, reinterpret_cast<const UInt8*>(set->baseAddr), scratchBase,
                                   SInt16(set->rowBytes), scratchRow, d.clip);
                else SetTile(&scratch, scratchBase, scratchRow, d.clip, key);
            }
            scratchHoldsBelow = true;
            continue;
        }
        const UInt8 prop = Prop(level, p);
        if (!drawable) {
            scratchHoldsBelow = false;
            continue;
        }
        if (prop == 9) {
            if (scratchBase) {
                // An overlay with nothing copied below it is blended over the
                // key colour.
                if (!scratchHoldsBelow) SetTile(&scratch, scratchBase, scratchRow, d.clip, key);
                if (set->alphaBaseAddr)
                    BlitTile_AlphaSolid<0>(&src, &scratch, reinterpret_cast<const UInt8*>(set->baseAddr), scratchBase,
                                           reinterpret_cast<const UInt8*>(set->alphaBaseAddr), SInt16(set->rowBytes),
                                           scratchRow, SInt16(set->alphaRowBytes), d.clip);
                BlitTilePartial<0>(&scratch, &slot, scratchBase, tempBase, scratchRow, tempRow, d.clip);
            }
        } else {
            DrawPieceByProp<1, 0>(level, prop, set, src, slot, tempBase, tempRow, nullptr, d.clip);
        }
        scratchHoldsBelow = false;
    }
}

template void BlitTempRect<0, 0>(Level*, LevelDrawLocals&);
template void BlitTempRect<0, 1>(Level*, LevelDrawLocals&);
template void BlitTempRect<1, 0>(Level*, LevelDrawLocals&);
template void BlitTempRect<1, 1>(Level*, LevelDrawLocals&);
template void BlitRect<0, 0>(Level*, LevelDrawLocals&);
template void BlitRect<0, 1>(Level*, LevelDrawLocals&);
template void BlitRect<1, 0>(Level*, LevelDrawLocals&);
template void BlitRect<1, 1>(Level*, LevelDrawLocals&);
template void BlitTempUpdateRect<1, 0>(Level*, LevelDrawLocals&);

// ---------------------------------------------------------------------------
// The layers

namespace {

// The topmost layer whose shown piece at the cell is opaque; 0 when none.
SInt32 TopOpaqueLayer(Level* level, SInt32 cell)
{
    for (SInt32 l = level->numLayers - 1; l >= 1; --l)
        if (Prop(level, level->animTable[StoredPiece(level, l, cell)]) == 1) return l;
    return 0;
}

// Rebuilds visLayer for the current view: per visible cell the topmost
// opaque layer.
void BuildVisLayer(Level* level)
{
    const SInt32 pw = level->pieceW, ph = level->pieceH;
    if (pw <= 0 || ph <= 0) return;
    SInt32 w = level->destRect.right - level->destRect.left;
    SInt32 h = level->destRect.bottom - level->destRect.top;
    if (w % pw) w += pw - w % pw;
    if (h % ph) h += ph - h % ph;
    const SInt32 cols = w / pw, rows = h / ph;
    SInt32 x = level->levelX, y = level->levelY;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    if (x > pw * (level->sizeX - cols)) x = pw * (level->sizeX - cols);
    if (y > ph * (level->sizeY - rows)) y = ph * (level->sizeY - rows);
    if (x < 0 || y < 0) return;  // a view larger than the room
    const SInt32 total = SInt32(level->sizeX) * level->sizeY;
    const SInt32 first = (y / ph) * level->sizeX + x / pw;
    SInt32 rowEnd = first + (rows + 1) * level->sizeX;
    if (rowEnd > total) rowEnd = total;
    const UInt32 size = level->visLayer.Size();
    SInt32 r = 0;
    for (SInt32 rowStart = first; rowStart < rowEnd; rowStart += level->sizeX, ++r) {
        SInt32 cellEnd = rowStart + cols + 1;
        if (cellEnd > total) cellEnd = total;
        for (SInt32 cell = rowStart; cell < cellEnd; ++cell) {
            const UInt32 i = UInt32(r * (cols + 1) + (cell - rowStart));
            if (i < size) level->visLayer[i] = UInt8(TopOpaqueLayer(level, cell));
        }
    }
}

// The walk over the visible cells, in bands: every cell that crosses an edge
// of the view is drawn clipped, every cell wholly inside it unclipped.
template <int DrawMode>
void DrawLevel(Level* level, SInt16 layer)
{
    LevelDrawLocals d{};
    d.clip = level->destRect;
    if (level->destPmap) {
        const Rect& b = (*level->destPmap)->bounds;
        mac::OffsetRect(&d.clip, SInt16(-b.left), SInt16(-b.top));
    }
    const SInt32 pw = level->pieceW, ph = level->pieceH;
    if (mac::EmptyRect(&d.clip) || pw <= 0 || ph <= 0 || !level->destBase || !level->tempBase || level->sizeX <= 0)
        return;
    d.layer = layer;
    const SInt32 w = d.clip.right - d.clip.left, h = d.clip.bottom - d.clip.top;
    const SInt32 right = d.clip.left + (w + pw - 1) / pw * pw;
    const SInt32 bottom = d.clip.top + (h + ph - 1) / ph * ph;
    SInt32 x = level->levelX, y = level->levelY;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    if (x > level->sizeX * pw - w) x = level->sizeX * pw - w;
    if (y > level->sizeY * ph - h) y = level->sizeY * ph - h;
    if (x < 0 || y < 0) return;  // a view larger than the room
    d.startH = SInt16(d.clip.left - x % pw);
    d.v = SInt16(d.clip.top - y % ph);
    SInt32 rowFirst = (y / ph) * level->sizeX + x / pw;

    level->PrepareTempPmap(0);

    const SInt32 tempW = (right - d.clip.left) + pw;
    const SInt32 tempHt = (bottom - d.clip.top) + ph;
    // The cache position follows the clamped view, the one whose cells are
    // drawn.
    d.cacheStartH = SInt16((x - x % pw) % tempW);
    d.cacheV = SInt16((y - y % ph) % tempHt);
    const bool cacheLayer = layer == SInt16(level->firstLayer);
    const UInt32 visSize = level->visLayer.Size();
    const SInt32 cols = level->tempCols;
    const SInt32 cells = level->numPieces;
    SInt32 row = 0;
    SInt32 i = 0;

    auto startRow = [&] {
        d.h = d.startH;
        d.cacheH = d.cacheStartH;
        d.cell = rowFirst;
        i = row * cols;
    };
    auto endRow = [&] {
        d.v = SInt16(d.v + ph);
        d.cacheV = SInt16((d.cacheV + ph) % tempHt);
        rowFirst += level->sizeX;
        ++row;
    };
    auto visit = [&](auto clipped) {
        constexpr int Clipped = decltype(clipped)::value;
        // A cell past the grid (a column starting on the view's right edge
        // in the last grid row) would change no pixel.
        if (d.cell < cells && (i < 0 || UInt32(i) >= visSize || layer >= level->visLayer[UInt32(i)])) {
            if (cacheLayer) BlitTempRect<DrawMode, Clipped>(level, d);
            else BlitRect<DrawMode, Clipped>(level, d);
        }
        d.h = SInt16(d.h + pw);
        d.cacheH = SInt16((d.cacheH + pw) % tempW);
        ++d.cell;
        ++i;
    };
    using Clip = std::integral_constant<int, 1>;
    using NoClip = std::integral_constant<int, 0>;

    // First row: all clipped.
    startRow();
    while (d.h <= d.clip.right) visit(Clip{});
    endRow();
    // Middle rows: the border columns clipped, the rest not.
    while (d.v <= d.clip.bottom - ph) {
        startRow();
        visit(Clip{});
        while (d.h <= d.clip.right - pw) visit(NoClip{});
        if (d.h != d.clip.right) visit(Clip{});
        endRow();
    }
    // Last row: all clipped.
    if (d.v < d.clip.bottom) {
        startRow();
        while (d.h < d.clip.right) visit(Clip{});
    }
}

}  // namespace

void Level::Draw(SInt16 layer)
{
    if (numPsets < 1 || layer < SInt32(firstLayer) || layer >= numLayers) return;
    if (layer == SInt32(firstLayer)) BuildVisLayer(this);
    if (hasCACHE) DrawLevel_Chars(layer);
    else DrawLevel_Doubles(layer);
}

void Level::DrawLevel_Chars(SInt16 layer) { DrawLevel<0>(this, layer); }

void Level::DrawLevel_Doubles(SInt16 layer) { DrawLevel<1>(this, layer); }
