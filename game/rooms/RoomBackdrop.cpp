// Room backdrop: the default sky and the background procedures.
#include "game/rooms/RoomBackdrop.h"

#include <cmath>

#include "engine/blit/TileBlit.h"
#include "engine/core/Appl.h"
#include "engine/core/Files.h"
#include "engine/gfx/GraphicUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/gfx/Sprites.h"
#include "engine/rooms/Levels.h"
#include "game/render/GameView.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomMechanics.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"

UInt8 horzScrollON = 1, vertScrollON = 1;

namespace {

constexpr OSType kPictType = mac::FourCC("PICT");

// The remainder of a by b (b > 0) in 0 .. b - 1, whatever a's sign.
SInt32 FloorMod(SInt64 a, SInt32 b)
{
    const SInt64 r = a % b;
    return SInt32(r < 0 ? r + b : r);
}

// Where the room's sky shows at a cell, and how big the sky's tile is.
struct SkyPlace {
    SInt32 w, h;    // the wrap size, held to the back pixmap
    SInt32 bx, by;  // the sky pixel at the cell's top-left
};

// False when the room has no usable back pixmap (or a wrap size smaller
// than a piece): the cell then gets no backdrop.
bool PlaceSky(Level* level, const Rect* dest, SkyPlace& p)
{
    if (!level->backPmap || !level->backBase || !*level->backPmap) return false;
    const Rect& bounds = (*level->backPmap)->bounds;
    SkyMap& sky = level->sky;
    p.w = std::min<SInt32>(sky.wrapW, SInt32(bounds.right) - bounds.left);
    p.h = std::min<SInt32>(sky.wrapH, SInt32(bounds.bottom) - bounds.top);
    if (p.w < level->pieceW || p.h < level->pieceH || p.w <= 0 || p.h <= 0) return false;

    sky.driftOffH = FloorMod(sky.driftOffH, p.w * 256);
    sky.driftOffV = FloorMod(sky.driftOffV, p.h * 256);
    SInt32 sx = sky.driftOffH >> 8, sy = sky.driftOffV >> 8;
    if (horzScrollON) sx = SInt32(std::trunc(SkyParallax(sky.scrollH) * level->levelX + sx));
    if (vertScrollON) sy = SInt32(std::trunc(SkyParallax(sky.scrollV) * level->levelY + sy));
    const SInt32 x = SInt32(dest->left) - level->destRect.left;
    const SInt32 y = SInt32(dest->top) - level->destRect.top;
    p.bx = FloorMod(SInt64(x) + sx, p.w);
    p.by = FloorMod(SInt64(y) + sy, p.h);
    return true;
}

Rect Sect(const Rect& a, const Rect& b)
{
    return Rect{std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
                std::min(a.right, b.right)};
}

bool ShowsCellPicture(SInt16 kind)
{
    return kind >= 0 && kind <= 9 && ((0x39C >> kind) & 1) != 0;
}

void BackProc(Level* level, const Rect* cell, const Rect* dest, SInt16 kind, bool clipped)
{
    if (!level || !cell || !dest || !level->destBase) return;
    auto* destBase = reinterpret_cast<UInt8*>(level->destBase);
    const auto* tempBase = reinterpret_cast<const UInt8*>(level->tempBase);
    const auto* backBase = reinterpret_cast<const UInt8*>(level->backBase);
    const SInt16 destRow = SInt16(level->destRow), tempRow = SInt16(level->tempRow), backRow = SInt16(level->backRow);
    const SInt16 pw = level->pieceW, ph = level->pieceH;
    const Rect clip = level->destRect;

    auto cellPictureOver = [&] {
        if (!tempBase) return;
        if (clipped)
            BlitTilePartial_16_Chars_Clip(cell, dest, tempBase, destBase, tempRow, destRow, clip);
        else
            BlitTilePartial_16_Chars_NoClip2(cell, dest, tempBase, destBase, tempRow, destRow);
    };

    SkyPlace p;
    if (!PlaceSky(level, dest, p)) {
        if (ShowsCellPicture(kind)) cellPictureOver();
        return;
    }
    const SInt16 bx = SInt16(p.bx), by = SInt16(p.by);
    const Rect sky = {by, bx, SInt16(by + ph), SInt16(bx + pw)};
    const bool wraps = (p.w - pw <= p.bx && p.bx < p.w) || (p.h - ph <= p.by && p.by < p.h);
    if (!wraps) {
        if (ShowsCellPicture(kind)) {
            if (!tempBase) return;
            if (clipped)
                BlitTileMask_16_Chars_Clip(cell, dest, &sky, tempBase, destBase, backBase, tempRow, destRow, backRow,
                                           clip);
            else
                BlitTileMask_16_Chars_NoClip2(cell, dest, &sky, tempBase, destBase, backBase, tempRow, destRow,
                                              backRow);
        } else if (kind == 0) {
            if (clipped)
                BlitTile_16_Chars_Clip(&sky, dest, backBase, destBase, backRow, destRow, clip);
            else
                BlitTile_16_Chars_NoClip2(&sky, dest, backBase, destBase, backRow, destRow);
        }
        return;
    }

    // The cell reaches the sky's right or bottom edge: up to four opaque
    // pieces, the later ones from the sky's first columns and rows.
    const Rect r = clipped ? Sect(*dest, clip) : *dest;
    const SInt16 dx = SInt16(p.w - p.bx), dy = SInt16(p.h - p.by);
    const SInt16 w = SInt16(p.w), h = SInt16(p.h);
    const struct {
        Rect quarter;
        SInt16 left, top;
    } pieces[4] = {
        {{dest->top, dest->left, SInt16(dest->top + dy), SInt16(dest->left + dx)}, bx, by},
        {{dest->top, SInt16(dest->left + dx), SInt16(dest->top + dy), SInt16(dest->left + pw)}, SInt16(bx - w), by},
        {{SInt16(dest->top + dy), dest->left, SInt16(dest->top + ph), SInt16(dest->left + dx)}, bx, SInt16(by - h)},
        {{SInt16(dest->top + dy), SInt16(dest->left + dx), SInt16(dest->top + ph), SInt16(dest->left + pw)},
         SInt16(bx - w),
         SInt16(by - h)},
    };
    for (const auto& piece : pieces) {
        const Rect src = {piece.top, piece.left, SInt16(piece.top + ph), SInt16(piece.left + pw)};
        BlitTile_16_Chars_Clip(&src, dest, backBase, destBase, backRow, destRow, Sect(piece.quarter, r));
    }
    if (ShowsCellPicture(kind)) cellPictureOver();
}

}  // namespace

