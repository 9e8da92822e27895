// Loose weapons: the ten weapon records of _WEAP that lie in the room, fall,
// or fly once thrown.
#include "game/creatures/LooseWeapons.h"

#include "engine/core/Alerts.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/bosses/Bosses.h"
#include "game/creatures/Creatures.h"
#include "game/creatures/SpriteMovers.h"
#include "game/creatures/Boulders.h"
#include "game/creatures/Traps.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/render/StatusBar.h"
#include "game/rooms/Gates.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"

namespace {
constexpr SInt16 kWoodClass = 138;  // a wall for creatures and projectiles
constexpr SInt8 kSpinFrame = 5;     // the spinning kinds' frame while falling
constexpr SInt8 kLyingFrame = 9;    // every kind's lying frame but the sword's
constexpr SInt8 kSwordLyingFrame = 1;
constexpr UInt16 kCleaverSlowTicks = 10;
constexpr SInt32 kCleaverMaxFall = 24;

bool Spins(SInt16 action)
{
    return action == kWeaponMace || action == kWeaponShovel || action == kWeaponHammer || action == kWeaponSword;
}
bool IsMorningStar(SInt16 action)
{
    return action == mstarFRAME_ID || action == mstarfloorFRAME_ID;
}
bool IsBarrier(UInt16 piece)
{
    return piece == 285 || piece == 541 || piece == 797;
}
// One pixel per tick toward 0, never past it.
void Slow(SInt32& speed)
{
    if (speed > 0)
        --speed;
    else if (speed < 0)
        ++speed;
}
SInt8 Sign(SInt32 v)
{
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}
// The rect at the size of the shown frame (its width and height exchanged
// for an odd quarter turn), about the given alignment.
void Resize(Weapon& w, SInt8 hAlign, SInt8 vAlign)
{
    SetRectToFrame2(&w, w.CurrentFrame(), hAlign, vAlign);
}
// A wall bounce: the sound (given), half the speed back, the facing turned.
void BounceOffWall(Weapon& w)
{
    w.velH = -w.velH / 2;
    w.facing = SInt8(-w.facing);
}

// The cook's thrown cleaver: flies straight and spinning until it strikes a
// wall or barrier, then falls, slowing, until it leaves the view.
void MoveCleaver(Weapon& w)
{
    if (w.harmless) {
        if (w.velV < kCleaverMaxFall) ++w.velV;
        if (w.timer) --w.timer;
        if (!w.timer) {
            Slow(w.velH);
            w.timer = kCleaverSlowTicks;
        }
    }
    const Rect& view = mainLEVEL.viewRect;
    OffsetSprite_GH(w, 0, SInt16(w.velV));
    // With no horizontal speed left the steps below never run; the view
    // test still ends a cleaver that has fallen out of sight.
    if (!RectsOverlap(w.rect, view)) {
        w.on = 0;
        return;
    }
    for (SInt16 d = SInt16(w.velH); d != 0;) {
        const SInt16 step = d > 8 ? 8 : d < -8 ? -8 : d;
        OffsetSprite_GH(w, step, 0);
        d = SInt16(d - step);
        bool stop = false;
        if (!w.harmless) {
            const SInt16 x = SInt16(CentreX(w.rect) + 8 * w.facing), y = CentreY(w.rect);
            const SInt16 c = WallPixel(mainLEVEL, x, y);
            const SInt32 cell = mainLEVEL.GetPieceNumber(x, y);
            const UInt16 piece = mainLEVEL.GetPiece(4, cell);
            if (c == kWoodClass || c >= kSolidClass) {
                BounceCleaver(&w, nullptr, 1);
                stop = true;
            } else if (IsBarrier(piece)) {
                Rect barrier = DoBarrier(cell, piece, 0, 1);
                BounceCleaver(&w, &barrier, 0);
                stop = true;
            }
        }
        if (!RectsOverlap(w.rect, view)) {
            w.on = 0;
            return;
        }
        if (stop) break;
    }
    // The spin: a quarter turn every two ticks, a whoosh on each full turn.
    if (w.frameIndex == 0) {
        w.frameIndex = 1;
        return;
    }
    w.frameIndex = 0;
    w.quarterTurns = UInt16((w.quarterTurns + 1) & 3);
    if (w.quarterTurns == 0 && !w.harmless) PlayLevelSound_GH3(&whipSND[0], FreeChan(), &w.rect, 255, 60, -1, -1);
}

// A crossbow nobody holds slides and tumbles; one hung on a wall only slides.
void MoveCrossbow(Weapon& w)
{
    if (MoveSprite_H(&w, 1)) {
        PlayLevelSound_GH3(&woodClunkSND[1], NextChan(), &w.rect, 255, 60, -1, -1);
        BounceOffWall(w);
    }
    if (w.held) return;
    if (MoveSprite_V(&w, 1)) {
        if (w.velV > 11) {
            PlayLevelSound_GH3(&woodClunkSND[1], NextChan(), &w.rect, 255, 60, -1, -1);
            w.velV = -w.velV / 4;
        } else {
            w.velV = 0;
        }
    }
    if (!CheckFloors(w, 0, 0, 1)) {
        w.velV += 4;
        w.onFloor = 0;
    } else {
        Slow(w.velH);
        w.onFloor = 1;
    }
}

// A dropped morning star lands in its lying picture and bounces.
void MoveFallingStar(Weapon& w)
{
    if (MoveSprite_H(&w, 1)) {
        PlaySound_GH3(&weaponSND[0], NextChan(), &w.drawRect, 255, 60, -1, -1);
        BounceOffWall(w);
    }
    if (CheckFloors(w, 0, 0, 1)) {
        Slow(w.velH);
        return;
    }
    w.velV += 4;
    if (!MoveSprite_V(&w, 1)) return;
    if (w.action == mstarFRAME_ID) PlaySound_GH3(&weaponSND[0], NextChan(), &w.drawRect, 255, 60, -1, -1);
    StartAction(w, mstarfloorFRAME_ID);
    FitRectToFrame(&w.rect, w.CurrentFrame(), 0, -1);
    w.velV = -w.velV / 2;
}

// Every other falling weapon: spins (the swinging kinds), bounces off walls
// and hard landings, comes to rest, and falls again when its floor goes.
void MoveFallingWeapon(Weapon& w)
{
    if (MoveSprite_H(&w, 1)) {
        PlaySound_GH3(&weapdropSND[0], NextChan(), &w.drawRect, 128, 60, -1, -1);
        BounceOffWall(w);
    }
    if (w.onFloor) {
        Slow(w.velH);
        if (!CheckFloors(w, 0, 0, 1)) {
            w.onFloor = 0;
            w.velV = 2;
        }
        return;
    }
    if (Spins(w.action)) {
        const UInt8 p = w.falling;
        w.frameIndex = SInt8(p & 1 ? kSpinFrame : 0);
        w.quarterTurns = UInt16((p - 1) / 2);
        Resize(w, 0, 0);
        w.falling = UInt8(p >= 8 ? 1 : p + 1);
    }
    if (w.platform) w.velV += w.platform->velV;
    if (MoveSprite_V(&w, 1)) {
        if (w.velV > 4) {
            // One voice for the landings, kept until the weapon rests.
            if (!w.channel) w.channel = NextChan();
            PlaySound_GH3(&weapdropSND[0], w.channel, &w.drawRect, 128, 60, -1, -1);
            w.velV = -w.velV / 2;
        } else {
            WeaponOnFloor(w);
        }
    }
    w.velV += 2;
}

// The morning star in the hero's hand follows his step.
void MoveHeldStar(Weapon& w)
{
    const SInt8 f = HERO.frameIndex;
    const bool ducking = HERO.action == duckFRAME_ID;
    if (HERO.action == swingmstarFRAME_ID) {
        w.frameIndex = SInt8(f + 3);
    } else if (ducking) {
        const SInt16 c = CentreX(HERO.rect), t = HERO.rect.top, dir = HERO.facing;
        SInt16 left = 0, top = 0, width = 24;
        if (f == 0 || f == 4) {
            w.frameIndex = 0;
            width = 16;
            left = SInt16(c + 5 * dir - 8);
            top = SInt16(t + 22);
        } else if (f == 1 || f == 3) {
            w.frameIndex = 1;
            left = SInt16(c + 14 * dir - 12);
            top = SInt16(t + 28);
        } else {
            w.frameIndex = 6;
            left = SInt16(c + 10 * dir - 12);
            top = SInt16(t + 33);
        }
        w.rect = Rect{top, left, SInt16(top + 24), SInt16(left + width)};
    } else if (HERO.action == turnforwFRAME_ID) {
        w.frameIndex = f;
    } else if (HERO.action == putawayFRAME_ID) {
        w.frameIndex = 1;
    }
    if (!ducking) AlignSprite(&w, 0, &HERO, 4);
    if (w.striking) {
        HitEnemies(&w, &w.rect, 4, 1);
        ++w.timer;
    }
}

// A lying weapon rides a conveyor belt and drops off its end.
void RideBelt(Weapon& w)
{
    if (w.action == mstarFRAME_ID) w.onFloor = 0;
    if (w.action == mstarfloorFRAME_ID) w.onFloor = 1;
    // A weapon in a hand lies nowhere, whatever its picture.
    if (!w.onFloor || w.master) return;
    const SInt8 dir = CheckBeltRoll(w, 1);
    if (!dir) return;
    const SInt16 c = CentreX(w.rect), bottom = w.rect.bottom;
    if (WallPixel(mainLEVEL, SInt16(c - 4), bottom) != 0 && WallPixel(mainLEVEL, SInt16(c + 4), bottom) != 0) return;
    w.onFloor = 0;
    OffsetSprite_GH(w, SInt16(2 * dir), 4);
    w.velV = 4;
    w.falling = 2;
}
}  // namespace

