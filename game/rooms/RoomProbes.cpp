// Room mask probes.
#include "game/rooms/RoomProbes.h"

#include <algorithm>

#include "engine/gfx/Sprites.h"
#include "engine/rooms/Levels.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroShared.h"
#include "game/rooms/RoomMechanics.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"
#include "platform/QuickDraw.h"

Rect warpRectLEFT = {0, 0, 0, 0};
Rect warpRectRIGHT = {0, 0, 0, 0};

namespace {

// The class of one layer at (x, y): the mask reads the nearest edge pixel of
// the room for a point outside it; a layer the room does not have holds
// nothing.
SInt16 Mask(Level& level, SInt16 x, SInt16 y, SInt16 layer)
{
    if (layer < 0 || UInt32(layer) >= level.piece.Size()) return 0;
    return SInt16(level.GetMaskPixel8(x, y, layer, 0));
}

SInt16 ExitClass(Level& level, SInt16 x, SInt16 y, SInt16 layer)
{
    const SInt16 c = Mask(level, x, y, layer);
    return c >= 7 && c <= 9 ? c : 0;
}

}  // namespace

UInt32 wallPixelCALLS = 0;

SInt16 WallPixel(Level& level, SInt16 x, SInt16 y)
{
    ++wallPixelCALLS;
    SInt16 best = 0;
    for (SInt16 layer : {2, 3, 4, 6, 7}) best = std::max(best, Mask(level, x, y, layer));
    return best;
}

SInt16 ExitPixel_(Level& level, SInt16 x, SInt16 y)
{
    return std::max({ExitClass(level, x, y, 1), ExitClass(level, x, y, 2), ExitClass(level, x, y, 3)});
}

SInt16 ExitPixel(SInt16 x, SInt16 y)
{
    return ExitPixel_(mainLEVEL, x, y);
}

SInt16 DoorPixel(SInt16 x, SInt16 y)
{
    return Mask(mainLEVEL, x, y, 3) == kDoorClass ? 1 : 0;
}

SInt16 DoorPixel_(Level& level, SInt16 x, SInt16 y)
{
    return Mask(level, x, y, 3) == kDoorClass || Mask(level, x, y, 2) == kDoorClass ? kDoorClass : 0;
}

SInt16 RopePixel(SInt16 x, SInt16 y)
{
    return Mask(mainLEVEL, x, y, 4);
}

SInt16 StairPixel(SInt16 x, SInt16 y)
{
    SInt16 found = 0;
    for (SInt16 layer : {3, 4, 6, 7}) {
        const SInt16 c = Mask(mainLEVEL, x, y, layer);
        if (c == kStairTopClass) return kStairTopClass;
        if (c == kStairClass) found = kStairClass;
    }
    return found;
}

SInt16 TreesPixel(SInt16 x, SInt16 y)
{
    return WallPixel(mainLEVEL, x, y) == kTreeClass || Mask(mainLEVEL, x, y, 0) == kTreeClass ? 1 : 0;
}

SInt16 BoundsPixel(SInt16 x, SInt16 y)
{
    const Point p{y, x};
    return mac::PtInRect(p, &mainLEVEL.bounds) || mac::PtInRect(p, &warpRectLEFT) || mac::PtInRect(p, &warpRectRIGHT)
               ? 0
               : 1;
}

bool RectsOverlap(const Rect& a, const Rect& b)
{
    const bool across = (a.left >= b.left && a.left < b.right) || (b.left >= a.left && b.left < a.right);
    const bool down = (a.top >= b.top && a.top < b.bottom) || (b.top >= a.top && b.top < a.bottom);
    return across && down;
}

UInt8 InLevelBounds(const SpriteClass& sprite)
{
    for (const Rect* r : {&mainLEVEL.bounds, &warpRectLEFT, &warpRectRIGHT})
        if (RectsOverlap(sprite.rect, *r)) return 1;
    return 0;
}

const Rect& RoomBounds(const Level& level)
{
    return level.bounds;
}

SInt32 RoomWalkBudget(const Level& level)
{
    // A straight walk of a thing as large as the room from beyond one edge
    // to beyond the other.
    const SInt32 w = SInt32(level.bounds.right) - level.bounds.left;
    const SInt32 h = SInt32(level.bounds.bottom) - level.bounds.top;
    return 2 * std::max<SInt32>({w, h, 0}) + 2;
}