double SkyParallax(double factor)
{
    return std::isfinite(factor) && factor >= 0.0 && factor <= kMaxSkyParallax ? factor : 0.0;
}

void BackProc_Clip(Level* level, const Rect* tempRect, const Rect* destRect, SInt16 kind)
{
    BackProc(level, tempRect, destRect, kind, true);
}

void BackProc_NoClip(Level* level, const Rect* tempRect, const Rect* destRect, SInt16 kind)
{
    BackProc(level, tempRect, destRect, kind, false);
}

void SetupDefaultSkyMap(UInt8 tall)
{
    Level& room = mainLEVEL;
    SkyMap& sky = room.sky;
    for (SInt32 cell = room.NumPieces() - 1; cell >= 0; --cell)
        if (room.GetPiece(8, cell) == kTallSkyPiece) tall = 1;
    const bool maze = IsLevel("Hedge Maze"_p);
    SInt16 lift = tall && !maze ? 10 : 0;

    static const unsigned char* const kSkies[SkyMap::kPictures] = {"Day Sky"_p, "Sunset Sky"_p, "Night Sky"_p,
                                                                   "Sunrise Sky"_p};
    PushFile();
    SwitchFile(&grafxFILE);
    for (UInt8& a : sky.hasAlpha) a = 0;
    UInt8 ready = 0;
    if (tall) {
        for (int i = 0; i < SkyMap::kPictures; ++i)
            if (sky.skyPmap[i]) PlacePicture_Point(kPictType, kSkies[i], sky.skyPmap[i], 0, -64, nullptr, nullptr);
        ready = 1;
        sky.horizon = SInt16(416 + lift);
    } else {
        for (int i = 0; i < SkyMap::kPictures; ++i) {
            if (!sky.skyPmap[i]) continue;
            Rect bounds;
            const UInt8 placed = PlacePicture_Smart(kPictType, kSkies[i], sky.skyPmap[i], nullptr, &bounds);
            if (i == 0) ready = placed;
        }
        sky.horizon = 440;
    }
    if (ready) {
        static constexpr mac::RGBColor kBlack{0, 0, 0};
        static const unsigned char kNoName[1] = {0};
        for (mac::PixMapHandle p : sky.skyPmap) {
            if (!p) continue;
            if (mac::PixMapHandle alpha = GetPixMapAlpha(p)) {
                PushPort();
                SetPort_PixMap(alpha, nullptr);
                mac::RGBForeColor(&kBlack);
                mac::PaintRect(&mainRECT);
                PopPort();
            }
            SetPixMapPictName(p, kNoName);
            if (tall) {
                // The bottom 64 rows repeat the 64 rows above them.
                const Rect from = {352, 0, 416, 640}, to = {416, 0, 480, 640};
                mac::CopyBits(*p, *p, &from, &to, mac::srcCopy, nullptr);
            }
        }
    }
    if (!tall) lift = 96;
    if (sky.skyPmap[0])
        if (mac::PixMapHandle alpha = GetPixMapAlpha(sky.skyPmap[0]))
            PlacePicture_Point(kPictType, "Horizon (alpha)"_p, alpha, 0, lift, nullptr, nullptr);
    sky.hasAlpha[0] = 1;
    sky.skyRect = Rect{0, 0, SInt16(mainRECT.bottom - mainRECT.top), SInt16(mainRECT.right - mainRECT.left)};
    sky.multi = 1;
    sky.scrollH = sky.scrollV = 0.0;
    sky.driftH = -0.5;
    sky.driftV = 0.0;
    sky.driftPosV = 0;
    sky.driftOffV = 0;
    PopFile();

    static const unsigned char kNoName[1] = {0};
    if (scenePMAP) SetPixMapPictName(scenePMAP, kNoName);
    sky.wrapW = SInt16(mainRECT.right - mainRECT.left);
    sky.wrapH = SInt16(mainRECT.bottom - mainRECT.top);
    room.SetBackProc_Clip(BackProc_Clip);
    room.SetBackProc_NoClip(BackProc_NoClip);
    sky.dayCycle = 1;
    inLABY = 0;
    CalcSkyColors();
    UpdateSkyColors(1);
}
