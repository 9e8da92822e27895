// The henchmen: the pool's ticks, falls and bodies, the whip henchman; their
// blows and the swinging blade against the hero.
#include "game/creatures/Henchmen.h"

#include <cstdlib>

#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/LooseWeapons.h"
#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/render/StatusBar.h"
#include "game/rooms/Activators.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameRecords.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"
#include "platform/QuickDraw.h"

namespace {

static_assert(henchstandFRAME_ID == 281 && henchfallFRAME_ID == 282 && henchgetupFRAME_ID == 283);
static_assert(henchthrowFRAME_ID == 284 && henchwhipFRAME_ID == 285 && whipFRAME_ID == 316);
static_assert(s_henchswingFRAME_ID == 290 && b_henchswingFRAME_ID == 33 && b_henchgrabFRAME_ID == 32 &&
              b_henchfallFRAME_ID == 37);
static_assert(standFRAME_ID == 154 && runFRAME_ID == 155 && weapstandFRAME_ID == 197 && weaprunFRAME_ID == 204);
static_assert(weaphitFRAME_ID == 222 && jumpFRAME_ID == 158 && runjumpFRAME_ID == 156 && bladehangFRAME_ID == 220);
static_assert(swingmstarFRAME_ID == 193 && weapblockFRAME_ID == 221 && weapswingFRAME_ID == 205 &&
              weapduckFRAME_ID == 206 && dizzyFRAME_ID == 166 && bumpwallFRAME_ID == 224 && hitwallFRAME_ID == 223);
static_assert(crossbowFRAME_ID == 334);

// Henchman kinds.
constexpr UInt8 kWhipKind = 0, kRockKind = 1, kShovelKind = 2, kFighterKind = 3, kCookKind = 4;
// The hit kind of a thrown weapon: a henchman it fells gets up again.
constexpr UInt8 kThrownHit = 4;
constexpr SInt8 kFullHealth = 100;

// The fall: four frames, then the rest on the ground before a stunned
// henchman rises.
constexpr SInt8 kLastFallFrame = 4;
constexpr SInt8 kLandFrame = 3;
constexpr UInt16 kGroundTicks = 110;
// The whip's frames: 0 to 7 while he whips (7 the lash), 8 as he falls; it
// swings out 13 px in its direction when it reaches 9.
constexpr SInt8 kLashFrame = 7, kFallingWhipFrame = 8, kWhipOutFrame = 9;
constexpr SInt16 kWhipOut = 13;
// The get-up: frames 0 to 5; from frame 3 on the whip follows.
constexpr SInt8 kLastGetUpFrame = 5, kWhipGetUpFrom = 3;

// The whip henchman's choice: the hero is near within 16 px of his floor
// line and 160 px across; a rest of 30 ticks between bouts of two lashes.
constexpr SInt32 kNearRise = 16, kNearReach = 160;
constexpr UInt16 kRestTicks = 30, kLashesPerBout = 2;
// The lash reaches the slaves when the piece 64 px ahead of the whip is one
// of theirs.
constexpr SInt16 kLashReach = 64;
constexpr UInt16 kSlavesPieceA = 4297, kSlavesPieceB = 4298;
constexpr UInt8 kStruckPose = 1, kStruckTicks = 2;

// The hero's steps in which a henchman's body neither hurts nor pushes him.
constexpr SInt16 kGuardedSteps[] = {swingmstarFRAME_ID, weapblockFRAME_ID, weapswingFRAME_ID, weapduckFRAME_ID,
                                    dizzyFRAME_ID,      bumpwallFRAME_ID,  hitwallFRAME_ID};
constexpr int kBodyArmour = 1;
// A blow costs this much, or kArmouredBlow with the body armour.
constexpr SInt16 kBlow = 20, kArmouredBlow = 10;
constexpr SInt8 kWhipStun = -45;

Henchman* Current()
{
    return henchNum >= 0 && UInt32(henchNum) < _HENCH.Size() ? &_HENCH[UInt32(henchNum)] : nullptr;
}

void PlayAt(SndCommand2* sound, MixerChannel* voice, const SpriteClass& s)
{
    PlaySound_GH3(sound, voice, &s.drawRect, 255, 60, -1, -1);
}

// The rect takes the size of the current frame, keeping its centre across
// (or, by direction, the edge behind it) and its bottom.
void FitToFrame(SpriteClass& s, SInt8 hAlign = 0)
{
    if (const Frame* frame = s.CurrentFrame()) SetRectToFrame2(&s, frame, hAlign, -1);
}
void ShowFrame(SpriteClass& s, SInt8 frame)
{
    s.frameIndex = frame;
    FitToFrame(s);
}
void SwitchTo(SpriteClass& s, SInt16 action)
{
    StartAction(s, action);
    FitToFrame(s);
}

Weapon* WhipOf(const Henchman& h)
{
    return h.HasWeapon(whipFRAME_ID);
}

// The way a blow from `r` throws the hero: away from it.
SInt8 Knock(const Rect& r)
{
    return CentreX(r) > CentreX(HERO.realRect) ? -1 : 1;
}

// ---- The whip henchman

// A step of the whip henchman: his frame (fitted), a move across, the
// step's delay, and the whip at its frame, aligned on his hand. Without a
// whip only he moves.
struct WhipStep {
    Henchman& h;
    Weapon* whip;

