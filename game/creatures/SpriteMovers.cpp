// The shared movers, the pools' sprite types and the item spawner.
#include "game/creatures/SpriteMovers.h"

#include "engine/gfx/PixMaps.h"
#include "engine/rooms/Levels.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/Creatures.h"
#include "game/hero/HeroControl.h"
#include "game/render/WaterSplash.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"

MoveSpriteParams movePARAMS;

namespace {

// Pixels that stop a sprite moving sideways: wood and solid walls.
bool StopsSideways(SInt16 x, SInt16 y)
{
    const SInt16 c = WallPixel(mainLEVEL, x, y);
    return c == kWoodClass || c >= kSolidClass;
}

// The splash size of a movable sprite type; 0 for any other type.
SInt32 SplashScale(SInt16 type)
{
    switch (type) {
    case kPestType:
    case kItemType:
    case kCrowType: return 21845;
    case kWeaponType:
    case kBucketType: return 32768;
    default: return 0;
    }
}

template <typename T, typename Index>
void SetPoolType(Array<T>& pool, Index& index, SInt16 type)
{
    for (index = Index(SInt32(pool.Size()) - 1); index >= 0; --index) pool[UInt32(index)].SetType(type);
}

}  // namespace

Rect OuterActionRect()
{
    const Rect& a = mainLEVEL.actionRect;
    return Rect{SInt16(a.top - kOuterActionMargin), SInt16(a.left - kOuterActionMargin),
                SInt16(a.bottom + kOuterActionMargin), SInt16(a.right + kOuterActionMargin)};
}

bool InOuterActionRect(const SpriteClass& sprite)
{
    return RectsOverlap(sprite.rect, OuterActionRect());
}

void SwitchOffMoved(SpriteBaseGH* sprite)
{
    EnemyOff(sprite, -1);
}

void LiftOntoFloor(SpriteBaseGH& sprite, UInt8 setLift)
{
    // Mask reads beyond the room repeat its edge: a walk that leaves the
    // room would never end.
    WalkSpriteInRoom(mainLEVEL, sprite, 0, -1, [&] { return CheckFloors(sprite, 0, -1, setLift) != 0; });
}

void AssignSpriteTypes()
{
    SetPoolType(_ITEM, itemNum, kItemType);
    SetPoolType(_WEAP, weapNum, kWeaponType);
    SetPoolType(_PEST, pestNum, kPestType);
    SetPoolType(_CROW, crowNum, kCrowType);
    SetPoolType(_ENEMY, enemyNum, kBucketType);
}

UInt8 MoveSprite_H(SpriteBaseGH* sprite, UInt8 bounds)
{
    if (!sprite) return 0;
    SpriteBaseGH& s = *sprite;
    SInt32 d = SpeedDistance(s.velH);
    // What the sprite already moved this tick toward its goal is stepped
    // again, so that it too meets the walls.
    if (d > 0) {
        const SInt16 k = SInt16(s.rect.right - s.oldRect.right);
        OffsetSprite_GH(s, SInt16(-k), 0);
        d += k;
    }
    if (d < 0) {
        const SInt16 k = SInt16(s.rect.left - s.oldRect.left);
        OffsetSprite_GH(s, SInt16(-k), 0);
        d += k;
    }
    UInt8 pushed = 0;
    while (d != 0) {
        const SInt32 step = MoveStep(d);
        OffsetSprite_GH(s, SInt16(step), 0);
        d -= step;
        if (bounds && !InOuterActionRect(s)) SwitchOffMoved(sprite);

        // The side the sprite faces is probed, from half its width inward
        // in 8-pixel steps; a wall counts only when the mirrored point on
        // the other side is open (a sprite squeezed on both sides stays).
        const SInt16 half = SInt16((s.rect.right - s.rect.left) / 2);
        const SInt16 f = s.facing;
        const auto centreX = [&s] { return SInt16(s.rect.left + (s.rect.right - s.rect.left) / 2); };
        const auto centreY = [&s] { return SInt16(s.rect.top + (s.rect.bottom - s.rect.top) / 2); };
        for (SInt16 dist = half; dist > 0; dist = SInt16(dist - kMaxMoveStep)) {
            const SInt16 cx = centreX(), cy = centreY();
            if (!StopsSideways(SInt16(cx + f * dist), cy) || StopsSideways(SInt16(cx - f * dist), cy)) continue;
            WalkInRoom(mainLEVEL, [&] {
                if (!StopsSideways(SInt16(centreX() + f * dist), centreY())) return false;
                OffsetSprite_GH(s, SInt16(-f), 0);
                return true;
            });
            pushed = 1;
            d = 0;
            break;
        }
    }
    return pushed;
}

UInt8 MoveSprite_V(SpriteBaseGH* sprite, UInt8 bounds)
{
    const bool skipFloorRising = movePARAMS.skipFloorRising != 0;
    movePARAMS.Reset();
    if (!sprite) return 0;
    SpriteBaseGH& s = *sprite;
    const SInt32 scale = SplashScale(s.type);
    if (scale == 0) return 0;

    SInt32 d = SpeedDistance(s.velV);
    if (d > 0) {
        const SInt16 k = SInt16(s.rect.bottom - s.oldRect.bottom);
        OffsetSprite_GH(s, 0, SInt16(-k));
        d += k;
    }
    while (d != 0) {
        const SInt32 step = MoveStep(d);
        OffsetSprite_GH(s, 0, SInt16(step));
        d -= step;
        if ((s.velV > 0 || !skipFloorRising) && CheckFloors(s, 0, 0, 1)) {
            LiftOntoFloor(s, 0);
            return 1;
        }
        if (bounds && !InOuterActionRect(s)) SwitchOffMoved(sprite);
        if (CheckWaterSplash_Self(s, 0, scale, nullptr, 1)) return 0;
        if (CheckGraveDirt_Self(sprite, 0, scale)) return 0;
    }
    return 0;
}

UInt8 CheckGraveDirt_Self(SpriteBaseGH* sprite, SInt16, SInt32 scale)
{
    if (!sprite) return 0;
    SpriteBaseGH& s = *sprite;
    const SInt16 x = SInt16(s.rect.left + (s.rect.right - s.rect.left) / 2);
    const SInt32 cell = mainLEVEL.GetPieceNumber(x, s.rect.bottom);
    const UInt16 piece = cell < mainLEVEL.NumPieces() ? mainLEVEL.GetPiece(3, cell) : UInt16(65535);
    if (s.rect.bottom < mainLEVEL.GetPieceRect(cell).bottom - 8) return 0;
    switch (piece) {
    case 5087:  // grave dirt
    case 5088:  // a grave under a tombstone, whole and broken
    case 5344:
    case 5089:  // a grave under a cross, whole and broken
    case 5345: break;
    default: return 0;
    }
    PlaySound_GH3(&mudSND, NextChan(), &s.drawRect, SInt16(scale * 256 / 65535), 60, 0, 0);
    DoSplash_Self(s, 0, scale);
    s.lookup = dirtTABLE;
    return 1;
}

UInt8 NewItem(SInt16 kind, SInt16 h, SInt16 v, UInt8 fit)
{
    const bool made = FindFreeSlot(_ITEM, itemNum);
    if (!made) return 0;
    ItemGH& item = _ITEM[UInt32(itemNum)];
    item.Reset();
    rectW = rectH = 16;
    item.rect = Rect{SInt16(v - 8), SInt16(h - 8), SInt16(v + 8), SInt16(h + 8)};
    item.kind = UInt8(kind);
    if (fit) AdjustSpriteToFloor(item, 0, kFloorClass, 0);
    item.Activate();
    return 1;
}
