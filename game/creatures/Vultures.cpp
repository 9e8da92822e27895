// The vultures: their logic tick (flight in sub-steps, the fall, the wait and
// the return), the move side of the dive, and their animation tick with the
// animation side of the dive loop.
#include "game/creatures/Vultures.h"

#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/Creatures.h"
#include "game/creatures/Pests.h"
#include "game/creatures/Traps.h"
#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroShared.h"
#include "game/render/GameView.h"
#include "game/render/WaterSplash.h"
#include "game/rooms/ObjectPlacement.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomMechanics.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"

UInt8 diveSound = 0;

namespace {

// The frames of vultdiveFRAME.
constexpr SInt8 kGlide = 0, kSettle = 1, kStraight = 2, kTurn = 3;
// The headings of the straight-flight frame (its quarter turns).
constexpr UInt16 kDown = 0, kBack = 1, kUp = 2, kForward = 3;
constexpr SInt16 kWaiting = -1;

// The fly-in speed on each axis, the dive's straight speed and its turns'.
constexpr SInt32 kFlyIn = 40, kStraightSpeed = 12, kTurnSpeed = 6;
// The largest move of one sub-step in flight and in the fall.
constexpr SInt16 kFlightStep = 12, kFallStep = 8;
constexpr SInt32 kHalfSplash = 0x8000;

bool Wears(const SpriteClass& s, Ptr table)
{
    return table && s.lookup == table;
}

SpriteGH* CurrentVulture()
{
    return pestNum >= 0 && UInt32(pestNum) < _PEST.Size() ? &_PEST[UInt32(pestNum)] : nullptr;
}

void PlayAtDrawRect(SndCommand2* sound, const SpriteClass& s)
{
    PlaySound_GH3(sound, NextChan(), &s.drawRect, 255, 60, -1, -1);
}

// The rect takes the shown frame's unturned size: hAlign 0 keeps the
// horizontal centre; vAlign 0 the vertical centre, negative the bottom.
void Refit(SpriteGH& v, SInt8 vAlign = 0)
{
    if (const Frame* f = v.CurrentFrame()) FitRectToFrame(&v.rect, f, 0, vAlign);
}

// Shows frame f of the shown array, about the rect's centre.
void ShowFrame(SpriteGH& v, SInt8 f)
{
    v.frameIndex = f;
    Refit(v);
}

// Shows frame f of `action` (previous action kept, delay 0, parts off),
// refitted as Refit does.
void ShowAction(SpriteGH& v, SInt16 action, SInt8 f, SInt8 vAlign = 0)
{
    StartAction(v, action);
    v.frameIndex = f;
    Refit(v, vAlign);
}

void CentreOnPerch(SpriteGH& v)
{
    if (const Frame* f = v.CurrentFrame()) CenterRectToFrame(&v.rect, SInt16(v.anchorH), SInt16(v.anchorV), f);
}

// Whether the perch lies in the box of size s about the vulture's centre.
bool PerchInBox(const SpriteGH& v, SInt16 s)
{
    const SInt32 left = CentreX(v.rect) - s / 2, top = CentreY(v.rect) - s / 2;
    return v.anchorH >= left && v.anchorH < left + s && v.anchorV >= top && v.anchorV < top + s;
}

void Move(SpriteGH& v, SInt32 dh, SInt32 dv)
{
    OffsetSprite_GH(v, SInt16(dh), SInt16(dv));
}

void Stop(SInt16* remH, SInt16* remV)
{
    *remH = 0;
    *remV = 0;
}

void DiveCry(const SpriteGH& v)
{
    if (diveSound) return;
    PlayAtDrawRect(&birdSND[1], v);
    diveSound = 1;
}

// From the perch (or on arrival) straight down at the hero: it pulls out 12
// px above his head (44 px above his feet when he is shorter than 32 px),
// and never less than 40 px below where it starts.
void StartDive(SpriteGH& v)
{
    DiveCry(v);
    ShowAction(v, vultdiveFRAME_ID, kStraight);
    v.velV = kStraightSpeed;
    SInt32 pullOut = HERO.rect.top - 12;
    if (pullOut > HERO.rect.bottom - 44) pullOut = HERO.rect.bottom - 44;
    if (pullOut < CentreY(v.rect) + 40) pullOut = CentreY(v.rect) + 40;
    v.fallTop = SInt16(pullOut);
}

// A turn (frame 3) at the given speed; the animation side ends it.
void Turn(SpriteGH& v, SInt32 dh, SInt32 dv)
{
    ShowFrame(v, kTurn);
    v.velH = dh;
    v.velV = dv;
}

// ---------------------------------------------------------------------------
// The move side

void Approach(SpriteGH& v, SInt16* remH, SInt16* remV)
{
    if (v.marked) return;
    // Brakes within 64 px of the perch: 40, 20, then 10.
    if ((v.velH > 10 || v.velH < -10) && PerchInBox(v, 128)) {
        v.velH /= 2;
        v.velV /= 2;
    }
    if (!PerchInBox(v, 32)) return;
    v.flipH = 0;
    v.quarterTurns = 0;
    v.stepCount = 0;
    v.alive = 1;
    if (v.diveState) {
        CentreOnPerch(v);
        v.velH = v.velV = 0;
        v.marked = 0;
        Stop(remH, remV);
        StartDive(v);
        v.diveState = 0;
        return;
    }
    v.velH /= 2;
    v.velV /= 2;
    ShowFrame(v, kSettle);
    v.marked = 1;
    Stop(remH, remV);
    Move(v, v.velH, v.velV);
}

void Settle(SpriteGH& v, SInt16* remH, SInt16* remV)
{
    if (v.marked != 1 || !PerchInBox(v, 8)) return;
    ShowAction(v, vultflapFRAME_ID, SInt8(SubRandom() % 6));
    CentreOnPerch(v);
    v.velH = v.velV = 0;
    v.flipH = 0;
    v.quarterTurns = 0;
    v.marked = 0;
    Stop(remH, remV);
}

// Near a dive bound (within 52 px inside it or 16 px beyond) the pull-out
// turns away from it.
SInt8 PullOutDirection(SInt16 cx)
{
    SInt8 dir = CentreX(HERO.rect) < cx ? SInt8(-1) : SInt8(1);
    if ((dir == 1 && cx > vultMaxRight - 52 && cx <= vultMaxRight + 16) ||
        (dir == -1 && cx < vultMaxLeft + 52 && cx >= vultMaxLeft - 16))
        dir = SInt8(-dir);
    return dir;
}

// Heading forward on the pass: with the loop marked it goes on until it is
// past the hero with its timer run out, or near the dive bound ahead.
bool TurnsUpFromPass(const SpriteGH& v, SInt16 cx)
{
    if (!v.marked) return true;
    const SInt16 hero = CentreX(HERO.rect);
    if (v.facing == -1) return (cx > vultMaxLeft && cx < vultMaxLeft + 36) || (cx < hero && v.timer == 0);
    return (cx > vultMaxRight - 36 && cx < vultMaxRight) || (cx > hero && v.timer == 0);
}

void Straight(SpriteGH& v, SInt16* remH, SInt16* remV)
{
    const SInt16 cx = CentreX(v.rect), cy = CentreY(v.rect);
    const SInt8 dir = v.facing;
    switch (v.quarterTurns) {
    case kDown:
        if (v.marked || (cy <= v.fallTop && v.rect.bottom <= vultMaxBottom - 24)) return;
        v.facing = PullOutDirection(cx);
        v.timer = 4;
        v.flipH = v.facing == -1 ? 1 : 0;
        Turn(v, kTurnSpeed * v.facing, kTurnSpeed);
        v.stepCount = 1;
        v.marked = 1;
        Stop(remH, remV);
        Move(v, v.velH, v.velV);
        return;
    case kBack:
        if (v.marked || !((dir == 1 && cx < v.anchorH + 52) || (dir == -1 && cx > v.anchorH - 52))) return;
        Turn(v, -kTurnSpeed * dir, kTurnSpeed);
        Stop(remH, remV);
        Move(v, -kTurnSpeed * dir, 0);
        return;
    case kUp:
        if (v.marked || cy >= v.anchorV - 24) return;
        Turn(v, -kTurnSpeed * dir, -kTurnSpeed);
        v.stepCount = 1;
        Stop(remH, remV);
        return;
    case kForward:
        if (v.stepCount != 0 || !TurnsUpFromPass(v, cx)) return;
        Turn(v, kTurnSpeed * dir, -kTurnSpeed);
        v.stepCount = 1;
        Stop(remH, remV);
        Move(v, v.velH, v.velV);
        return;
    default: return;
    }
}

// ---------------------------------------------------------------------------
// The logic tick

// One sub-step of at most 12 px toward the end of *rem.
SInt16 SubStep(SInt16* rem)
{
    SInt16 step = *rem;
    if (step > kFlightStep) step = kFlightStep;
    if (step < -kFlightStep) step = SInt16(-kFlightStep);
    *rem = SInt16(*rem - step);
    return step;
}

void Fly(SpriteGH& v)
{
    SInt16 remH = SInt16(v.velH), remV = SInt16(v.velV);
    while (remH != 0 || remV != 0) {
        if (v.action == vultdiveFRAME_ID) MoveVulturesDive(&remH, &remV);
        Move(v, SubStep(&remH), 0);
        Move(v, 0, SubStep(&remV));
    }
}

bool OnFloor(const SpriteGH& v)
{
    return WallPixel(mainLEVEL, CentreX(v.rect), SInt16(v.rect.bottom - 2)) > 139;
}

void Land(SpriteGH& v)
{
    // Out of the floor, 1 px at a time, no higher than the room's top.
    const Rect& room = RoomBounds(mainLEVEL);
    WalkSpriteInRoom(mainLEVEL, v, 0, -1, [&] { return OnFloor(v) && v.rect.top > room.top; });
    PlayAtDrawRect(&splatSND, v);
    ShowAction(v, vultsplatFRAME_ID, 0, -1);
    if (Wears(v, fireTABLE)) {
        // A burnt body's puff is fainter.
        if (DoSmokePuff(CentreX(v.rect), v.rect.bottom) && extraNum >= 0 && UInt32(extraNum) < _EXTRA.Size()) {
            RGBAColor& puff = _EXTRA[UInt32(extraNum)].spriteColor;
            puff.alpha = UInt16(puff.alpha - 8);
        }
    }
    v.velH = v.velV = 0;
}

void Fall(SpriteGH& v)
{
    if (v.velV < 20) v.velV += 4;
    SInt32 rest = v.velV;
    while (rest > 0) {
        const SInt16 step = rest > kFallStep ? kFallStep : SInt16(rest);
        rest -= step;
        Move(v, 0, step);
        if (CheckWaterSplash_Self(v, 0, kHalfSplash, nullptr, 1)) return;
        if (OnFloor(v)) {
            Land(v);
            return;
        }
        if (!RectsOverlap(v.rect, mainLEVEL.bounds)) {
            EnemyOff(&v, -1);
            return;
        }
    }
}

void FlyInAgain(SpriteGH& v)
{
    ShowAction(v, vultdiveFRAME_ID, kGlide);
    CentreOnPerch(v);
    v.facing = SInt8(v.targetSpeed);
    v.velH = kFlyIn * v.facing;
    v.velV = kFlyIn;
    v.flipH = v.facing == -1 ? 1 : 0;
    v.kind = kPestVulture;
    v.marked = 0;
    v.quarterTurns = 0;
    v.lookup = nullptr;
    v.spriteColor.Reset();
    v.on = 1;
    // Out of sight, up and behind the perch on the line that leads to it.
    if (!inMAZE)
        WalkInRoom(mainLEVEL, [&v] {
            if (!RectsOverlap(v.rect, mainLEVEL.viewRect)) return false;
            mac::OffsetRect(&v.rect, SInt16(-v.velH), SInt16(-v.velV));
            return true;
        });
    v.Activate();
    PlayAtDrawRect(&birdSND[0], v);
}

void Wait(SpriteGH& v)
{
    if (helpSYST.active) return;
    if (v.timer2 != 0) --v.timer2;
    if (v.timer2 == 0) FlyInAgain(v);
}

// ---------------------------------------------------------------------------
// The animation side of the dive

void AnimateStraight(SpriteGH& v)
{
    const SInt8 dir = v.facing;
    switch (v.quarterTurns) {
    case kDown:
        if (!v.marked) return;
        Turn(v, kTurnSpeed * dir, kTurnSpeed);
        v.stepCount = 1;
        v.marked = 0;  // the loop ends
        return;
    case kBack:
        if (!v.marked) return;
        Turn(v, -kTurnSpeed * dir, kTurnSpeed);
        v.stepCount = 1;
        return;
    case kUp:
        if (!v.marked) return;
        Turn(v, -kTurnSpeed * dir, -kTurnSpeed);
        v.stepCount = 1;
        return;
    case kForward:
        if (v.timer != 0) --v.timer;
        return;
    default: return;
    }
}

// Frame 2 in the next heading at the given speed, moved by (h, v).
void Head(SpriteGH& s, UInt16 heading, SInt32 dh, SInt32 dv, SInt32 h, SInt32 v)
{
    s.quarterTurns = heading;
    s.velH = dh;
    s.velV = dv;
    ShowFrame(s, kStraight);
    Move(s, h, v);
    s.stepCount = 0;
}

void EndTurn(SpriteGH& v)
{
    const SInt8 dir = v.facing;
    switch (v.quarterTurns) {
    case kDown:
        Head(v, kForward, kStraightSpeed * dir, 0, 0, kTurnSpeed);
        v.stepCount = v.marked ? 0 : 1;
        return;
    case kBack:
        if (v.marked) {
            Head(v, kDown, 0, kStraightSpeed, -kTurnSpeed * dir, 0);
        } else {
            // Home: it glides to the perch at the turn's speed.
            ShowFrame(v, kGlide);
        }
        return;
    case kUp: Head(v, kBack, -kStraightSpeed * dir, 0, 0, -kTurnSpeed); return;
    case kForward: Head(v, kUp, 0, -kStraightSpeed, kTurnSpeed * dir, 0); return;
    default: return;
    }
}

bool DiveStarts()
{
    bool dive = SubRandom() % 200 == 0;
    if (heroFILE.SkillLevel() == 0 && SubRandom() % 100 < 50) dive = false;
    return dive && !helpSYST.active && !HERO.conditionFlags[kCondUntouchable];
}

void Flap(SpriteGH& v)
{
    if (v.marked) return;
    if (DiveStarts()) {
        StartDive(v);
        return;
    }
    v.frameIndex = SInt8(v.frameIndex >= 5 ? 0 : v.frameIndex + 1);
    Refit(v);
}

void AnimateSplat(SpriteGH& v)
{
    if (v.frameIndex < 4) {
        ++v.frameIndex;
        Refit(v, -1);
    } else {
        EnemyOff(&v, -1);
    }
}

void AnimateVulture(SpriteGH& v)
{
    if (Wears(v, fireTABLE)) AnimateSprite_Fire(&v, 0);
    if (v.stepCount != 0) {
        --v.stepCount;
        return;
    }
    switch (v.action) {
    case vultdiveFRAME_ID:
        if (v.frameIndex == kStraight)
            AnimateStraight(v);
        else if (v.frameIndex == kTurn)
            EndTurn(v);
        return;
    case vultflapFRAME_ID: Flap(v); return;
    case vultsplatFRAME_ID: AnimateSplat(v); return;
    case vultfallFRAME_ID:
        if (!v.alive) v.flipH = v.flipH ? 0 : 1;
        return;
    default: return;
    }
}

}  // namespace