    void Take(SInt8 frame, SInt16 move, UInt16 delay, SInt8 whipFrame) const
    {
        ShowFrame(h, frame);
        if (move) OffsetSprite(h, SInt16(move * h.facing), 0);
        h.stepCount = SInt16(delay);
        ShowWhip(whipFrame);
    }
    void ShowWhip(SInt8 whipFrame) const
    {
        if (!whip) return;
        whip->frameIndex = whipFrame;
        AlignSprite(whip, 0, &h, 4);
    }
    // The whip hangs back, mirrored against him, at rest.
    void RestWhip() const
    {
        if (!whip) return;
        whip->flipH = h.flipH ? 0 : 1;
        ShowWhip(0);
    }
};

void Face(Henchman& h, SInt16 target)
{
    const bool right = CentreX(h.realRect) < target;
    h.flipH = right ? 0 : 1;
    h.facing = right ? 1 : -1;
}

// Standing: frame 0 picks a target and faces it, frame 1 starts a bout or,
// after one, the rest.
void WhipStand(const WhipStep& step)
{
    Henchman& h = step.h;
    if (h.frameIndex == 0) {
        const bool near = std::abs(HERO.groundV - SInt32(h.rect.bottom)) <= kNearRise &&
                          std::abs(SInt32(CentreX(HERO.realRect)) - CentreX(h.realRect)) <= kNearReach;
        if (near)
            Face(h, CentreX(HERO.realRect));
        else if (SLAVES.present)
            Face(h, CentreX(SLAVES.trigger));
        else
            return;
        if (step.whip) step.whip->flipH = h.flipH;
        step.Take(1, 0, 1, 1);
        return;
    }
    if (h.marked) {
        SwitchTo(h, henchwhipFRAME_ID);
        h.stepCount = 1;
        step.ShowWhip(2);
        return;
    }
    step.Take(0, 0, kRestTicks, 0);
    step.RestWhip();
    h.marked = 1;
    h.timer3 = kLashesPerBout;
}

// The slaves cry out when the lash lands on their piece.
void LashSlaves(Henchman& h, const Weapon* whip)
{
    if (!whip) return;
    const SInt16 x = SInt16(CentreX(whip->rect) + kLashReach * h.facing);
    const SInt32 cell = mainLEVEL.GetPieceNumber(x, h.rect.top);
    if (cell < 0 || cell >= mainLEVEL.NumPieces()) return;
    const UInt16 piece = mainLEVEL.GetPiece(4, cell);
    if (piece != kSlavesPieceA && piece != kSlavesPieceB) return;
    PlayLevelSound_GH3(&slavesSND, h.channel, &SLAVES.heads[1], 255, 60, -1, -1);
    SLAVES.state = 0;
    SLAVES.pose = kStruckPose;
    SLAVES.countdown = kStruckTicks;
}

// Whipping: frames 1 to 5 wind up, crack and lash (marked 1), then the whip
// comes back through frames 2 to 0 (marked 0), once more for the second
// lash of the bout.
void WhipLash(const WhipStep& step)
{
    Henchman& h = step.h;
    switch (h.frameIndex) {
    case 0:
        if (h.marked) {
            step.Take(1, 0, 10, 3);
        } else {
            SwitchTo(h, henchstandFRAME_ID);
            step.Take(1, 0, 0, 1);
        }
        break;
    case 1:
        if (h.marked)
            step.Take(2, -1, 1, 4);
        else
            step.Take(0, 0, 1, 2);
        break;
    case 2:
        if (h.marked) {
            step.Take(3, -4, 1, 5);
        } else {
            const bool again = h.timer3 > 0;
            if (again) h.marked = 1;
            step.Take(1, 1, again ? 5 : 1, 3);
        }
        break;
    case 3:
        h.channel = NextChan();
        if (step.whip) PlayAt(&whipSND[0], h.channel, h);
        step.Take(4, 11, 1, 6);
        break;
    case 4:
        if (step.whip) PlayAt(&whipSND[1], h.channel, h);
        if (h.timer3 > 0) --h.timer3;
        step.Take(5, 3, 1, kLashFrame);
        break;
    case 5:
        LashSlaves(h, step.whip);
        step.Take(2, -10, 1, 4);
        h.marked = 0;
        break;
    default: break;
    }
}

// Getting up: frames 0 to 5, the whip following from frame 3; then he
// stands whole again after a rest.
void GetUp(Henchman& h)
{
    Weapon* whip = WhipOf(h);
    if (h.frameIndex < kLastGetUpFrame) {
        ShowFrame(h, SInt8(h.frameIndex + 1));
        h.stepCount = 1;
        if (h.frameIndex >= kWhipGetUpFrom && whip) {
            ++whip->frameIndex;
            if (h.frameIndex == kLastGetUpFrame)
                AlignSprite(whip, 0, &h, 4);
            else
                FitToFrame(*whip, whip->facing);
        }
        return;
    }
    h.health = kFullHealth;
    SwitchTo(h, henchstandFRAME_ID);
    h.stepCount = kRestTicks;
    WhipStep{h, whip}.RestWhip();
}

}  // namespace