UInt8 IsWeapon(const SpriteClass* sprite)
{
    for (weapNum = SInt8(_WEAP.Size() - 1); weapNum >= 0; --weapNum)
        if (sprite && sprite == &_WEAP[UInt32(weapNum)]) return 1;
    return 0;
}

void MoveWeapons()
{
    for (weapNum = SInt8(_WEAP.Size() - 1); weapNum >= 0; --weapNum) {
        Weapon& w = _WEAP[UInt32(weapNum)];
        const SInt16 a = w.action;
        if (!w.on || a == whipFRAME_ID || a == splashFRAME_ID) continue;
        // A knife with its thrown flag: the cook's thrown or dropped knife.
        if (a == knifeFRAME_ID && w.marked) {
            MoveCleaver(w);
            if (!w.on) continue;
        }
        if (a == kWeaponCrossbow && !w.master) MoveCrossbow(w);
        if (IsMorningStar(w.action) && w.falling) MoveFallingStar(w);
        if (w.falling && !IsMorningStar(w.action) && w.action != kWeaponCrossbow) MoveFallingWeapon(w);
        if (HERO.weapon == &w && IsMorningStar(w.action) && HERO.action != pickupFRAME_ID) MoveHeldStar(w);
        RideBelt(w);
    }
    // The carried one follows the hero last, and a swing strikes there.
    HeroAlignWeapon();
}