namespace {

using OpeningPixel = SInt16 (*)(Level&, SInt16, SInt16);

UInt8 FindOpening(Level& level, OpeningPixel pixel, SInt16& x, SInt16& y, const Rect& limit, Rect* out)
{
    const Rect& room = level.bounds;
    // A column of the opening, at most 8 pixels left of the limit.
    bool found = true;
    const bool ended = WalkInRoom(level, [&] {
        if (pixel(level, x, y)) return false;
        --x;
        found = x >= limit.left - 8 && x >= room.left;
        return found;
    });
    if (!ended || !found) return 0;
    // Its left edge: the walk stops at the room's left bound and then steps
    // back right.
    if (!WalkInRoom(level, [&] {
            if (!pixel(level, x, y) || x <= room.left) return false;
            --x;
            return true;
        }))
        return 0;
    ++x;
    // Its top, never above the room's (the mask repeats its edge row
    // beyond it).
    if (!WalkInRoom(level, [&] {
            if (y <= room.top || !pixel(level, x, SInt16(y - 1))) return false;
            --y;
            return true;
        }))
        return 0;
    SInt16 right = x, bottom = y;
    if (!WalkInRoom(level, [&] {
            if (right >= room.right || !pixel(level, right, y)) return false;
            ++right;
            return true;
        }))
        return 0;
    if (!WalkInRoom(level, [&] {
            if (bottom >= room.bottom || !pixel(level, x, bottom)) return false;
            ++bottom;
            return true;
        }))
        return 0;
    if (out) *out = Rect{y, x, bottom, right};
    return 1;
}

// The first of the nine cells beside the opening whose layer-8 stamp
// `accept` takes; 0 when none does.
template <typename Accept>
UInt16 StampBeside(Level& level, SInt16 x, SInt16 y, Accept accept)
{
    if (level.piece.Size() <= 8) return 0;
    for (SInt16 dy : {0, 32, 64})
        for (SInt16 dx : {-24, 0, 24}) {
            const SInt32 cell = level.GetPieceNumber(SInt16(x + 16 + dx), SInt16(y + 16 + dy));
            const UInt16 stamp = level.GetPiece(8, cell);
            if (stamp != 65535 && accept(stamp)) return stamp;
        }
    return 0;
}

UInt16 DoorStampBeside(SInt16 x, SInt16 y)
{
    return StampBeside(mainLEVEL, x, y, [](UInt16 stamp) {
        if (stamp < kFirstDoorStamp || stamp > kLastDoorStamp) return false;
        const UInt32 n = stamp - kFirstDoorStamp;
        return n < levelEXTRA.doorExit.Size() && levelEXTRA.doorExit[n] != 0;
    });
}

}  // namespace

UInt8 FindExitPixels_(Level& level, SInt16& x, SInt16& y, const Rect& limit, Rect* out)
{
    return FindOpening(level, ExitPixel_, x, y, limit, out);
}

UInt8 FindDoorPixels_(Level& level, SInt16& x, SInt16& y, const Rect& limit, Rect* out)
{
    return FindOpening(level, DoorPixel_, x, y, limit, out);
}

UInt8 FindExitPixels(SInt16& x, SInt16& y, const Rect& limit, Rect* out)
{
    return FindExitPixels_(mainLEVEL, x, y, limit, out);
}

UInt8 FindDoorPixels(SInt16& x, SInt16& y, const Rect& limit, Rect* out)
{
    return FindDoorPixels_(mainLEVEL, x, y, limit, out);
}

SInt32 GetDoorStartPiece(SInt16& x, SInt16& y, const Rect& limit)
{
    if (!FindExitPixels(x, y, limit, nullptr)) return -1;
    return SInt16(mainLEVEL.GetPieceNumber(x, y));
}

UInt16 GetDoorExitPiece(SInt16& x, SInt16& y, const Rect& limit, Rect* out)
{
    const SInt16 x0 = x, y0 = y;
    if (FindExitPixels(x, y, limit, out))
        if (const UInt16 door = DoorStampBeside(x, y)) return door;
    x = x0;
    y = y0;
    if (FindDoorPixels(x, y, limit, out)) return DoorStampBeside(x, y);
    return 0;
}

UInt16 GetDoorLockPiece(SInt16& x, SInt16& y, const Rect& limit)
{
    if (!FindExitPixels(x, y, limit, nullptr)) return 0;
    return StampBeside(mainLEVEL, x, y, [](UInt16 stamp) { return stamp == kLockStamp; });
}

Point GetSpriteFloorPoint(const SpriteClass& sprite, SInt8 n)
{
    Point p{0, 0};
    if (sprite.action != 0 && n >= 0) p = GetAlignPoint(&sprite, n);
    if (p.h == 0 && p.v == 0) {
        const Rect& r = sprite.rect;
        return Point{r.bottom, SInt16(r.left + (r.right - r.left) / 2)};
    }
    p.v = SInt16(p.v + 1);
    return p;
}

