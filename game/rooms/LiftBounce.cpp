// Lift turning: walls, the room's edges, other lifts and the stoppers.
#include "game/rooms/LiftBounce.h"

#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "engine/rooms/Levels.h"
#include "game/hero/HeroShared.h"
#include "game/rooms/Lifts.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"
#include "platform/QuickDraw.h"

namespace {

// Set by any lift turned off another in the current BounceLifts.
bool liftBOUNCED = false;

// The reference width of a lift: the large platform's frame.
SInt16 ReferenceWidth()
{
    const Frame* f = GetArrayFrame(platformFRAME_ID, 1, 0, 0);
    return f ? SInt16(f->frameRect.right - f->frameRect.left) : 0;
}

bool InRect(SInt16 h, SInt16 v, const Rect& r)
{
    return h >= r.left && h < r.right && v >= r.top && v < r.bottom;
}

bool IsFloor(SInt16 h, SInt16 v)
{
    return WallPixel(mainLEVEL, h, v) >= kFloorClass;
}

bool OutsideRoom(Point p)
{
    return !InRect(p.h, p.v, RoomBounds(mainLEVEL));
}

bool InRoom(const SpriteGH& lift)
{
    return RectsOverlap(lift.rect, RoomBounds(mainLEVEL));
}

// Moving up or down into a floor, or out of the room: pulled back until the
// probe row is clear, then turned.
void BounceVertically(SpriteGH& lift, Point& p)
{
    auto blocked = [&] {
        const Rect& real = lift.realRect;
        return IsFloor(real.left, p.v) || IsFloor(CentreX(real), p.v) || IsFloor(SInt16(real.right - 1), p.v) ||
               OutsideRoom(p);
    };
    if (!blocked()) return;
    SInt16 total = 0;
    WalkInRoom(mainLEVEL, [&] {
        if (!blocked()) return false;
        AdjustLiftV(&lift, SInt8(-lift.vDirection), &p.v, &total);
        return InRoom(lift);
    });
    AdjustLiftSprites(&lift, 0, total);
    lift.velV = -lift.velV;
    lift.vDirection = SInt8(-lift.vDirection);
}

// Moving sideways into a wall, or out of the room: its leading edge pulled
// back out of the wall, then turned.
void BounceHorizontally(SpriteGH& lift, Point& p)
{
    if (!IsFloor(p.h, p.v) && !OutsideRoom(p)) return;
    SInt16 total = 0;
    WalkInRoom(mainLEVEL, [&] {
        if (WallPixel(mainLEVEL, SInt16(p.h - lift.facing), p.v) <= kRopeStopperClass) return false;
        AdjustLiftH(&lift, SInt8(-lift.facing), &p.h, &total);
        return InRoom(lift);
    });
    AdjustLiftSprites(&lift, total, 0);
    lift.velH = -lift.velH;
    lift.facing = SInt8(-lift.facing);
}

// Whether the lift's real rect lies in the zone (widened by 8 pixels each
// side) of a stopper for its direction.
bool InStopperZone(const SpriteGH& lift)
{
    for (bool more = stopLIST.StartLoop(); more; more = stopLIST.NextLoop()) {
        const Stopper* s = stopLIST.CurItem();
        Rect zone = lift.facing == -1 ? s->leftStop : s->rightStop;
        zone.left = SInt16(zone.left - 8);
        zone.right = SInt16(zone.right + 8);
        if (RectsOverlap(lift.realRect, zone)) {
            stopLIST.EndLoop();
            return true;
        }
    }
    return false;
}

// Meeting another lift side on: the lift turns, and so does the other when
// it now heads the same way.
void BounceOffLifts(SpriteGH& lift, Point& p)
{
    for (UInt32 j = 0; j < _LIFT.Size(); ++j) {
        SpriteGH& other = _LIFT[j];
        if (&other == &lift || !other.on || !other.solid) continue;
        if (InStopperZone(lift)) continue;
        for (SInt16 dv : {0, 4}) {
            if (!InRect(p.h, SInt16(p.v + dv), other.rect)) continue;
            lift.velH = -lift.velH;
            lift.facing = SInt8(-lift.facing);
            if (other.facing == lift.facing) {
                other.velH = -other.velH;
                other.facing = SInt8(-other.facing);
            }
            liftBOUNCED = true;
            p = CalcLiftCheck(&lift);
        }
    }
}

// At a stopper: turned and put beside it.
void BounceAtStoppers(SpriteGH& lift, Point p)
{
    const SInt16 width = ReferenceWidth();
    const SInt16 left = SInt16(CentreX(lift.realRect) - width / 2);
    SInt16 x = lift.facing == -1 ? SInt16(left - 1) : lift.facing == 1 ? SInt16(left + width) : CentreX(lift.realRect);
    if (lift.velH == 4 || lift.velH == -4) x = SInt16(x + 2 * lift.facing);
    for (bool more = stopLIST.StartLoop(); more; more = stopLIST.NextLoop()) {
        const Stopper* s = stopLIST.CurItem();
        Rect zone = lift.facing == -1 ? s->leftStop : s->rightStop;
        if (lift.facing == 0) zone.right = s->leftStop.right;
        if (lift.vDirection == 0) {
            zone.left = SInt16(zone.left + 3);
            zone.right = SInt16(zone.right - 3);
        }
        if (InRect(x, p.v, zone)) {
            stopLIST.EndLoop();
            BounceLift(&zone);
            return;
        }
    }
}

}  // namespace

