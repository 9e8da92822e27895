#include "game/shell/SpritesGH.h"

#include <cstring>

#include "engine/rooms/Levels.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"

void SpriteBaseGH::Activate()
{
    SpriteClass::Activate();
    moveDeltaV = moveDeltaH = 0;
}

void SpriteBaseGH::Reset()
{
    SpriteClass::Reset();
    moveDeltaV = moveDeltaH = 0;
}

void SpriteGH::Reset()
{
    SpriteBaseGH::Reset();
    ResetClip();
    resetRect = homeRect = auxRect = rect;
    wasHit = drawPass = diveState = blastFlag = mutantState = leaving = bounced = 0;
    subFrame = fightState = fadeLevel = 0;
    fallTop = guardCounter = crawlCounter = 0;
    wobble = 0;
    killed = 0;
    momentumStateH = momentumStateV = 0;
    momentumLimitH = momentumLimitV = 0;
    bossFlag = ropeIndex = mutantState2 = broomState = solid = crawlFlag = 0;
    markerCell = -1;
    markerPiece = 0xFFFF;
    genPointH = genPointV = 0;
    henchCounter = 0;
    floatFactor = floatSpeed = 0.0f;
    std::memset(extraFlags, 0, sizeof extraFlags);
    doorValues[0] = doorValues[1] = 0;
    timer = 0;
    tint.Reset();
    goalDh = goalDv = 0;
    lookH = 0;
    gazeOrder = fallSound = 0;
    heldSprite = nullptr;
    weapon = nullptr;
}

// The whole room: a sprite switched on beside the view is drawn once the
// view reaches it (the draw clip is cut to the view at each drawing).
void SpriteGH::ResetClip() { clipRect = mainLEVEL.bounds; }

void SpriteGH::LinkWeapon(Weapon* w)
{
    if (!w || w->master) return;
    weapon = w;
    w->master = this;
}

void SpriteGH::UnlinkWeapon()
{
    if (!weapon) return;
    weapon->master = nullptr;
    weapon = nullptr;
}

Weapon* SpriteGH::HasWeapon(SInt16 kind) const
{
    if (!weapon) return nullptr;
    if (kind > 0 && weapon->action != kind) return nullptr;
    return weapon;
}

void Weapon::Reset()
{
    SpriteBaseGH::Reset();
    falling = onFloor = harmless = carryOver = 0;
    markerCell = 0;
    markerPiece = 0;
    drawPass = 0;
    master = nullptr;
    striking = 0;
    hookPiece = 0;
}

void Hero::Reset()
{
    SpriteGH::Reset();
    aimFrame = aimTimer = aimAngle = 0;
    bombPending = 0;
    probeRect = rect;
    for (UInt8 i = 0; i < kNumConditionFlags; ++i)
        if (i != kCondKeptA && i != kCondKeptB) conditionFlags[i] = 0;
    hitCheck = 0;
    ropeSegment = 0;
    std::memset(actionFlags, 0, sizeof actionFlags);
    runStopped = 0;
    holdSprite = nullptr;
    doorPiece = 0;
    fadeAlpha = 0;
}

void Henchman::Reset()
{
    SpriteGH::Reset();
    lobBoulders = passFloors = 0;
    bodyRect = Rect{0, 0, 0, 0};
    squash = 0;
}

void Boss::Reset()
{
    SpriteGH::Reset();
    zoneRect = Rect{0, 0, 0, 0};
    zoneFlag = 0;
}

void OffsetSprite_GH(SpriteBaseGH& s, SInt16 dh, SInt16 dv)
{
    OffsetSprite(s, dh, dv);
    s.moveDeltaH = SInt16(s.moveDeltaH + dh);
    s.moveDeltaV = SInt16(s.moveDeltaV + dv);
}

namespace {

// The centre of a span, the halving truncated toward zero.
SInt16 Centre(SInt16 low, SInt16 high) { return SInt16(low + SInt16(high - low) / 2); }

}  // namespace

void CalculateMoveDeltaH(SpriteBaseGH& s)
{
    const SInt16 move = SInt16(Centre(s.rect.left, s.rect.right) - Centre(s.oldRect.left, s.oldRect.right));
    s.moveDeltaH = SInt16(s.moveDeltaH + move);
}

void CalculateMoveDeltaV(SpriteBaseGH& s)
{
    const SInt16 move = SInt16(Centre(s.rect.top, s.rect.bottom) - Centre(s.oldRect.top, s.oldRect.bottom));
    s.moveDeltaV = SInt16(s.moveDeltaV + move);
}

void CalculateMoveDelta(SpriteBaseGH& s)
{
    CalculateMoveDeltaH(s);
    CalculateMoveDeltaV(s);
}

bool IsLevel(SInt16 n) { return mainLEVEL.builtIn && levelNUM == n; }

bool IsLevel(const unsigned char* name)
{
    if (!mainLEVEL.builtIn || !name) return false;
    return std::memcmp(levelNAME, name, std::size_t(name[0]) + 1) == 0;
}

void StartPartAction(SpritePart& part, SInt16 action, SInt8 frame)
{
    part.prevAction = part.action;
    part.SetFrame(frameLIST[action]);
    part.action = action;
    part.frameIndex = frame;
    part.stepCount = 0;
    part.spare = 0;
}

void StartAction(SpriteClass& sprite, SInt16 action)
{
    // -130 is the standing action with the morning star, shown with the
    // standing frames; an action that names no frame array changes nothing.
    const SInt16 shown = action == kStandWithMaceAction ? SInt16(standFRAME_ID) : action;
    if (shown < 0 || shown >= kFrameListSize || !frameLIST[shown]) return;
    sprite.prevAction = sprite.action;
    sprite.SetFrame(frameLIST[shown]);
    sprite.action = action;
    sprite.frameIndex = 0;
    sprite.stepCount = 0;
    sprite.DisableParts();
}