void DropWeapon(SpriteGH* sprite, UInt8 keep, SInt8 dh, SInt8 dv)
{
    if (!sprite) {
        ErrorDialog("The sprite is nil!"_p, "DropWeapon()"_p, 0, 1);
        return;
    }
    Weapon* w = sprite->HasWeapon(0);
    if (!w) return;
    w->carryOver = 0;
    if (sprite == &HERO) {
        heroFILE.info.weaponState = 0;
        heroFILE.info.attackFlag = 0;
        w->drawPass = 0;
        w->carryOver = keep ? 1 : 0;
    }
    WeaponFall(w);
    w->velH = dh;
    w->velV = dv;
    w->facing = Sign(dh);
    w->vDirection = Sign(dv);

    // Out of a solid wall on the carrier's side, a pixel at a time, at its
    // edge toward him and 8 px in. The walk stops at the room's bounds (a
    // room solid to its edge puts the weapon back where it was held).
    const SInt16 side = sprite->facing < 0 ? 1 : -1;
    auto inWall = [w, side] {
        const SInt16 y = CentreY(w->rect);
        const SInt16 edge = side > 0 ? w->rect.left : w->rect.right;
        return WallPixel(mainLEVEL, edge, y) >= kSolidClass ||
               WallPixel(mainLEVEL, SInt16(edge + 8 * side), y) >= kSolidClass;
    };
    const Rect held = w->rect;
    if (!WalkSpriteInRoom(mainLEVEL, *w, side, 0, inWall)) OffsetSprite(*w, SInt16(held.left - w->rect.left), 0);
    sprite->UnlinkWeapon();
}