void MoveHenchmen()
{
    for (SInt32 i = SInt32(_HENCH.Size()) - 1; i >= 0; --i) {
        Henchman& h = _HENCH[UInt32(i)];
        if (!h.on) continue;
        henchNum = SInt8(i);
        if (h.cooldown > 0) --h.cooldown;  // throwDelay
        switch (h.kind) {
        case kWhipKind: MoveWhipHench(); break;
        case kRockKind:
        case kFighterKind: MoveRockHenchmen(); break;
        case kShovelKind: MoveShovelHenchmen(); break;
        default: break;  // the cook works in the animation tick
        }
    }
    henchNum = -1;
}

void AnimateHenchmen()
{
    for (SInt32 i = SInt32(_HENCH.Size()) - 1; i >= 0; --i) {
        Henchman& h = _HENCH[UInt32(i)];
        if (!h.on || h.kind == kWhipKind) continue;
        henchNum = SInt8(i);
        if (h.stepCount > 0) {
            --h.stepCount;
            continue;
        }
        switch (h.kind) {
        case kRockKind:
        case kFighterKind:
            if (h.action == henchstandFRAME_ID || h.action == henchthrowFRAME_ID)
                AnimateHenchmen_Throwing();
            else if (h.action >= b_henchgrabFRAME_ID && h.action <= b_henchfallFRAME_ID)
                AnimateHenchmen_Fighting();
            else if (h.action == henchfallFRAME_ID)
                HenchFall();
            else if (h.action == henchgetupFRAME_ID)
                GetUp(h);  // a stunned thrower gets up as the whip henchman does
            break;
        case kShovelKind: AnimateShovelHenchmen(); break;
        case kCookKind: AnimateCookHenchmen(); break;
        default: break;
        }
    }
    henchNum = -1;
}

void MoveRockHenchmen()
{
    const Henchman* h = Current();
    if (!h) return;
    if (h->action == henchstandFRAME_ID) HenchCheckGrabWeapon();
    if (h->kind == kFighterKind) Henchmen_FightMove();
}

