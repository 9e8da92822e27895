// The fixtures coming near the view: torches, the orb pedestal's shine,
// weapons lying or on racks, the crossbow and the row boat.
//
// An activator takes the highest free slot of its pool (a full pool makes
// nothing and leaves the marker for a later scan), resets it, starts its
// action, places it from the marker's rect, switches it on, and records the
// marker in the object while taking it out of layer 8, so that the marker is
// not handed over again while the object lives.
#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "game/creatures/Creatures.h"
#include "game/creatures/Boulders.h"
#include "game/creatures/Traps.h"
#include "game/hero/HeroShared.h"
#include "game/rooms/Activators.h"
#include "game/rooms/ObjectPlacement.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"

namespace {

constexpr SInt32 kHalfScale = 32768;  // 0.5 in 16.16
constexpr SInt32 kUnitScale = 65536;

// Wall brackets of layer 2 a torch hangs from, and where each moves it.
struct Bracket {
    UInt16 piece;
    SInt16 dh, dv;
};
constexpr Bracket kBrackets[] = {{3102, 4, -22}, {3103, -4, -22}, {3104, 20, -22}, {3107, -20, -22}};

// The orb pedestal's second piece puts its shine further right.
constexpr UInt16 kPedestalRight = 7841;
constexpr SInt16 kPedestalRightShift = 16;

// Weapon racks of layer 4; every rack hangs the weapon on hook 1564.
constexpr UInt16 kRackHook = 1564, kRackPlain = 1562, kRackRight = 1306, kRackLeft = 1307;
constexpr SInt16 kRackLift = 8, kRackShift = 8;

constexpr UInt16 kCrossbowStamp = 8609;

// The row boat's place beside its marker and its water line below it.
constexpr SInt16 kBoatShiftH = 12, kBoatShiftV = 4, kBoatWaterLine = 4;

bool ValidCell(SInt32 cell)
{
    return cell >= 0 && cell < mainLEVEL.NumPieces();
}

// The piece of a layer at a cell; -1 for a cell outside the room or a layer
// the room lacks.
SInt32 PieceOrNone(char layer, SInt32 cell)
{
    if (!ValidCell(cell) || UInt32(layer) >= mainLEVEL.piece.Size()) return -1;
    return mainLEVEL.GetPiece(layer, cell);
}

// The frame array and frame a weapon marker starts on (its array's last).
struct WeaponLook {
    UInt16 stamp;
    SInt16 action;
    SInt8 frame;
};
constexpr WeaponLook kWeapons[] = {{11, maceFRAME_ID, 16},
                                   {12, shovelFRAME_ID, 16},
                                   {13, hammerFRAME_ID, 16},
                                   {8608, swordFRAME_ID, 16},
                                   {kCrossbowStamp, crossbowFRAME_ID, 4}};

// A weapon lying or hung where its marker was.
void PlaceWeapon(const Rect& r, SInt32 cell, UInt16 stamp)
{
    const WeaponLook* look = nullptr;
    for (const WeaponLook& w : kWeapons)
        if (w.stamp == stamp) look = &w;
    if (!look) return;
    const SInt32 mount = PieceOrNone(4, cell);
    if (!FindFreeSlot(_WEAP, weapNum)) return;
    Weapon& w = _WEAP[UInt32(weapNum)];
    Rect at = r;
    CheckOffsetStamp(cell, -1, &at);
    w.Reset();
    StartAction(w, look->action);
    w.frameIndex = look->frame;
    w.rect = at;
    FitRectToFrame(&w.rect, w.CurrentFrame(), 0, 0);
    w.Activate();
    if (mount == kRackHook || mount == kRackPlain || mount == kRackRight || mount == kRackLeft) {
        const SInt16 dh = mount == kRackRight ? kRackShift : mount == kRackLeft ? SInt16(-kRackShift) : SInt16(0);
        OffsetSprite(w, dh, SInt16(-kRackLift));
        w.hookPiece = kRackHook;
        if (stamp == kCrossbowStamp) w.held = 1;
    } else {
        w.onFloor = 1;
        AdjustSpriteToFloor(w, 0, kFloorClass, 0);
        if (CheckBeltRoll(w, 0)) WeaponOnFloor(w);
    }
    TakeStamp(w, cell, stamp);
}

}  // namespace