void WeaponFall(Weapon* w)
{
    if (!w) return;
    w->falling = 1;
    w->velH = w->velV = 0;
    w->onFloor = 0;
    if (Spins(w->action)) {
        w->frameIndex = kSpinFrame;
        w->quarterTurns = 0;
    } else if (w->action == kWeaponCrossbow) {
        // The crossbow slides and tumbles by its own rules.
        w->frameIndex = 0;
        w->quarterTurns = 0;
        w->falling = 0;
    }
    Resize(*w, 0, 0);
}

void WeaponOnFloor(Weapon& w)
{
    w.velV = 0;
    w.onFloor = 1;
    w.channel = nullptr;
    w.frameIndex = w.action == kWeaponSword ? kSwordLyingFrame : kLyingFrame;
    if (w.quarterTurns == 2 || w.quarterTurns == 3) w.flipH = UInt16(w.flipH ? 0 : 1);
    w.quarterTurns = 0;
    Resize(w, 0, -1);
    OffsetSprite(w, 0, -8);
    AdjustSpriteToFloor(w, 0, kFloorClass, 0);
}

void ResetWeapon()
{
    if (weapNum < 0 || weapNum >= SInt8(_WEAP.Size())) return;
    Weapon& w = _WEAP[UInt32(weapNum)];
    w.flipH = w.flipV = 0;
    w.quarterTurns = 0;
    w.falling = 0;
    w.onFloor = 0;
    w.channel = nullptr;
    w.hookPiece = 0;
}

void DropStoredWeapon()
{
    const SInt16 kind = heroFILE.weapon;
    if (kind == kWeaponNone) return;
    StatusWeapon(0, 0);
    statPOW.on = 0;
    if (!FindFreeSlot(_WEAP, weapNum)) return;
    Weapon& w = _WEAP[UInt32(weapNum)];
    w.Reset();
    w.falling = 1;
    if (kind == kWeaponMorningStar) {
        StartAction(w, mstarFRAME_ID);
        w.frameIndex = 1;
    } else if (kind == kWeaponCrossbow) {
        StartAction(w, crossbowFRAME_ID);
        w.quarterTurns = 0;
        w.falling = 0;
    } else if (Spins(kind)) {
        StartAction(w, kind);
        w.frameIndex = kSpinFrame;
    }
    CenterRectToFrame(&w.rect, CentreX(HERO.realRect), CentreY(HERO.realRect), w.CurrentFrame());
    w.Activate();
    if (kind == kWeaponMorningStar) OffsetSprite(w, 0, -4);
}