void HenchFall()
{
    Henchman* hp = Current();
    if (!hp) return;
    Henchman& h = *hp;
    if (h.squash > 0) {
        if (h.squash == 1) OffsetSprite_GH(h, 0, -1);
        --h.squash;
    }
    if (h.timer > 0) {
        --h.timer;
        return;
    }
    if (h.frameIndex < kLastFallFrame) {
        ShowFrame(h, SInt8(h.frameIndex + 1));
        h.stepCount = 1;
        if (h.frameIndex == kLandFrame) PlayAt(&hlandSND, NextChan(), h);
        if (h.frameIndex == kLastFallFrame) h.timer = kGroundTicks;
        if (Weapon* whip = WhipOf(h)) {
            ++whip->frameIndex;
            FitToFrame(*whip, whip->facing);
            if (whip->frameIndex == kWhipOutFrame) OffsetSprite(*whip, SInt16(kWhipOut * whip->facing), 0);
        }
        return;
    }
    // Only a thrown weapon's blow leaves him stunned; he rises.
    if (h.killed == kThrownHit && h.action == henchfallFRAME_ID) {
        SwitchTo(h, henchgetupFRAME_ID);
        h.alive = 1;
        h.bodyRect = Rect{0, 0, 0, 0};
    }
}

void MoveWhipHench()
{
    Henchman* hp = Current();
    if (!hp) return;
    Henchman& h = *hp;
    if (h.stepCount > 0) {
        --h.stepCount;
        return;
    }
    // A henchman placed when every weapon slot was taken has no whip: he
    // goes through his steps and cracks nothing.
    const WhipStep step{h, WhipOf(h)};
    switch (h.action) {
    case henchstandFRAME_ID: WhipStand(step); break;
    case henchwhipFRAME_ID: WhipLash(step); break;
    case henchfallFRAME_ID: HenchFall(); return;
    case henchgetupFRAME_ID: GetUp(h); return;
    default: return;
    }
    SetSpriteReal(&h, 0);
}

void KillWhipHench(UInt8 hitKind)
{
    Henchman* hp = Current();
    if (!hp) return;
    Henchman& h = *hp;
    PlayAt(&hkillSND, NextChan(), h);
    HenchDropBoulder(&h);
    SwitchTo(h, henchfallFRAME_ID);
    // He falls on the column he was placed on, wherever his lashes took him.
    if (const Frame* frame = h.CurrentFrame()) {
        Rect centred = h.rect;
        CenterRectToFrame(&centred, CentreX(h.extraRect), CentreY(h.rect), frame);
        const SInt16 dh = SInt16(centred.left - h.rect.left);
        h.rect = centred;
        for (UInt32 i = 0; i < h.parts.Size(); ++i)
            if (h.parts[i].on) mac::OffsetRect(&h.parts[i].rect, dh, 0);
    }
    h.stepCount = hitKind == kThrownHit ? 4 : 0;
    h.timer = 0;
    h.alive = 0;
    h.killed = hitKind;  // deathCause
    if (Weapon* whip = WhipOf(h)) {
        whip->frameIndex = kFallingWhipFrame;
        whip->flipH = h.flipH;
        whip->facing = h.flipH ? -1 : 1;
        AlignSprite(whip, 0, &h, 4);
    }
    // The hero puts his weapon away once his step allows it.
    const Weapon* held = HERO.HasWeapon(0);
    if (held && held->action != crossbowFRAME_ID && !helpSYST.active && heroFILE.weapon == 0) {
        heroFILE.info.weaponRequest = 1;
        HERO.timer = 1;
    }
    h.bodyRect = Rect{SInt16(h.rect.bottom - 8), h.rect.left, h.rect.bottom, h.rect.right};
}

UInt8 CheckHenchmanPosition(Rect* rect)
{
    for (henchNum = SInt8(_HENCH.Size() - 1); henchNum >= 0; --henchNum) {
        const Henchman& h = _HENCH[UInt32(henchNum)];
        if (!h.on || h.rect.bottom != HERO.rect.bottom) continue;
        if (rect) *rect = h.rect;
        return 1;
    }
    return 0;
}

