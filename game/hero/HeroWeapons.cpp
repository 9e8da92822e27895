// The hero's hand weapons: putting a weapon into his hand, placing the
// carried weapon on his body for every action and frame (a swing strikes
// there), turning a blocked swing back, and the steps of the weapon actions:
// the morning star's stand, walk and swing, reaching into the pocket, the wall
// hook, the swing, storing in the status bar and the block.
#include <algorithm>

#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "game/creatures/Creatures.h"
#include "game/creatures/LooseWeapons.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroItems.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/render/StatusBar.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"

using heroitems::HeroSound;

namespace {

bool IsSwingingWeapon(SInt16 kind)
{
    return IsAction(kind, {kWeaponMace, kWeaponShovel, kWeaponHammer, kWeaponSword});
}

// A sound of the weapons on a free voice.
void FreeVoiceSound(SndCommand2* sound)
{
    heroUseSOUND = sound;
    PlaySound_GH3(sound, NextChan(), &HERO.drawRect, 255, 60, -1, -1);
}

// ---- Placing the carried weapon

constexpr SInt8 kKeep = -1;  // the field stays as it is

// One placement: the weapon's frame, quarter turn and front flag (kKeep:
// unchanged), whether its flip is the opposite of the hero's and its
// vertical flip cleared, and the hero's align point its point 0 goes on.
struct Placement {
    SInt8 frame = kKeep;
    SInt8 quarter = kKeep;
    SInt8 front = kKeep;
    SInt8 point = 4;
    bool mirrored = false;
    bool clearFlipV = false;
};

void Place(Weapon& w, const Placement& p)
{
    if (p.frame != kKeep) w.frameIndex = p.frame;
    if (p.quarter != kKeep) w.quarterTurns = UInt16(p.quarter);
    if (p.front != kKeep) w.drawPass = UInt8(p.front);
    if (p.mirrored) w.flipH = HERO.flipH ? 0 : 1;
    if (p.clearFlipV) w.flipV = 0;
    AlignSprite(&w, 0, &HERO, p.point);
}

// The weapon's frame and quarter turn for each of the hero's eight frames.
struct FrameRow {
    SInt8 frame[8];
    SInt8 quarter[8];
};

// The swinging weapons' own poses: standing, teetering, taking from the hook,
// the swing and the block. False for any other action.
bool SwingingPlacement(const Weapon& w, Placement& p)
{
    const SInt8 f = HERO.frameIndex;
    switch (HERO.action) {
    case standFRAME_ID:
    case weapstandFRAME_ID:
    case weapduckFRAME_ID: p = {2, 0, SInt8(w.action == kWeaponSword ? kKeep : 1), 4, false, true}; return true;
    case midairFRAME_ID: p = {9, kKeep, 1, 4, false, true}; return true;
    case getweapFRAME_ID: p = {SInt8(f == 0 ? 0 : 1), 0, SInt8(f >= 2 ? 0 : kKeep), 4, false, true}; return true;
    case weapswingFRAME_ID:
        switch (f) {
        case 0: p = {3, kKeep, 1, 4, true, false}; break;
        case 1: p = {8, kKeep, 1, 4, false, false}; break;
        case 2: p = {9, kKeep, SInt8(HERO.animDir > 0 ? 0 : kKeep), 4, false, false}; break;
        case 3: p = {6, kKeep, 0, 4, false, false}; break;
        default: p = {7, kKeep, 0, 4, false, false}; break;
        }
        return true;
    case weapblockFRAME_ID: p = {SInt8(f == 0 ? 8 : 7), 0, kKeep, 4, true, false}; return true;
    default: return false;
    }
}

// The crossbow's poses; any other action only keeps it at the hand.
Placement CrossbowPlacement()
{
    const SInt8 f = HERO.frameIndex;
    switch (HERO.action) {
    case standFRAME_ID:
    case weapstandFRAME_ID: return {2, 0, 1, 4, false, true};
    case midairFRAME_ID: return {0, 1, 1, 4, false, true};
    case turnforwFRAME_ID:
    case storeweapFRAME_ID: return {0, 1, kKeep, 4, false, false};
    case getweapFRAME_ID: return {SInt8(f == 0 ? 0 : 1), SInt8(f == 0 ? 1 : 0), 0, 4, false, true};
    case weaprunFRAME_ID: {
        static constexpr SInt8 kRun[8] = {1, 1, 2, 2, 3, 3, 2, 2};
        return {f >= 0 && f < 8 ? kRun[f] : kKeep, 0, 1, 4, false, false};
    }
    case weapduckFRAME_ID: return {1, 0, 1, 4, false, true};
    default: return {};
    }
}

// The poses on the body every kind but the crossbow shares: stairs, running,
// jumping, landing, the weapon run, and the turn, store and pick-up poses
// that differ by kind. False for an action the table does not list.
bool BodyPlacement(const Weapon& w, Placement& p)
{
    const SInt8 f = HERO.frameIndex;
    const bool flipped = HERO.flipH != 0;
    const bool inRow = f >= 0 && f < 8;
    const SInt16 kind = w.action;
    const bool star = kind == kWeaponMorningStar;
    // A row of eight frames, with the frames whose flip is mirrored and the
    // hero's align point per frame.
    auto fromRow = [&](const FrameRow& row, SInt8 front, auto point, auto mirror) {
        if (!inRow) return false;
        p = {row.frame[f], row.quarter[f], front, SInt8(point(f)), bool(mirror(f)), false};
        return true;
    };
    auto pointAt = [](SInt8 v) { return [v](SInt8) { return v; }; };
    auto never = [](SInt8) { return false; };
    switch (HERO.action) {
    case downstairFRAME_ID: {
        static constexpr FrameRow kFlipped{{10, 2, 7, 7, 7, 2, 10, 11}, {0, 0, 1, 1, 1, 0, 0, 0}};
        static constexpr FrameRow kPlain{{7, 2, 10, 11, 10, 2, 7, 7}, {1, 0, 0, 0, 0, 0, 1, 1}};
        if (flipped)
            return fromRow(
                kFlipped, 0, [](SInt8 i) { return i == 1 || i == 5 ? 4 : 5; }, never);
        return fromRow(kPlain, 1, pointAt(4), never);
    }
    case upstairFRAME_ID: {
        static constexpr FrameRow kFlipped{{10, 11, 2, 7, 2, 11, 10, 2}, {0, 0, 0, 1, 0, 0, 0, 3}};
        static constexpr FrameRow kPlain{{2, 11, 10, 2, 10, 11, 2, 7}, {0, 0, 0, 3, 0, 0, 0, 1}};
        if (flipped)
            return fromRow(
                kFlipped, 0, [](SInt8 i) { return i == 1 || i == 5 ? 4 : 5; },
                [](SInt8 i) { return i == 0 || i == 6; });
        return fromRow(kPlain, 1, pointAt(4), [](SInt8 i) { return i == 2 || i == 4; });
    }
    case runFRAME_ID: {
        static constexpr FrameRow kFlipped{{10, 11, 10, 2, 11, 10, 11, 2}, {0, 0, 0, 0, 1, 1, 1, 0}};
        static constexpr FrameRow kPlain{{11, 10, 11, 2, 10, 11, 10, 2}, {1, 1, 1, 0, 0, 0, 0, 0}};
        if (flipped)
            return fromRow(
                kFlipped, 0, [](SInt8 i) { return i == 3 || i == 7 ? 4 : 5; }, never);
        return fromRow(kPlain, 1, pointAt(4), never);
    }
    case runjumpFRAME_ID: {
        static constexpr FrameRow kFlipped{{2, 2, 11, 10, 10, 10, 10, 10}, {0, 0, 1, 1, 1, 1, 1, 1}};
        static constexpr FrameRow kPlain{{11, 2, 11, 10, 10, 10, 10, 10}, {0, 0, 1, 1, 1, 1, 1, 1}};
        if (flipped)
            return fromRow(
                kFlipped, 0, [](SInt8 i) { return i == 0 ? 5 : 4; }, never);
        return fromRow(kPlain, 1, pointAt(4), never);
    }
    case landFRAME_ID: p = {10, 1, kKeep, 4, false, false}; return true;
    case jumpFRAME_ID:
        p = {SInt8(f == 0 ? 2 : 11), 0, SInt8(flipped ? 0 : 1), SInt8(flipped && f != 1 ? 5 : 4), false, false};
        return true;
    case weaprunFRAME_ID: {
        static constexpr FrameRow kRow{{10, 11, 10, 12, 13, 14, 13, 12}, {0, 0, 0, 0, 0, 0, 0, 0}};
        return fromRow(kRow, 1, pointAt(4), never);
    }
    case kStandWithMaceAction: p = {1, kKeep, kKeep, 4, false, false}; return true;
    case turnforwFRAME_ID:
        if (star)
            p = {1, kKeep, kKeep, 4, false, false};
        else if (kind == kWeaponSword)
            p = {SInt8(f == 0 ? 11 : 10), SInt8(f == 0 ? 1 : 2), kKeep, 4, false, false};
        else
            p = {1, 1, kKeep, 4, false, false};
        return true;
    case storeweapFRAME_ID:
        if (star)
            p = {1, kKeep, kKeep, 4, true, false};
        else if (f == 0)
            p = {SInt8(kind == kWeaponSword ? 10 : 1), SInt8(kind == kWeaponSword ? 2 : 1), kKeep, 4, false, false};
        else
            p = {};
        return true;
    case pickupFRAME_ID: p = {star ? SInt8(f == 0 ? 1 : 7) : kKeep, kKeep, kKeep, 0, false, false}; return true;
    default: return false;
    }
}

// The swing strikes: every creature in the weapon's rect, narrowed by 4
// pixels on each side, is hit.
void Strike(Weapon& w)
{
    const Rect whole = w.rect;
    w.rect.left = SInt16(w.rect.left + 4);
    w.rect.right = SInt16(w.rect.right - 4);
    HitEnemies(&w, &w.rect, SInt8(w.action == kWeaponSword ? 7 : 5), 1);
    w.rect = whole;
}

// ---- Putting a weapon into the hand

void HoldWeapon(SInt16 kind)
{
    if (weapNum < 0 || weapNum >= SInt8(_WEAP.Size())) return;
    Weapon& w = _WEAP[UInt32(weapNum)];
    const bool star = kind == kWeaponMorningStar;
    w.Reset();
    StartAction(w, kind);
    w.frameIndex = star ? 1 : 0;
    w.Activate();
    w.kind = 0;
    w.striking = 0;
    w.flipH = HERO.flipH;
    if (!star) w.facing = HERO.facing;
    w.drawPass = star ? 1 : 0;
    heroFILE.info.weaponState = 1;
    heroFILE.info.weaponTakeOut = 0;
    HERO.LinkWeapon(&w);
    AlignSprite(&w, 0, &HERO, 4);
}

// The fitted frame: the rect sized to it, centred, the bottom kept.
void FitFrame(SInt8 frame)
{
    HERO.frameIndex = frame;
    FitRectToFrame(&HERO.rect, HERO.CurrentFrame(), 0, -1);
}

// A sprite's rect moved so that it is centred on (x, y), its parts along.
void CentreSpriteOn(SpriteClass& s, SInt16 x, SInt16 y)
{
    const SInt16 w = SInt16(s.rect.right - s.rect.left), h = SInt16(s.rect.bottom - s.rect.top);
    OffsetSprite(s, SInt16(x - w / 2 - s.rect.left), SInt16(y - h / 2 - s.rect.top));
}

// ---- Steps

// 192: the walk with the morning star, frames 0, 1, 2, 1, 0 while a left or
// right press lasts.
void SidestepStep(Weapon* w)
{
    if (!HERO.hMoving) {
        SetHeroAction(turnbackFRAME_ID, 0, SInt8(-HERO.facing), -1);
        HERO.velH = 0;
        HERO.animDir = -1;
        HERO.nextAction = kStandWithMaceAction;
        if (w) w->striking = 0;
        if (heroFILE.info.attackFlag) HERO.velH = -4 * HERO.facing;
        return;
    }
    if (HERO.velH == 0) {
        if (w) w->striking = 0;
        return;
    }
    SInt8 f = HERO.frameIndex;
    if (HERO.animDir < 0) {
        HERO.animDir = 1;
        f = SInt8(std::max(0, f - 1));
    } else if (f > 1) {
        HERO.animDir = -1;
        --f;
    } else {
        ++f;
    }
    FitFrame(f);
    HERO.velH = 0;
    if (w) w->striking = 0;
}

// 193: the morning star's swing, then back to the walk.
void SwingStarStep(Weapon* w)
{
    const SInt8 facing = HERO.facing;
    if (HERO.frameIndex <= 2) {
        HERO.frameIndex = SInt8(HERO.frameIndex + 1);
        FitRectToFrame(&HERO.rect, HERO.CurrentFrame(), facing, -1);
        HERO.velH = HERO.frameIndex == 1 ? -4 * facing : 3 * facing;
        if (HERO.frameIndex == 2) FreeVoiceSound(&swingSND);
        return;
    }
    const bool forward = HERO.hMoving && HERO.lastFacing == facing;
    SetHeroAction(sidestepFRAME_ID, SInt8(forward ? 0 : 1), facing, -1);
    HERO.velH = forward ? 3 * facing : -3 * facing;
    HERO.animDir = 1;
    if (w) {
        w->frameIndex = 1;
        w->striking = 0;
    }
}

// The status bar shows a power or the stored weapon; the hero file keeps
// what the hand did even while the bar, still animating, refuses the call.
void ShowPower(SInt8 power, UInt8 on)
{
    StatusPower(power, on);
    heroFILE.powers[power] = on;
}
void ShowStoredWeapon(SInt16 kind)
{
    StatusWeapon(kind ? 1 : 0, kind);
    heroFILE.weapon = kind;
}

// Putting away what the hand holds, at the pocket.
void PutAway(Weapon* w)
{
    if (SpriteGH* held = HERO.heldSprite) {
        HeroSound(&yeahSND);
        if (held->action == orbFRAME_ID) {
            ShowPower(3, 1);
            StoreOrb();
        } else if (held->action == armorFRAME_ID && held->frameIndex >= 0 && held->frameIndex < 4) {
            StatusArmor(held->frameIndex, 1, 0);
        }
        held->on = 0;
        HERO.alive = 1;
        Cond(kCondUntouchable) = 0;
        HERO.prevAction = 0;
        HERO.heldSprite = nullptr;
        EnableEyes();
    } else if (w) {
        HeroSound(&weaponSND[0]);
        if (!heroFILE.info.weaponTakeOut) {
            w->on = 0;
            HERO.UnlinkWeapon();
        }
    }
    OffsetSprite(HERO, SInt16(2 * HERO.facing), 0);
}

// The orb comes back out of the pocket at a quarter of its size.
void TakeOrbOut()
{
    ShowPower(3, 0);
    ORB.Reset();
    StartAction(ORB, orbFRAME_ID);
    const SInt16 x = SInt16(CentreX(HERO.rect) - 10 * HERO.facing);
    const SInt16 y = SInt16(CentreY(HERO.rect) + 3);
    const Rect old = ORB.rect;
    CenterRectToFrame(&ORB.rect, x, y, ORB.CurrentFrame());
    ORB.drawScale = 0x4000;
    const SInt16 w = SInt16((ORB.rect.right - ORB.rect.left) / 4), h = SInt16((ORB.rect.bottom - ORB.rect.top) / 4);
    ORB.rect = Rect{SInt16(y - h / 2), SInt16(x - w / 2), SInt16(y - h / 2 + h), SInt16(x - w / 2 + w)};
    for (UInt32 i = 0; i < ORB.parts.Size(); ++i)
        if (ORB.parts[i].on)
            mac::OffsetRect(&ORB.parts[i].rect, SInt16(ORB.rect.left - old.left), SInt16(ORB.rect.top - old.top));
    ORB.on = 1;
    ORB.fadeLevel = 0;
    ORB.frontFlag = 1;
    HERO.heldSprite = &ORB;
    HERO.prevAction = 0;
}

// The morning star out of the pocket into the hand. With every weapon slot
// in use the hand stays empty: the star stays in the pocket and the next
// reach tries again.
void TakeStarOut()
{
    if (!FindFreeSlot(_WEAP, weapNum)) return;
    FreeVoiceSound(&weaponSND[1]);
    HeroHoldMStar();
}

// 194: reaching into the pocket, every second tick.
void PocketStep(Weapon* w)
{
    if (HERO.timer) {
        --HERO.timer;
        return;
    }
    const SInt8 facing = HERO.facing;
    if (HERO.animDir > 0) {
        if (HERO.frameIndex > 1) {
            FitFrame(1);
            HERO.animDir = -1;
        } else {
            FitFrame(SInt8(HERO.frameIndex + 1));
            if (HERO.frameIndex == 1) PutAway(w);
        }
    } else if (HERO.frameIndex >= 1) {
        FitFrame(SInt8(HERO.frameIndex - 1));
        if (HERO.frameIndex == 0) {
            OffsetSprite(HERO, SInt16(-2 * facing), 0);
            if (HERO.prevAction == orbgetFRAME_ID)
                TakeOrbOut();
            else if (heroFILE.info.weaponTakeOut)
                TakeStarOut();
        }
    } else if (ORB.on) {
        // He lifts the orb he took out.
        SetHeroAction(orbgetFRAME_ID, 14, 0, -1);
        OffsetSprite(HERO, SInt16(2 * facing), 0);
        HERO.animDir = -1;
        HERO.alive = 0;
        ORB.carryH = CentreX(HERO.rect) - 11 * facing;
        ORB.carryV = CentreY(HERO.rect) - 24;
        CentreSpriteOn(ORB, SInt16(ORB.carryH), SInt16(ORB.carryV));
    } else {
        SetHeroAction(turnforwFRAME_ID, 1, facing, -1);
        HERO.nextAction = HERO.HasWeapon(0) ? kStandWithMaceAction : SInt16(standFRAME_ID);
        HERO.animDir = -1;
    }
    HERO.timer = 1;
}

// 203: taking a weapon down from a wall hook, or hanging it up there.
void HookStep(Weapon* w)
{
    if (HERO.animDir > 0) {
        if (HERO.frameIndex < 2)
            AlignNextStep(&HERO, 6, -1);
        else
            HeroStand();
        return;
    }
    if (HERO.frameIndex >= 1) {
        AlignNextStep(&HERO, 6, -1);
        if (HERO.frameIndex == 0) HERO.stepCount = 1;
        return;
    }
    const SInt32 cell = HERO.cell;
    const bool inRoom = cell >= 0 && cell < mainLEVEL.NumPieces();
    const SInt16 piece = inRoom ? SInt16(heroitems::PieceIn(4, cell)) : SInt16(-1);
    SetHeroAction(turnbackFRAME_ID, 1, 0, -1);
    HERO.nextAction = standFRAME_ID;
    if (!w) return;
    if (w->action == kWeaponCrossbow) {
        HeroSound(&woodClunkSND[1]);
        w->frameIndex = 4;
        w->floating = 1;
    } else {
        HeroSound(&weaphangSND);
        w->frameIndex = 16;
    }
    // On the hook: the frame's size, centred 8 pixels above the cell's
    // centre (a cell outside the room leaves it where it is).
    FitRectToFrame(&w->rect, w->CurrentFrame(), 0, 0);
    if (inRoom) {
        const Rect r = mainLEVEL.GetPieceRect(cell);
        CentreSpriteOn(*w, CentreX(r), SInt16(CentreY(r) - 8));
    }
    if (piece == 1306) OffsetSprite(*w, 8, 0);
    if (piece == 1307) OffsetSprite(*w, -8, 0);
    w->hookPiece = piece == 1564 ? 1564 : 0;
    w->flipH = w->flipV = 0;
    w->quarterTurns = 0;
    HERO.UnlinkWeapon();
    heroFILE.info.weaponState = 0;
}

// 205: the swing forward to its last frame, a pause, and back.
void SwingStep(Weapon* w)
{
    if (HERO.animDir > 0) {
        if (HERO.frameIndex <= 3) {
            AlignNextStep(&HERO, 7, -1);
            if (HERO.frameIndex == 4) {
                HERO.stepCount = 1;
                HERO.animDir = -1;
            }
        }
        return;
    }
    if (HERO.frameIndex >= 1) {
        AlignNextStep(&HERO, 7, -1);
        if (w) AlignSprite(w, 0, &HERO, 0);
        return;
    }
    AlignNextAction(&HERO, weapstandFRAME_ID, 0, 7, -1);
    HeroStand();
    heroFILE.info.attackFlag = 0;
    if (morvaskDEFEAT) {
        DropWeapon(&HERO, 0, 0, 0);
        HeroStareUp();
    }
}

// The stored weapon into the hand. With every weapon slot in use it stays
// stored and the hand empty.
void TakeStoredOut()
{
    const SInt16 kind = heroFILE.weapon;
    if (kind < 0 || kind >= kFrameListSize || !frameLIST[kind]) return;
    if (!FindFreeSlot(_WEAP, weapNum)) return;
    Weapon& w = _WEAP[UInt32(weapNum)];
    w.Reset();
    StartAction(w, kind);
    w.Activate();
    w.drawPass = 1;
    heroFILE.info.weaponState = 1;
    heroFILE.info.weaponTakeOut = 0;
    HERO.LinkWeapon(&w);
    ShowStoredWeapon(kWeaponNone);
}

// 210: the carried weapon into the status bar, or the stored one out.
void StoreStep(Weapon* w)
{
    if (HERO.animDir > 0) {
        if (HERO.frameIndex == 0 && w) HeroSound(w->action == kWeaponCrossbow ? &woodClunkSND[2] : &weaponSND[1]);
        AlignNextStep(&HERO, 6, -1);
        if (HERO.frameIndex == 1 && w) {
            ShowStoredWeapon(w->action);
            w->on = 0;
            HERO.UnlinkWeapon();
            heroFILE.info.weaponState = 0;
        } else if (HERO.frameIndex == 2) {
            HERO.animDir = -1;
        }
        return;
    }
    const bool takeOut = heroFILE.info.weaponTakeOut != 0;
    if (HERO.frameIndex >= 1) {
        if (HERO.frameIndex == 2 && takeOut)
            HeroSound(heroFILE.weapon == kWeaponCrossbow ? &woodClunkSND[2] : &weaponSND[0]);
        AlignNextStep(&HERO, 6, -1);
        if (HERO.frameIndex == 0 && takeOut) TakeStoredOut();
        return;
    }
    if (w && w->action == kWeaponCrossbow) HeroSound(&woodClunkSND[0]);
    AlignNextAction(&HERO, turnforwFRAME_ID, 1, 6, -1);
    HERO.nextAction = standFRAME_ID;
}

// 221: the block, held while the action control is.
void BlockStep(Weapon* w)
{
    if (HERO.animDir > 0) {
        if (HERO.frameIndex == 0) {
            AlignNextStep(&HERO, 6, -1);
            return;
        }
        const SInt8 key = kKeyAction < SInt32(heroFILE.keyNum.Size()) ? SInt8(heroFILE.keyNum[kKeyAction]) : SInt8(-1);
        if (!heroINPUT.action && !PlayerKey(key)) HERO.animDir = -1;
        return;
    }
    if (HERO.frameIndex >= 1) {
        AlignNextStep(&HERO, 6, -1);
        return;
    }
    if (w && w->action == kWeaponSword)
        AlignNextAction(&HERO, standFRAME_ID, 0, 7, -1);
    else
        AlignNextAction(&HERO, weapstandFRAME_ID, 0, 6, -1);
    HeroStand();
}

}  // namespace

