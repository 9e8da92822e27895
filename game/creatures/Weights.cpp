// Falling weights: released by a switch or a trapped key holder, they drop
// onto the floor below and crush what they meet on the way.
#include "game/creatures/Weights.h"

#include <algorithm>

#include "engine/rooms/RoomView.h"
#include "game/bosses/Mugs.h"
#include "game/creatures/HenchThrowers.h"
#include "game/creatures/HitHandlers.h"
#include "game/creatures/Traps.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"

namespace {

static_assert(weightFRAME_ID == 261 && henchfallFRAME_ID == 282 && b_henchthrowFRAME_ID == 38 && deadFRAME_ID == 165);

// The key holders of layer 4, left and right; the hanging weights of layer 7
// that hang off-centre, left and right.
constexpr UInt16 kLeftHolder = 1304, kLeftHolder2 = 1560, kRightHolder = 1305, kRightHolder2 = 1561;
constexpr UInt16 kLeftHanger = 4303, kRightHanger = 4305;
// A new weight's speed, what it gains a tick and its top speed; its longest
// step; how far its squashing edge lies above its bottom.
constexpr SInt32 kDropSpeed = 16, kGain = 8, kTopSpeed = 32, kStep = 8;
constexpr SInt16 kCrushLine = 9;
// The hero's action code while he lies squashed.
constexpr UInt16 kSquashedCode = 2;

SpriteGH& CurrentWeight()
{
    return _TRAP[UInt32(trapNum)];
}

bool OnFloor(const SpriteGH& weight)
{
    return WallPixel(mainLEVEL, CentreX(weight.rect), weight.rect.bottom) >= kFloorClass;
}

// The weight's crushing point (its centre column, 9 px above its bottom)
// lies inside the rect (left and top inclusive).
bool CrushesAt(const SpriteGH& weight, const Rect& r)
{
    const SInt16 h = CentreX(weight.rect), v = SInt16(weight.rect.bottom - kCrushLine);
    return h >= r.left && h < r.right && v >= r.top && v < r.bottom;
}

// Guards standing under it take a knock-down blow from its rect narrowed by
// 8 px on the right (narrowed while the blow lands, then given back).
void KnockGuards(SpriteGH& weight)
{
    for (guardNum = SInt8(std::min<UInt32>(_GUARD.Size(), 8) - 1); guardNum >= 0; --guardNum) {
        const SpriteGH& guard = _GUARD[UInt32(guardNum)];
        if (!guard.on || guard.action == deadFRAME_ID) continue;
        weight.rect.right = SInt16(weight.rect.right - 8);
        if (RectsOverlap(weight.rect, guard.realRect)) HitGuard(&weight, 5, &weight.rect);
        weight.rect.right = SInt16(weight.rect.right + 8);
    }
}

// A henchman under it lets go of what he carries and falls where he was
// placed; the weight slows down.
void CrushHenchmen(SpriteGH& weight)
{
    for (henchNum = SInt8(std::min<UInt32>(_HENCH.Size(), 2) - 1); henchNum >= 0; --henchNum) {
        Henchman& h = _HENCH[UInt32(henchNum)];
        if (!h.on || !CrushesAt(weight, h.realRect) || h.action == henchfallFRAME_ID) continue;
        PlayLevelSound_GH3(&hkillSND, NextChan(), &h.rect, 255, 60, -1, -1);
        HenchDropBoulder(&h);
        if (h.action == b_henchthrowFRAME_ID)
            if (Weapon* knife = h.HasWeapon(0)) DropKnife(knife);
        StartAction(h, henchfallFRAME_ID);
        h.timer = 0;
        h.alive = 0;
        FitRectToFrame(&h.rect, h.CurrentFrame(), 0, -1);
        OffsetRect(&h.rect, SInt16(CentreX(h.extraRect) - CentreX(h.rect)), 0);
        weight.velV = kDropSpeed;
    }
}

// It rests on the floor's surface, slams and shakes the screen; a hero
// lying squashed groans.
void Land(SpriteGH& weight)
{
    WalkInRoom(mainLEVEL, [&weight] {
        if (!OnFloor(weight)) return false;
        OffsetSprite_GH(weight, 0, -1);
        return true;
    });
    PlayLevelSound_GH3(&weightSND, NextChan(), &weight.rect, 255, 60, -1, -1);
    weight.velV = 0;
    weight.marked = 1;  // landed
    if (HERO.actionCode == kSquashedCode) PlaySound_GH3(&tripSND, heroCHAN, &HERO.drawRect, 255, 60, -1, -1);
    ShakeScreen(0, 1, 0, 1, 7);
}

}  // namespace

void DropWeight(SInt32 cell, UInt16 piece)
{
    if (!FindFreeSlot(_TRAP, trapNum)) return;
    SpriteGH& weight = CurrentWeight();
    weight.Reset();
    StartAction(weight, weightFRAME_ID);
    const UInt16 holder = mainLEVEL.GetPiece(4, cell);  // 65535 outside the room
    const Rect r = mainLEVEL.GetPieceRect(cell);
    SInt16 h = CentreX(r), v = SInt16(CentreY(r) - 52);
    if (holder == kLeftHolder || holder == kLeftHolder2) {
        h = SInt16(h + 12);
    } else if (holder == kRightHolder || holder == kRightHolder2) {
        h = SInt16(h - 12);
    } else if (piece == kLeftHanger || piece == kRightHanger) {
        h = SInt16(h + (piece == kLeftHanger ? 32 : -32));
        v = SInt16(v - 32);
    }
    CenterRectToFrame(&weight.rect, h, v, weight.CurrentFrame());
    weight.Activate();
    weight.kind = 1;
    weight.velH = 0;
    weight.velV = kDropSpeed;
    weight.marked = 0;  // landed
}

void MoveWeight()
{
    SpriteGH& weight = CurrentWeight();
    SInt32 d = weight.velV;
    if (!weight.marked) weight.velV = std::min(weight.velV + kGain, kTopSpeed);
    while (d != 0) {
        const SInt32 step = std::clamp(d, -kStep, kStep);
        OffsetSprite_GH(weight, 0, SInt16(step));
        d -= step;
        if (HERO.alive && CrushesAt(weight, HERO.realRect)) {
            HeroSquash();
            weight.velV = kDropSpeed;
            d = 0;
        }
        KnockGuards(weight);
        CrushHenchmen(weight);
        if (OnFloor(weight)) {
            Land(weight);
            return;
        }
        // Below a room with no floor under it: gone, rather than falling
        // on until its coordinates wrap round.
        if (weight.rect.top >= RoomBounds(mainLEVEL).bottom) {
            weight.on = 0;
            return;
        }
    }
}
