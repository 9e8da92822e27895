// The enchanted brooms: the spawner, the logic tick (with the motion of the
// extras pool after it), the divide effect's start and the sweep.
#include "game/creatures/Brooms.h"

#include "engine/core/ProgramUtils.h"
#include "game/creatures/Creatures.h"
#include "game/creatures/Stone.h"
#include "game/creatures/Traps.h"
#include "game/hero/HeroShared.h"
#include "game/render/WaterSplash.h"
#include "game/rooms/Activators.h"
#include "game/rooms/RoomProbes.h"
#include "game/rooms/ViewActivation.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"

namespace {

constexpr SInt8 kLarge = 0, kSmall = 2;
// From a broom's vertical centre to its feet, by size.
constexpr SInt16 kFootOffset[] = {24, 18, 14};
constexpr UInt16 kTurnStamp = 2311, kNoTurnStamp = 3598;
constexpr SInt16 kMaxStep = 8;
// The splash of a stone broom, and of one falling into water (16.16).
constexpr SInt32 kHalfSize = 0x8000;
// A middle or small broom's divide effect is drawn at 0.75.
constexpr SInt32 kSmallDivide = 0xC000;

// The broom's size, 0..2 (a damaged value counts as large).
SInt8 Size(const SpriteGH& broom)
{
    const SInt8 size = SInt8(broom.frameRow);
    return size >= kLarge && size <= kSmall ? size : kLarge;
}
SInt16 Foot(const SpriteGH& broom)
{
    return kFootOffset[Size(broom)];
}
// The rect takes the size of the broom's element (4 x size + frame) about
// its centre.
void Refit(SpriteGH& broom)
{
    SetRectToFrame2(&broom, broom.GetFrame(4 * Size(broom) + broom.frameIndex), 0, 0);
}

SInt16 Mask(SInt32 x, SInt32 y)
{
    return WallPixel(mainLEVEL, SInt16(x), SInt16(y));
}
UInt16 StampAt(SInt32 x, SInt32 y)
{
    return mainLEVEL.GetPiece(kStampLayer, mainLEVEL.GetPieceNumber(SInt16(x), SInt16(y)));
}

void Reverse(SpriteGH& broom)
{
    broom.facing = SInt8(-broom.facing);
    broom.velH = 2 * broom.facing;
}

bool MustTurn(const SpriteGH& broom)
{
    const Rect& r = broom.rect;
    const SInt32 x = CentreX(r), y = CentreY(r), f = Foot(broom), d = broom.facing;
    const Rect& room = RoomBounds(mainLEVEL);
    if (Mask(x + 12 * d, y + f - 4) >= kFloorClass) return true;
    const bool turnsAtLedges = Size(broom) != kSmall || broom.broomState;
    if (turnsAtLedges && Mask(x + d * (86 * f / 256), y + f + 4) < kFloorClass) return true;
    return (r.left < room.left && d == -1) || (r.right > room.right && d == 1);
}

// Either foot (6 px in from the left, 7 from the right) on mask of at least
// `least` at y.
bool FootOn(const SpriteGH& broom, SInt32 y, SInt16 least)
{
    return Mask(broom.rect.left + 6, y) >= least || Mask(broom.rect.right - 7, y) >= least;
}

// Falls by its vertical speed, in steps, until water or a floor; a floor
// lifts it out 1 px at a time, never past the room's top.
void Fall(SpriteGH& broom)
{
    const SInt32 f = Foot(broom);
    if (!FootOn(broom, CentreY(broom.rect) + f + 4, 1) && !broom.broomState) broom.velV += 2;
    for (SInt32 left = broom.velV; left > 0; left -= kMaxStep) {
        OffsetSprite_GH(broom, 0, SInt16(left < kMaxStep ? left : kMaxStep));
        if (CheckWaterSplash_Self(broom, 0, kHalfSize, nullptr, 1)) return;
        const auto sunk = [&] { return FootOn(broom, CentreY(broom.rect) + f - 2, kFloorClass); };
        if (!sunk()) continue;
        const SInt16 top = RoomBounds(mainLEVEL).top;
        WalkSpriteInRoom(mainLEVEL, broom, 0, -1, [&] { return sunk() && broom.rect.top > top; });
        broom.velV = 0;
        return;
    }
}

void March(SpriteGH& broom)
{
    const SInt32 x = CentreX(broom.rect), y = CentreY(broom.rect);
    if (StampAt(x + broom.facing * (Foot(broom) / 2), y) == kTurnStamp) Reverse(broom);
    if (MustTurn(broom)) {
        if (!(Size(broom) == kSmall && StampAt(x, y) == kNoTurnStamp)) Reverse(broom);
    } else {
        Fall(broom);
    }
    OffsetSprite_GH(broom, SInt16(broom.velH), 0);
}

void Stand(SpriteGH& broom)
{
    if (broom.timer != 0) {
        --broom.timer;
    } else if (broom.marked) {
        broom.on = 0;
        SplitBroom(SInt16(CentreX(broom.rect) - 2 + 4 * broom.flipH), broom.rect.bottom, broom.facing, Size(broom));
    } else {
        broom.mode = 0;
    }
}

// Away from the activity rect: a stone broom, or a middle or small one,
// goes for good; a large one puts its stamp back.
void CheckBroomBounds(SpriteGH& broom)
{
    const bool near = RectsOverlap(broom.rect, mainLEVEL.liveRect);
    if (!broom.alive && !near) EnemyOff(&broom, -1);
    if (!broom.on) return;
    if (Size(broom) != kLarge) {
        if (!near) EnemyOff(&broom, -1);
    } else {
        CheckSpriteBounds(&broom);
    }
}

void MoveExtra(SpriteGH& extra)
{
    if (extra.action == puffFRAME_ID) {
        extra.posH += extra.velH;
        extra.posV += extra.velV;
        Rect to = extra.rect;
        CenterRectToFrame(&to, SInt16(extra.posH >> 8), SInt16(extra.posV >> 8), extra.CurrentFrame());
        OffsetSprite(extra, SInt16(to.left - extra.rect.left), SInt16(to.top - extra.rect.top));
        extra.rect = to;
        CalculateMoveDelta(extra);
    } else if (extra.action != leafFRAME_ID) {
        OffsetSprite_GH(extra, SInt16(extra.velH), SInt16(extra.velV));
    }
}

}  // namespace