void ActivateTorch(Rect r, SInt32 cell, UInt16 stamp, UInt8 flame, SInt8 drop, UInt8 half)
{
    if (!FindFreeSlot(_TORCH, torchNum)) return;
    SpriteGH& torch = _TORCH[UInt32(torchNum)];
    CheckOffsetStamp(cell, -1, &r);
    const SInt32 holder = mainLEVEL.GetPieceNumber(CentreX(r), CentreY(r));
    const SInt32 bracket = PieceOrNone(2, holder);
    for (const Bracket& b : kBrackets)
        if (bracket == b.piece) mac::OffsetRect(&r, b.dh, b.dv);

    torch.Reset();
    StartAction(torch, flame ? flameFRAME_ID : torchFRAME_ID);
    // Neighbouring torches flicker out of step.
    torch.frameIndex = SInt8(torchNum % 3);
    CentreSprite(torch, CentreX(r), SInt16(CentreY(r) + drop));
    if (half) torch.scale = kHalfScale;
    if (const Frame* f = torch.CurrentFrame()) {
        const SInt16 width = SInt16(torch.scale * (f->frameRect.right - f->frameRect.left) / kUnitScale);
        const SInt16 height = SInt16(torch.scale * (f->frameRect.bottom - f->frameRect.top) / kUnitScale);
        const SInt16 h = CentreX(torch.rect), v = CentreY(torch.rect);
        torch.rect.left = SInt16(h - width / 2);
        torch.rect.right = SInt16(torch.rect.left + width);
        torch.rect.top = SInt16(v - height / 2);
        torch.rect.bottom = SInt16(torch.rect.top + height);
    }
    torch.Activate();
    torch.alive = 1;
    TakeStamp(torch, cell, stamp);
}

void ActivateOrbShine(Rect r, SInt32 cell, UInt16)
{
    // The pedestal stays in the room, so its shine is made only while none
    // already stands on it.
    for (specNum = SInt8(_SPEC.Size() - 1); specNum >= 0; --specNum) {
        const SpriteGH& s = _SPEC[UInt32(specNum)];
        if (s.on && s.action == orbshineFRAME_ID && RectsOverlap(s.rect, r)) return;
    }
    if (!FindFreeSlot(_SPEC, specNum)) return;
    SpriteGH& shine = _SPEC[UInt32(specNum)];
    shine.Reset();
    StartAction(shine, orbshineFRAME_ID);
    CentreSprite(shine, SInt16(CentreX(r) - 5), SInt16(CentreY(r) + 22));
    if (PieceOrNone(4, cell) == kPedestalRight) OffsetSprite_GH(shine, kPedestalRightShift, 0);
    shine.Activate();
    shine.velH = shine.velV = 0;
    shine.glow = 0;
    // A shine just given its orb brightens at once; the others wait for
    // their animation to start them.
    shine.animDir = orbShineNow ? SInt8(1) : SInt8(-1);
}

void ActivateMace(Rect r, SInt32 cell, UInt16 stamp)
{
    PlaceWeapon(r, cell, stamp);
}

void ActivateCrossbow(Rect r, SInt32 cell, UInt16 stamp)
{
    PlaceWeapon(r, cell, stamp);
}

void ActivateRowBoat(Rect r, SInt32 cell, UInt16 stamp)
{
    if (!FindFreeSlot(_LIFT, liftNum)) return;
    SpriteGH& boat = _LIFT[UInt32(liftNum)];
    boat.Reset();
    StartAction(boat, boatFRAME_ID);
    boat.rect = r;
    FitRectToFrame(&boat.rect, boat.CurrentFrame(), 0, 0);
    mac::OffsetRect(&boat.rect, kBoatShiftH, kBoatShiftV);
    // The hull is cut at the water line, in room pixels, whatever part of
    // the room the view shows.
    boat.clipRect = mainLEVEL.bounds;
    boat.clipRect.bottom = SInt16(r.bottom + kBoatWaterLine);
    boat.Activate();
    boat.timer2 = 1;
    boat.targetDV = 1;
    boat.velV = 1;
    boat.solid = 1;
    TakeStamp(boat, cell, stamp);
}