void MoveVulturesDive(SInt16* remH, SInt16* remV)
{
    SpriteGH* p = CurrentVulture();
    if (!p || !remH || !remV) return;
    SpriteGH& v = *p;
    switch (v.frameIndex) {
    case kGlide: Approach(v, remH, remV); return;
    case kSettle: Settle(v, remH, remV); return;
    case kStraight: Straight(v, remH, remV); return;
    default: return;
    }
}

void MoveVultures()
{
    SpriteGH* p = CurrentVulture();
    if (!p) return;
    SpriteGH& v = *p;
    switch (v.action) {
    case vultdiveFRAME_ID:
    case vultflapFRAME_ID: Fly(v); break;
    case vultfallFRAME_ID: Fall(v); break;
    case kWaiting: Wait(v); break;
    default: break;
    }
    v.realRect = v.rect;
}

void AnimateVultures()
{
    diveSound = 0;
    for (pestNum = SInt8(_PEST.Size() - 1); pestNum >= 0; --pestNum) {
        SpriteGH& v = _PEST[UInt32(pestNum)];
        if (v.on && v.kind == kPestVulture && !Wears(v, stoneTABLE)) AnimateVulture(v);
    }
    pestNum = -1;
}

void SetVultureDelay(SpriteClass* sprite)
{
    if (!sprite) return;
    static constexpr float kWaitSecs[] = {30.0f, 20.0f, 9.0f, 8.0f};
    SInt32 skill = heroFILE.SkillLevel();
    if (skill < 0) skill = 0;
    if (skill > 3) skill = 3;
    sprite->timer2 = UInt16(GameSecs(kWaitSecs[skill]));
}
