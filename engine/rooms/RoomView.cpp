#include "engine/rooms/RoomView.h"

#include <cstdlib>

#include "engine/core/Appl.h"
#include "engine/core/Alerts.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/rooms/PieceSets.h"
#include "engine/gfx/PixMaps.h"
#include "engine/rooms/RoomDraw.h"
#include "engine/sound/SoundAndMusic.h"
#include "engine/core/TextUtils.h"
#include "platform/Pictures.h"

SInt16 levelOldX = 0;
SInt16 levelOldY = 0;

namespace {

inline Rect MakeRect(SInt32 h, SInt32 v, SInt32 w, SInt32 ht)
{
    return Rect{SInt16(v), SInt16(h), SInt16(v + ht), SInt16(h + w)};
}

// Cache size in cells along one axis: ceil(extent / piece) + 1.
SInt16 CacheCells(SInt32 extent, SInt32 pieceSize)
{
    if (pieceSize <= 0) return 0;
    return SInt16(extent % pieceSize == 0 ? extent / pieceSize + 1 : extent / pieceSize + 2);
}

// Composes cell `cell` into the cache slot at (h, v), with interlaced drawing
// held off while the option is on.
void ComposeSlot(Level* level, SInt32 cell, SInt16 h, SInt16 v)
{
    LevelDrawLocals d{};
    d.slotH = h;
    d.slotV = v;
    d.cell = cell;
    d.clip = level->destRect;
    d.col0 = SInt16(level->pieceW > 0 ? level->levelX / level->pieceW : 0);
    d.row0 = SInt16(level->pieceH > 0 ? level->levelY / level->pieceH : 0);
    const UInt8 saved = lineSKIPPING;
    if (APPL.lineSkipping) lineSKIPPING = 0;
    BlitTempUpdateRect<1, 0>(level, d);
    if (APPL.lineSkipping) lineSKIPPING = saved;
}

// Keeps the view inside the room: each coordinate is lowered to the largest
// that keeps the view inside, then raised to 0. On an axis where the room is
// smaller than the view the largest is negative, and the view is pinned at 0
// there: a negative view position would put the cache window left of or above
// the room.
void PinView(SInt16& x, SInt16& y, SInt32 maxX, SInt32 maxY)
{
    if (x > maxX) x = SInt16(maxX);
    if (y > maxY) y = SInt16(maxY);
    if (x < 0) x = 0;
    if (y < 0) y = 0;
}

void SetPixMapFields(mac::PixMapHandle p, Ptr& base, UInt16& row)
{
    base = mac::GetPixBaseAddr(p);
    row = p ? UInt16(mac::GetPixRowBytes(p)) : 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Cells and the view

UInt16* Level::operator()(SInt16 x, SInt16 y, SInt16 layer)
{
    if (x >= sizeX) x = SInt16(sizeX - 1);
    if (y >= sizeY) y = SInt16(sizeY - 1);
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    return &piece[UInt32(layer)][UInt32(SInt32(y) * sizeX + x)];
}

void Level::SetXY(SInt16 x, SInt16 y)
{
    levelOldX = oldX = levelX;
    levelOldY = oldY = levelY;
    const SInt32 w = destRect.right - destRect.left;
    const SInt32 h = destRect.bottom - destRect.top;
    levelX = x;
    levelY = y;
    PinView(levelX, levelY, SInt32(sizeX) * pieceW - w, SInt32(sizeY) * pieceH - h);
    viewRect = MakeRect(levelX, levelY, w, h);
    actionRect = viewRect;
    actionRect.left = SInt16(actionRect.left - actionH);
    actionRect.right = SInt16(actionRect.right + actionH);
    actionRect.top = SInt16(actionRect.top - actionV);
    actionRect.bottom = SInt16(actionRect.bottom + actionV);
    if (actionRect.left < bounds.left) actionRect.left = bounds.left;
    if (actionRect.right > bounds.right) actionRect.right = bounds.right;
    if (actionRect.top < bounds.top) actionRect.top = bounds.top;
    if (actionRect.bottom > bounds.bottom) actionRect.bottom = bounds.bottom;
    liveRect = actionRect;
    liveRect.left = SInt16(liveRect.left - 32);
    liveRect.top = SInt16(liveRect.top - 32);
    liveRect.right = SInt16(liveRect.right + 32);
    liveRect.bottom = SInt16(liveRect.bottom + 32);
}

void Level::GetXY(SInt16* x, SInt16* y) const
{
    *x = levelX;
    *y = levelY;
}

void Level::GetOldXY(SInt16* x, SInt16* y) const
{
    *x = levelOldX;
    *y = levelOldY;
}

void Level::GetDestRect(Rect* out) const { *out = destRect; }

void Level::SetDestRect(const Rect* r)
{
    destRect = *r;
    if (destRect.right < destRect.left) destRect.right = destRect.left;
    if (destRect.bottom < destRect.top) destRect.bottom = destRect.top;
    const SInt32 w = destRect.right - destRect.left;
    const SInt32 h = destRect.bottom - destRect.top;
    PinView(levelX, levelY, SInt32(sizeX) * pieceW - w, SInt32(sizeY) * pieceH - h);

    tempCols = CacheCells(w, pieceW);
    tempRows = CacheCells(h, pieceH);
    const UInt32 slots = UInt32(tempCols) * UInt32(tempRows);
    visLayer.SetName("visLayer"_p, -1);
    visLayer.ManualInit(slots);
    tempRect.SetName("tempRect"_p, -1);
    tempRect.ManualInit(slots);
    tempSourceX.SetName("tempSourceX"_p, -1);
    tempSourceX.ManualInit(slots);
    tempSourceY.SetName("tempSourceY"_p, -1);
    tempSourceY.ManualInit(slots);
    for (SInt32 j = 0; j < tempRows; ++j)
        for (SInt32 i = 0; i < tempCols; ++i) {
            const UInt32 s = UInt32(j * tempCols + i);
            tempRect[s] = MakeRect(i * pieceW, j * pieceH, pieceW, pieceH);
            tempSourceX[s] = -1;
            tempSourceY[s] = -1;
        }

    if (tempMade) DestroyPixMap(&tempPmap);
    tempMade = 0;
    const SInt16 depth = SInt16(SInt8(APPL.gameDepth));
    const Rect cacheBounds = MakeRect(0, 0, SInt32(tempCols) * pieceW, SInt32(tempRows) * pieceH);
    CreatePixMap(depth, &tempPmap, &cacheBounds, 1, 1, 1);
    SetClutUpdate(tempPmap, 1);
    SetPixMapFields(tempPmap, tempBase, tempRow);
    tempMade = 1;

    if (!scratchMade) {
        const Rect scratchBounds = MakeRect(0, 0, pieceW, pieceH);
        CreatePixMap2(depth, &scratchPmap, &scratchBounds, 1, 1, 1);
        SetPixMapFields(scratchPmap, scratchBase, scratchRow);
        SetPixMapFields(GetPixMapAlpha(scratchPmap), scratchAlphaBase, scratchAlphaRow);
    }
    Str255 text;
    CopyString(name, text);
    AddString(": tempPmap"_p, text);
    SetPixMapName(tempPmap, text);
    CopyString(name, text);
    AddString("scratchPmap"_p, text);
    SetPixMapName(scratchPmap, text);
    scratchMade = 1;
}

void Level::GetLevelCorners(SInt16* w, SInt16* h) const
{
    if (w) *w = sizeX;
    if (h) *h = sizeY;
}

void Level::SetLevelCorners(SInt16 left, SInt16 top, SInt16 right, SInt16 bottom)
{
    SInt32 w = SInt32(right) - left, h = SInt32(bottom) - top;
    if (w < 0) w = left = right = 0;
    if (h < 0) h = top = bottom = 0;
    const SInt32 x0 = left > 0 ? left : 0, x1 = right < sizeX ? right : sizeX;
    const SInt32 y0 = top > 0 ? top : 0, y1 = bottom < sizeY ? bottom : sizeY;
    for (UInt32 l = 0; l < piece.Size(); ++l) {
        Array<UInt16> cropped(UInt32(w * h), "ArrayPart1( piece, countA )"_p);
        for (SInt32 y = y0; y < y1; ++y)
            for (SInt32 x = x0; x < x1; ++x)
                cropped[UInt32((y - top) * w + (x - left))] = piece[l][UInt32(y * sizeX + x)];
        piece[l] = cropped;
    }
    sizeX = SInt16(w);
    sizeY = SInt16(h);
    numPieces = w * h;
    bounds = MakeRect(0, 0, w * pieceW, h * pieceH);
}

void Level::SetActionHV(SInt16 h, SInt16 v)
{
    actionH = h;
    actionV = v;
}

void Level::SetInfoPmap(UInt8 i, mac::PixMapHandle p)
{
    if (i >= infoPmap.Size() || i >= infoBase.Size() || i >= infoRow.Size()) return;
    infoPmap[i] = p;
    infoBase[i] = reinterpret_cast<UInt8*>(mac::GetPixBaseAddr(p));
    infoRow[i] = p ? SInt16(mac::GetPixRowBytes(p)) : 0;
}

void Level::SetBackPmap(mac::PixMapHandle p)
{
    backPmap = p;
    SetPixMapFields(p, backBase, backRow);
}

void Level::SetDestPmap(mac::PixMapHandle p)
{
    destPmap = p;
    SetPixMapFields(p, destBase, destRow);
}

// ---------------------------------------------------------------------------
// The cache

UInt8 Level::GetTempRect(SInt16 x, SInt16 y, Rect* out) const
{
    if (x < 0 || x >= sizeX || y < 0 || y >= sizeY) return 0;
    if (pieceW <= 0 || pieceH <= 0 || tempCols <= 0 || tempRows <= 0) return 0;
    const SInt32 x0 = levelX / pieceW, y0 = levelY / pieceH;
    if (x < x0 || y < y0 || x >= x0 + tempCols || y >= y0 + tempRows) return 0;
    const UInt32 s = UInt32((y % tempRows) * tempCols + x % tempCols);
    if (s >= tempRect.Size()) return 0;
    *out = tempRect[s];
    return 1;
}

SInt32 Level::GetTempPixel(SInt16 h, SInt16 v) const
{
    const SInt32 w = destRect.right - destRect.left, ht = destRect.bottom - destRect.top;
    if (h < 0 || v < 0 || h >= w || v >= ht || !tempPmap || pieceW <= 0 || pieceH <= 0) return -1;
    // The room pixel under the view point, then its place in the cell's slot.
    const SInt32 rx = levelX + h, ry = levelY + v;
    Rect slot;
    if (!GetTempRect(SInt16(rx / pieceW), SInt16(ry / pieceH), &slot)) return -1;
    const SInt32 px = slot.left + rx % pieceW, py = slot.top + ry % pieceH;
    const Ptr row = tempBase + py * SInt32(tempRow);
    switch (mac::GetPixDepth(tempPmap)) {
    case 8: return reinterpret_cast<const UInt8*>(row)[px];
    case 16: return reinterpret_cast<const UInt16*>(row)[px];
    default: return SInt32(reinterpret_cast<const UInt32*>(row)[px]);
    }
}

void Level::PrepareTempPmap(UInt8 force)
{
    if (numPsets < 1) return;
    const UInt32 slots = UInt32(tempCols > 0 ? tempCols : 0) * UInt32(tempRows > 0 ? tempRows : 0);
    if (pieceW > 0 && pieceH > 0 && sizeX > 0 && sizeY > 0 && slots > 0 && tempBase && tempRect.Size() >= slots &&
        tempSourceX.Size() >= slots && tempSourceY.Size() >= slots) {
        const SInt32 x0 = levelX / pieceW, y0 = levelY / pieceH;
        const SInt32 xEnd = x0 + tempCols < sizeX + 1 ? x0 + tempCols : sizeX + 1;
        const SInt32 yEnd = y0 + tempRows < sizeY + 1 ? y0 + tempRows : sizeY + 1;
        const bool all = force || std::abs(levelX - tempX) >= SInt32(tempCols) * pieceW ||
                         std::abs(levelY - tempY) >= SInt32(tempRows) * pieceH;
        for (SInt32 y = y0; y < yEnd; ++y)
            for (SInt32 x = x0; x < xEnd; ++x) {
                const UInt32 s = UInt32((y % tempRows) * tempCols + x % tempCols);
                const SInt16 cx = SInt16(x % sizeX), cy = SInt16(y % sizeY);
                if (!all && tempSourceX[s] == cx && tempSourceY[s] == cy) continue;
                tempSourceX[s] = cx;
                tempSourceY[s] = cy;
                ComposeSlot(this, SInt32(cy) * sizeX + cx, tempRect[s].left, tempRect[s].top);
            }
    }
    tempX = levelX;
    tempY = levelY;
}

Rect Level::SetTempPiece(SInt16 x, SInt16 y, SInt16 layer, UInt16 number)
{
    *(*this)(x, y, layer) = number;
    Rect slot;
    if (layer <= SInt32(firstLayer) && GetTempRect(x, y, &slot)) {
        ComposeSlot(this, SInt32(sizeX) * y + x, slot.left, slot.top);
        return slot;
    }
    return Rect{0, 0, 0, 0};
}

Rect Level::UpdatePiece(SInt16 x, SInt16 y, UInt8 drawNow)
{
    Rect clip = destRect;
    if (destPmap) {
        const Rect& b = (*destPmap)->bounds;
        mac::OffsetRect(&clip, SInt16(-b.left), SInt16(-b.top));
    }
    const SInt32 w = clip.right - clip.left, ht = clip.bottom - clip.top;
    SInt32 vx = levelX, vy = levelY;
    if (vx < 0) vx = 0;
    if (vy < 0) vy = 0;
    if (vx > SInt32(sizeX) * pieceW - w) vx = SInt32(sizeX) * pieceW - w;
    if (vy > SInt32(sizeY) * pieceH - ht) vy = SInt32(sizeY) * pieceH - ht;
    const SInt32 h = clip.left + x * pieceW - vx;
    const SInt32 v = clip.top + y * pieceH - vy;
    const Rect result = MakeRect(h, v, pieceW, pieceH);
    // A cell outside the grid has nothing to refresh.
    if (x < 0 || y < 0 || x >= sizeX || y >= sizeY || numLayers < 1) return result;

    const SInt32 cell = SInt32(y) * sizeX + x;
    SInt32 top = 0;
    for (SInt32 l = numLayers - 1; l >= 1; --l)
        if (UInt8(propTable[animTable[piece[UInt32(l)][UInt32(cell)]]]) == 1) {
            top = l;
            break;
        }
    LevelDrawLocals d{};
    d.clip = clip;
    d.h = SInt16(h);
    d.v = SInt16(v);
    d.cell = cell;
    const SInt32 tempW = SInt32(tempCols) * pieceW, tempHt = SInt32(tempRows) * pieceH;
    d.cacheH = SInt16(tempW > 0 ? (x * pieceW) % tempW : 0);
    d.cacheV = SInt16(tempHt > 0 ? (y * pieceH) % tempHt : 0);
    for (SInt32 m = top; m < numLayers; ++m) {
        SetTempPiece(x, y, SInt16(m), piece[UInt32(m)][UInt32(cell)]);
        if (!drawNow || !destBase || !tempBase) continue;
        d.layer = SInt16(m);
        if (m == SInt32(firstLayer)) BlitTempRect<0, 1>(this, d);
        else if (m > SInt32(firstLayer)) BlitRect<0, 1>(this, d);
    }
    return result;
}

// ---------------------------------------------------------------------------
// Pixmaps

mac::PixMapHandle Level::NewPixMap(SInt16 w, SInt16 h, UInt8 withAlpha)
{
    mac::PixMapHandle p = nullptr;
    const Rect r = MakeRect(0, 0, w, h);
    const SInt16 depth = SInt16(SInt8(APPL.gameDepth));
    if (withAlpha) CreatePixMap2(depth, &p, &r, 1, 0, 1);
    else CreatePixMap(depth, &p, &r, 1, 0, 1);
    SetClutUpdate(p, 1);
    SetPixMapName(p, "level pixmap"_p);
    if (!pixmapList.AddLastItem(p)) AlertDialog("Failed to list the PixMap:"_p, name, "OK"_p);
    SetPixMapInUse(p, 0);
    return p;
}

void Level::DisposePixMaps()
{
    Str255 text;
    text[0] = 0;
    AddNumToString(pixmapList.Size(), text);
    AlertDialog("count"_p, text, "OK"_p);
    SInt32 n = 0;
    while (mac::PixMapHandle p = pixmapList.FirstItem()) {
        Str255 number, pixName;
        number[0] = 0;
        AddNumToString(n++, number);
        GetPixMapName(p, pixName);
        AlertDialog(number, pixName, "OK"_p);
        if (!pixmapList.RemoveItem(p)) {
            AlertDialog("remove failed!"_p, nullptr, "OK"_p);
            break;
        }
        DestroyPixMap(&p);
        text[0] = 0;
        AddNumToString(pixmapList.Size(), text);
        AlertDialog("remaining"_p, text, "OK"_p);
    }
}

void Level::Realign()
{
    for (SInt32 i = 0; i < numPsets && UInt32(i) < pset.Size(); ++i) {
        PieceSet* set = pset[UInt32(i)];
        if (!set) continue;
        if (set->pixmap) set->baseAddr = mac::GetPixBaseAddr(set->pixmap);
        if (set->alphaPixmap) set->alphaBaseAddr = mac::GetPixBaseAddr(set->alphaPixmap);
    }
    for (UInt32 i = 0; i < infoPmap.Size() && i < infoBase.Size(); ++i)
        if (infoPmap[i]) infoBase[i] = reinterpret_cast<UInt8*>(mac::GetPixBaseAddr(infoPmap[i]));
    backBase = mac::GetPixBaseAddr(backPmap);
    destBase = mac::GetPixBaseAddr(destPmap);
}

// ---------------------------------------------------------------------------
// The current room

Rect UpdatePiece(UInt16 n, UInt8 drawNow)
{
    Level* level = APPL.level;
    if (!level || level->sizeX <= 0) return Rect{0, 0, 0, 0};
    return level->UpdatePiece(SInt16(n % level->sizeX), SInt16(n / level->sizeX), drawNow);
}

Rect SetUpdatePiece(SInt8 layer, SInt32 n, UInt16 number)
{
    Level* level = APPL.level;
    // A cell or layer outside the room is neither stored nor redrawn.
    if (!level || n < 0 || n >= level->numPieces || layer < 0 || layer >= level->numLayers) return Rect{0, 0, 0, 0};
    level->piece[UInt32(layer)][UInt32(n)] = number;
    return UpdatePiece(UInt16(n), 0);
}

Rect SetUpdatePiece(SInt8 layer, SInt32 x, SInt16 y, UInt16 number)
{
    Level* level = APPL.level;
    if (!level) return Rect{0, 0, 0, 0};
    return SetUpdatePiece(layer, SInt32(y) * level->sizeX + x, number);
}

void MapLevelRect(const Level* level, Rect* r)
{
    mac::OffsetRect(r, SInt16(level->destRect.left - level->levelX), SInt16(level->destRect.top - level->levelY));
}

Rect GetLevelRect(const Rect* r)
{
    Rect out = *r;
    MapLevelRect(APPL.level, &out);
    return out;
}

SInt16 GetLevelLocH(SInt16 h) { return SInt16(APPL.level->destRect.left - APPL.level->levelX + h); }

SInt16 GetLevelLocV(SInt16 v) { return SInt16(APPL.level->destRect.top - APPL.level->levelY + v); }

void FrameLevelRect(const Rect* r)
{
    Rect mapped = GetLevelRect(r);
    mac::FrameRect(&mapped);
}

void PlayLevelSound(SndCommand2* sound, MixerChannel* voice, const Rect* r, SInt16 volume, UInt8 note, SInt16 a,
                    SInt16 b)
{
    PlayLevelSound_(APPL.level, sound, voice, r, volume, note, a, b);
}

void PlayLevelSound_(const Level* level, SndCommand2* sound, MixerChannel* voice, const Rect* r, SInt16 volume,
                     UInt8 note, SInt16 a, SInt16 b)
{
    Rect mapped = *r;
    MapLevelRect(level, &mapped);
    PlaySound_Stereo(sound, voice, &mapped, volume, note, a, b);
}

void SetupSkyMap(Level* level, LevelBackProc clipProc, LevelBackProc noClipProc)
{
    SkyMap& sky = level->sky;
    PushPort();
    if (sky.pict[0]) mac::QDGetPictureBounds(sky.pict[0], &sky.skyRect);
    for (int i = 0; i < SkyMap::kPictures; ++i) {
        if (!sky.pict[i] || !sky.skyPmap[i]) continue;
        mac::SetGWorld(GetPixMapGWorld(sky.skyPmap[i]), nullptr);
        mac::DrawPicture(sky.pict[i], &sky.skyRect);
        mac::PixMapHandle alpha = GetPixMapAlpha(sky.skyPmap[i]);
        if (alpha && sky.alphaPict[i]) {
            mac::SetGWorld(GetPixMapGWorld(alpha), nullptr);
            mac::DrawPicture(sky.alphaPict[i], &sky.skyRect);
        }
        const unsigned char empty[1] = {0};
        SetPixMapPictName(sky.skyPmap[i], empty);
    }
    PopPort();
    if (sky.skyRect.right != 0) {
        sky.wrapW = SInt16(sky.skyRect.right - sky.skyRect.left);
        sky.wrapH = SInt16(sky.skyRect.bottom - sky.skyRect.top);
    }
    level->backProcClip = clipProc;
    level->backProcNoClip = noClipProc;
    if (!sky.keepDriftH) sky.driftOffH = 0;
    if (!sky.keepDriftV) sky.driftOffV = 0;
}

void RealignLevels()
{
    for (bool more = levelList.StartLoop(); more; more = levelList.NextLoop()) levelList.CurItem()->Realign();
}