namespace {

bool Armoured()
{
    return heroFILE.armor[kBodyArmour] != 0;
}

// A blow of the weapon he swings, at its striking frame.
void WeaponBlow(Henchman& h)
{
    if (h.action != s_henchswingFRAME_ID && h.action != b_henchswingFRAME_ID) return;
    if (h.animDir != 1 || h.frameIndex != 2) return;
    const Weapon* weapon = h.HasWeapon(0);
    if (!weapon) return;
    Rect blow = weapon->rect;
    mac::OffsetRect(&blow, SInt16(-4 * h.facing), -2);
    if (!RectsOverlap(blow, HERO.realRect)) return;
    if (HERO.action == standFRAME_ID || HERO.action == runFRAME_ID) {
        HeroStand();
        AlignNextAction(&HERO, weaphitFRAME_ID, 0, 3, -1);
    }
    if (HERO.action == weapstandFRAME_ID || HERO.action == weaprunFRAME_ID) {
        HeroStand();
        AlignNextAction(&HERO, weaphitFRAME_ID, 0, 6, -1);
    }
    PlayAt(&pummelSND, NextChan(), HERO);
    if (HERO.action != jumpFRAME_ID && HERO.action != runjumpFRAME_ID) HERO.velH = HERO.velV = 0;
    if (Weapon* own = HERO.HasWeapon(0)) own->drawPass = 0;
    if (Armoured()) {
        HeroHealth(-kArmouredBlow);
    } else {
        PlayAt(&deathSND[1], heroCHAN, HERO);
        HeroHealth(-kBlow);
    }
    if (HERO.health <= 0)
        HeroKill(h.facing);
    else if (Armoured())
        StatusArmor(kBodyArmour, 1, 1);
    h.stepCount = 2;
    h.animDir = -1;
    h.marked = HERO.health > 0 ? 1 : 0;
}

// Walking into him: the shovel henchman and the fighter stand like a wall,
// the others kill.
void BodyContact(Henchman& h)
{
    for (SInt16 step : kGuardedSteps)
        if (HERO.action == step) return;
    const bool touching = (h.alive && RectsOverlap(h.realRect, HERO.realRect)) ||
                          (h.kind == kWhipKind && h.action == 0 && h.frameIndex == kLashFrame &&
                           RectsOverlap(h.auxRect, HERO.realRect));
    if (!touching) return;
    const SInt8 knock = Knock(h.realRect);
    if (h.kind != kShovelKind && h.kind != kFighterKind) {
        HeroKill(knock);
        return;
    }
    HeroBounce(knock, &h.realRect);
    // He ends just clear of the henchman, on the side he faces away from.
    const SInt16 way = HERO.facing == -1 ? 1 : HERO.facing == 1 ? -1 : 0;
    if (!way) return;
    WalkInRoom(mainLEVEL, [&] {
        const bool inside = way > 0 ? HERO.realRect.left < h.realRect.right : HERO.realRect.right > h.realRect.left;
        if (!inside) return false;
        OffsetSprite_GH(HERO, way, 0);
        mac::OffsetRect(&HERO.realRect, way, 0);
        return true;
    });
}

// The lash of his whip at its striking frame.
void WhipCrack(const Henchman& h)
{
    const Weapon* whip = h.HasWeapon(0);
    if (!whip || whip->action != whipFRAME_ID || whip->frameIndex != kLashFrame) return;
    if (!RectsOverlap(whip->rect, HERO.realRect)) return;
    const SInt8 knock = Knock(h.realRect);
    if (!Armoured()) {
        HeroKill(knock);
        return;
    }
    // The armour's glow wards off a second lash.
    if (statARMOR[kBodyArmour].on) return;
    if (HeroStun(knock, kWhipStun) == 1) {
        StatusArmor(kBodyArmour, 1, 1);
        HERO.actionFlags[kActStunned] = 0;
    }
}

}  // namespace

void HeroHitHench()
{
    Henchman* h = Current();
    if (!h) return;
    WeaponBlow(*h);
    BodyContact(*h);
    WhipCrack(*h);
}

void HeroHitSwingBlade()
{
    DropWeapon(&HERO, 1, 0, 0);
    PlayAt(&tripSND, heroCHAN, HERO);
    StartAction(HERO, bladehangFRAME_ID);
    if (const Frame* frame = HERO.CurrentFrame()) SetRectToFrame2(&HERO, frame, 0, 0);
    // He hangs facing the blade.
    const bool right = CentreX(swingBLADE.hitRect) > CentreX(HERO.realRect);
    HERO.flipH = right ? 0 : 1;
    HERO.facing = right ? 1 : -1;
    HeroDeath();
    HERO.velH = HERO.velV = 0;
}