void HeroHoldWeapon(SInt16 kind)
{
    HoldWeapon(kind);
}

void HeroHoldMStar()
{
    HoldWeapon(kWeaponMorningStar);
}

void HeroReverseWeaponSwing()
{
    Weapon* w = HERO.HasWeapon(0);
    if (!w || w->action == kWeaponMorningStar) return;
    w->drawPass = 1;
    HERO.stepCount = 2;
    HERO.animDir = -1;
}

void HeroAlignWeapon()
{
    Weapon* w = HERO.HasWeapon(0);
    if (!w || !heroFILE.info.weaponState) return;
    w->flipH = HERO.flipH;
    Placement p;
    if (w->action == kWeaponCrossbow) {
        Place(*w, CrossbowPlacement());
        return;
    }
    if (IsSwingingWeapon(w->action) && SwingingPlacement(*w, p)) {
        Place(*w, p);
        if (HERO.action == weapswingFRAME_ID && HERO.frameIndex == 2 && HERO.animDir > 0) {
            HeroSound(&swingSND);
            Strike(*w);
        }
        return;
    }
    if (BodyPlacement(*w, p)) Place(*w, p);
}

void HeroSteps_Weapon()
{
    Weapon* w = HERO.HasWeapon(0);
    switch (HERO.action) {
    case kStandWithMaceAction:
        HERO.velH = 0;
        heroFILE.info.attackFlag = 0;
        break;
    case sidestepFRAME_ID: SidestepStep(w); break;
    case swingmstarFRAME_ID: SwingStarStep(w); break;
    case putawayFRAME_ID: PocketStep(w); break;
    case getweapFRAME_ID: HookStep(w); break;
    case weapswingFRAME_ID: SwingStep(w); break;
    case storeweapFRAME_ID: StoreStep(w); break;
    case weapblockFRAME_ID: BlockStep(w); break;
    default: break;
    }
}