void MoveBrooms()
{
    for (broomNum = SInt8(_BROOM.Size() - 1); broomNum >= 0; --broomNum) {
        SpriteGH& broom = _BROOM[UInt32(broomNum)];
        if (!broom.on) continue;
        if (stoneTABLE && broom.lookup == stoneTABLE)
            MoveEnemy_Stoned(&broom, kHalfSize);
        else if (broom.action == broomFRAME_ID && broom.mode == 0)
            March(broom);
        else if (broom.action == broomFRAME_ID)
            Stand(broom);
        if (broom.on) CheckBroomBounds(broom);
    }
    for (extraNum = SInt8(_EXTRA.Size() - 1); extraNum >= 0; --extraNum)
        if (_EXTRA[UInt32(extraNum)].on) MoveExtra(_EXTRA[UInt32(extraNum)]);
}

void AnimateBroom()
{
    if (broomNum < 0 || UInt32(broomNum) >= _BROOM.Size()) return;
    SpriteGH& broom = _BROOM[UInt32(broomNum)];
    if (broom.stepCount != 0) {
        --broom.stepCount;
        return;
    }
    if (broom.action == splashFRAME_ID) {
        AnimateSprite_Splash(&broom);
        return;
    }
    if (broom.action != broomFRAME_ID || broom.mode != 0) return;
    if (broom.animDir < 0) {
        if (broom.frameIndex > 0) {
            --broom.frameIndex;
            Refit(broom);
        }
        if (broom.frameIndex != 0) return;
        // The sweep turns: it faces the other way, a step on.
        broom.animDir = 1;
        broom.flipH = broom.flipH ? 0 : 1;
        const SInt16 s = Size(broom) == kSmall ? 1 : 5;
        OffsetSprite_GH(broom, SInt16(s - 2 * s * broom.flipH), 0);
    } else {
        if (broom.frameIndex < 3) {
            ++broom.frameIndex;
            Refit(broom);
        }
        if (broom.frameIndex != 3) return;
        broom.animDir = -1;
        if (Size(broom) == kSmall) return;
        const SInt8 d = broom.flipH ? -1 : 1;
        DoDust(SInt16(CentreX(broom.rect) + 12 * d), SInt16(broom.rect.bottom + 3), d);
    }
}

void NewBroom(SInt16 h, SInt16 v, SInt8 facing, SInt8 size, SInt8 offset)
{
    if (!FindFreeSlot(_BROOM, broomNum)) return;
    SpriteGH& broom = _BROOM[UInt32(broomNum)];
    broom.Reset();
    StartAction(broom, broomFRAME_ID);
    broom.frameRow = UInt8(size >= kLarge && size <= kSmall ? size : kLarge);
    CenterRectToFrame(&broom.rect, h, v, broom.GetFrame(4 * Size(broom)));
    broom.Activate();
    broom.facing = (SubRandom() & 1) ? SInt8(-1) : SInt8(1);
    broom.velH = 2 * broom.facing;
    broom.mode = 1;  // it stands a while before it marches
    broom.timer = 8;
    broom.animDir = (SubRandom() & 1) ? SInt8(-1) : SInt8(1);
    broom.flipH = facing == -1 ? 1 : 0;
    broom.marked = 0;
    broom.broomState = 0;
    broom.alive = 1;

    // Sideways, until a wall or a ledge ahead stops it.
    const SInt32 sign = offset < 0 ? -1 : 1, f = Foot(broom);
    for (SInt32 left = offset < 0 ? -SInt32(offset) : offset; left > 0; left -= kMaxStep) {
        OffsetSprite(broom, SInt16(sign * (left < kMaxStep ? left : kMaxStep)), 0);
        const SInt32 x = CentreX(broom.rect), y = CentreY(broom.rect);
        if (Mask(x + 12 * sign, y + f - 4) != 0 || Mask(x + 8 * sign, y + f + 4) == 0) break;
    }
    AdjustSpriteToFloor(broom, 0, kFloorClass, 0);
}

void SplitBroom(SInt16 h, SInt16 v, SInt8 direction, SInt8 size)
{
    if (!FindFreeSlot(_EXTRA, extraNum)) return;
    SpriteGH& effect = _EXTRA[UInt32(extraNum)];
    effect.Reset();
    StartAction(effect, divideFRAME_ID);
    effect.rect = Rect{v, h, v, h};
    if (size != kLarge) effect.scale = kSmallDivide;
    FitToScaledFrame(effect, size != kLarge ? kSmallDivide : 0x10000);
    effect.Activate();
    effect.flipH = direction == -1 ? 1 : 0;
    effect.velH = 0;
    effect.facing = direction;
    effect.frameRow = UInt8(size);
    effect.timer2 = 1;
}