Point CalcLiftCheck(const SpriteGH* lift)
{
    const Rect& r = lift->realRect;
    Point p;
    p.h = lift->facing == -1 ? SInt16(r.left - 1) : lift->facing == 1 ? r.right : CentreX(r);
    p.v = lift->vDirection == -1 ? SInt16(r.top - 1) : lift->vDirection == 1 ? SInt16(r.bottom + 24) : CentreY(r);
    return p;
}

void AdjustLiftH(SpriteGH* lift, SInt8 d, SInt16* probeH, SInt16* total)
{
    OffsetSprite_GH(*lift, d, 0);
    lift->realRect.left = SInt16(lift->realRect.left + d);
    lift->realRect.right = SInt16(lift->realRect.right + d);
    *total = SInt16(*total + d);
    *probeH = SInt16(*probeH - lift->facing);
}

void AdjustLiftV(SpriteGH* lift, SInt8 d, SInt16* probeV, SInt16* total)
{
    OffsetSprite_GH(*lift, 0, d);
    lift->realRect.top = SInt16(lift->realRect.top + d);
    lift->realRect.bottom = SInt16(lift->realRect.bottom + d);
    *total = SInt16(*total + d);
    *probeV = SInt16(*probeV - lift->vDirection);
}

void BounceLift(const Rect* stopRect)
{
    SpriteGH& lift = _LIFT[UInt32(liftNum)];
    const Rect before = lift.rect;
    lift.velH = -lift.velH;
    lift.velV = -lift.velV;
    lift.facing = SInt8(-lift.facing);
    lift.vDirection = SInt8(-lift.vDirection);
    if (!stopRect || lift.facing == 0) return;
    const SInt16 width = ReferenceWidth();
    if (lift.facing == -1) {
        lift.rect.right = stopRect->left;
        lift.rect.left = SInt16(stopRect->left - width);
    } else {
        lift.rect.left = stopRect->right;
        lift.rect.right = SInt16(stopRect->right + width);
    }
    FitRectToFrame(&lift.rect, lift.CurrentFrame(), 0, 0);
    AdjustLiftSprites(&lift, SInt16(CentreX(lift.rect) - CentreX(before)), 0);
}

void BounceLifts()
{
    liftBOUNCED = false;
    for (liftNum = SInt8(_LIFT.Size() - 1); liftNum >= 0; --liftNum) {
        SpriteGH& lift = _LIFT[UInt32(liftNum)];
        if (!lift.on || !lift.solid ||
            IsAction(lift.action, {logfloatFRAME_ID, chainliftFRAME_ID, boatFRAME_ID, tombstoneFRAME_ID}))
            continue;
        SetSpriteReal(&lift, 1);
        Point p = CalcLiftCheck(&lift);
        if (lift.velV != 0) BounceVertically(lift, p);
        if (lift.velH != 0) BounceHorizontally(lift, p);
        BounceOffLifts(lift, p);
        if (!liftBOUNCED) BounceAtStoppers(lift, p);
    }
}