UInt8 AdjustSpriteToFloor(SpriteBaseGH& sprite, SInt16 dy, SInt16, UInt8 keepLift)
{
    const Rect saved = sprite.rect;
    const SInt8 probe = SInt8(dy);
    bool settled = WalkSpriteInRoom(mainLEVEL, sprite, 0, 1, [&] { return !CheckFloors(sprite, 0, probe, keepLift); });
    if (settled) {
        // The lift found stays recorded: the rise must not clear it.
        if (keepLift && sprite.platform) keepLift = 0;
        settled = WalkSpriteInRoom(mainLEVEL, sprite, 0, -1,
                                   [&] { return CheckFloors(sprite, 0, SInt8(probe - 1), keepLift) != 0; });
    }
    if (!settled) {
        sprite.rect = saved;
        return 0;
    }
    return 1;
}

namespace {

}  // namespace

void AdjustSpriteToCeiling(SpriteBaseGH& sprite, SInt16 dy, SInt16 solidClass)
{
    const Rect& room = RoomBounds(mainLEVEL);
    const SInt16 startTop = sprite.rect.top, startLeft = sprite.rect.left;
    auto w = [&](SInt32 below) {
        return WallPixel(mainLEVEL, CentreX(sprite.rect), SInt16(sprite.rect.top + dy + below));
    };
    // Up through empty mask: the rise ends at the latest one pixel above the
    // room's top.
    bool ended = WalkInRoom(mainLEVEL, [&] {
        const SInt16 c = w(0);
        if (c >= solidClass || c != 0 || sprite.rect.top < room.top) return false;
        OffsetSprite(sprite, 0, -1);
        return true;
    });
    // Down past the ceiling's solid rows and stairs and back into the room.
    // Under a column that stays solid down to the room's bottom the mask
    // repeats its last row for ever: the walk's budget ends that.
    if (ended)
        ended = WalkInRoom(mainLEVEL, [&] {
            const SInt16 c = w(1);
            if (c < solidClass && c != kStairTopClass && c != kStairClass && sprite.rect.top >= room.top) return false;
            OffsetSprite(sprite, 0, 1);
            return true;
        });
    if (!ended) OffsetSprite(sprite, SInt16(startLeft - sprite.rect.left), SInt16(startTop - sprite.rect.top));
}

UInt8 AdjustRectToFloor(Rect* rect, SInt16 dy, SInt16 floorClass)
{
    if (!rect) return 0;
    const Rect saved = *rect;
    const Rect& room = RoomBounds(mainLEVEL);
    const SInt16 x = CentreX(*rect);
    bool inside = true;
    // One pixel down or up; false once the rect no longer meets the room.
    auto move = [&](SInt16 d) {
        rect->top = SInt16(rect->top + d);
        rect->bottom = SInt16(rect->bottom + d);
        inside = RectsOverlap(*rect, room);
        return inside;
    };
    bool ended = WalkInRoom(mainLEVEL, [&] {
        const SInt16 y = SInt16(rect->bottom + dy);
        if (WallPixel(mainLEVEL, x, y) >= floorClass || CheckLifts(x, y)) return false;
        return move(1);
    });
    if (ended && inside)
        ended = WalkInRoom(mainLEVEL, [&] {
            if (WallPixel(mainLEVEL, x, SInt16(rect->bottom + dy - 1)) < floorClass) return false;
            return move(-1);
        });
    if (!ended || !inside) {
        *rect = saved;
        return 0;
    }
    return 1;
}

void AdjustRectToFloor_Water(Rect* rect, SInt16 dy, SInt16 floorClass)
{
    if (!rect) return;
    const Rect& room = RoomBounds(mainLEVEL);
    const SInt16 x = CentreX(*rect);
    auto move = [&](SInt16 d) {
        rect->top = SInt16(rect->top + d);
        rect->bottom = SInt16(rect->bottom + d);
        return true;
    };
    // Both walks end at the room's edges; the budget only matters for a rect
    // that starts far outside the room, which then stops where it got to.
    WalkInRoom(mainLEVEL, [&] {
        const SInt16 y = SInt16(rect->bottom + dy);
        const SInt16 c = WallPixel(mainLEVEL, x, y);
        if (c >= floorClass || c == kWaterClass || c == kSwampWaterClass || CheckLifts(x, y) ||
            rect->bottom >= room.bottom)
            return false;
        return move(1);
    });
    WalkInRoom(mainLEVEL, [&] {
        const SInt16 c = WallPixel(mainLEVEL, x, SInt16(rect->bottom + dy - 1));
        if (rect->top <= room.top || (c < floorClass && c != kWaterClass && c < kSwampWaterClass)) return false;
        return move(-1);
    });
}
