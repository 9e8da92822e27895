// The guards, their crossbow bolts and the doors they come out of.
#include "game/creatures/Guards.h"

#include <initializer_list>

#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Sprites.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/Bolts.h"
#include "game/creatures/FireBlast.h"
#include "game/creatures/Stone.h"
#include "game/creatures/Traps.h"
#include "game/hero/HeroShared.h"
#include "game/render/GameView.h"
#include "game/rooms/RoomProbes.h"
#include "game/rooms/ViewActivation.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"

namespace {

constexpr SInt8 kArmLowered = 1, kArmRaised = 4;
constexpr SInt8 kLyingFrame = 3, kLastWalkFrame = 7, kOpenFrame = 7, kReleaseFrame = 5;
constexpr UInt16 kBurnColourings = 9;  // the fire colouring is set again this often
constexpr SInt16 kNarrowFall = 32;     // a fall frame this wide is widened ...
constexpr SInt16 kFallWidening = 12;   // ... by this much on each side
constexpr SInt16 kSway = 2, kArmBob = 2, kDoorSwing = 4;
constexpr SInt16 kArmSize = 32, kArmReach = 10, kArmDrop = 3;
constexpr UInt16 kDoorWait = 5;
constexpr SInt16 kDoorHalf = 16;
// The guard stepping out of a door stands this far from its spawn point.
constexpr SInt16 kReleaseLeft = 16, kReleaseRight = 15;
constexpr SInt16 kSameLevel = 63;  // a new guard within this of the hero walks away from him

// The walk.
constexpr SInt16 kStep = 3;
constexpr SInt16 kFootReach = 12;  // the feet probe this far ahead
constexpr SInt16 kRaisedReach = 20;
constexpr SInt16 kChest = 32, kFoot = 4, kEdge = 8;
constexpr SInt16 kBandHalf = 40;  // he notices a hero whose bottom is nearer than this
constexpr SInt32 kTurnChance = 200;
constexpr SInt16 kRaisedArmReach = 8;  // a raised crossbow reaches this much further

// Shooting.
constexpr SInt32 kShotChance = 50, kSkill0Chance = 100;
constexpr SInt16 kBoltWidth = 24, kBoltHeight = 4, kBoltSpeed = 20;
constexpr UInt16 kSagTicks = 10;
constexpr UInt16 kShelterMarker = 3084;
constexpr SInt16 kFeetProbe = 8;

constexpr SInt16 kWallClass = 255;

SpriteGH& Guard(SInt8 slot)
{
    return _GUARD[UInt32(slot)];
}

SInt8 ArmStage(const SpriteGH& guard)
{
    return SInt8(guard.subFrame);
}
void SetArmStage(SpriteGH& guard, SInt8 stage)
{
    guard.subFrame = UInt8(stage);
}

bool Is(Ptr table, Ptr wanted)
{
    return table != nullptr && table == wanted;
}

SInt16 RoomMiddle()
{
    const Rect& r = RoomBounds(mainLEVEL);
    return CentreX(r);
}

// The rect takes the size of the current frame, keeping its horizontal
// centre and its bottom.
void Refit(SpriteGH& s)
{
    if (const Frame* frame = s.CurrentFrame()) SetRectToFrame2(&s, frame, 0, -1);
}

// A door keeps its hinge: its right edge facing left, its left edge facing
// right; and its bottom.
void HingeRefit(SpriteGH& door)
{
    if (const Frame* frame = door.CurrentFrame()) SetRectToFrame2(&door, frame, door.facing < 0 ? -1 : 1, -1);
}

// Lowered one pixel at a time until the mask under its bottom centre is a
// floor. The mask probe reads the room's bottom row below the room, so a
// column with no floor stops it at the room's bottom.
void DropToFloor(SpriteGH& s)
{
    const SInt16 bottom = RoomBounds(mainLEVEL).bottom;
    WalkInRoom(mainLEVEL, [&s, bottom] {
        if (s.rect.bottom >= bottom || WallPixel(mainLEVEL, CentreX(s.rect), s.rect.bottom) >= kFloorClass)
            return false;
        OffsetSprite(s, 0, 1);
        return true;
    });
}

void TurnAround(SpriteGH& guard)
{
    guard.facing = SInt8(-guard.facing);
    guard.flipH = guard.flipH ? 0 : 1;
}

// ---------------------------------------------------------------------------
// Animation

void AnimateWalk(SpriteGH& guard)
{
    guard.frameIndex = guard.frameIndex >= kLastWalkFrame ? 0 : SInt8(guard.frameIndex + 1);
    Refit(guard);
    // The sway: back at frames 0, 1, 4, 5, forward at 2, 3, 6, 7.
    const bool back = (guard.frameIndex & 2) == 0;
    OffsetSprite_GH(guard, SInt16((back ? -kSway : kSway) * guard.facing), 0);
}

// Falling (frames 0 to 3), then lying while his timer runs (a timer of -1
// never runs out); a burning guard goes up in smoke instead of getting up.
void AnimateFall(SpriteGH& guard)
{
    if (guard.frameIndex < kLyingFrame) {
        ++guard.frameIndex;
        Refit(guard);
    } else {
        const SInt16 down = SInt16(guard.timer);
        if (guard.burning && !guard.blastFlag) {
            if (guard.timer3 < kBurnColourings) {
                ++guard.timer3;
                guard.lookup = fireTABLE;
            }
            if (down == 0) {
                FireBlast(&guard, 8, 0, 1, nullptr);
                guard.blastFlag = 1;
            }
        }
        if (down > 0) --guard.timer;
        if (guard.timer == 0 && !guard.burning) guard.animDir = -1;
    }
    if (guard.frameIndex == 1 && guard.rect.right - guard.rect.left == kNarrowFall)
        mac::InsetRect(&guard.rect, -kFallWidening, 0);
    if (guard.frameIndex == kLyingFrame && guard.fallSound) {
        PlaySound_GH3(&guardfallSND, guard.channel, &guard.drawRect, 255, 60, -1, -1);
        guard.fallSound = 0;
    }
}

void AnimateGetUp(SpriteGH& guard)
{
    if (guard.frameIndex == 0) {
        StartAction(guard, guardwalkFRAME_ID);
        Refit(guard);
        guard.marked = 0;
        SetArmStage(guard, kArmLowered);
        guard.parts[0].on = 1;
    } else {
        --guard.frameIndex;
        Refit(guard);
    }
}

void AnimateGuard(SpriteGH& guard)
{
    if (guard.on && Is(guard.lookup, fireTABLE)) {
        AnimateSprite_Fire(&guard, 0);
        AnimateSprite_FadeAway(&guard);
    }
    if (!guard.on || Is(guard.lookup, stoneTABLE)) return;
    if (guard.action == guardwalkFRAME_ID)
        AnimateWalk(guard);
    else if (guard.action == guardfallFRAME_ID && guard.animDir > 0)
        AnimateFall(guard);
    else if (guard.action == guardfallFRAME_ID && guard.animDir < 0)
        AnimateGetUp(guard);
}

// Doors on one floor line open one at a time: another door, open at all, on
// exactly the same bottom holds this one shut.
bool HeldShut(SInt8 slot)
{
    const SpriteGH& door = _GDOOR[UInt32(slot)];
    for (UInt32 i = 0; i < _GDOOR.Size(); ++i) {
        const SpriteGH& other = _GDOOR[i];
        if (i != UInt32(slot) && other.on && other.frameIndex != 0 && other.rect.bottom == door.rect.bottom)
            return true;
    }
    return false;
}

void ReleaseGuard(SpriteGH& door, SInt8 slot)
{
    const SInt16 h = SInt16(door.flipH ? door.genPointH + kReleaseRight : door.genPointH - kReleaseLeft);
    if (NewGuard(h, door.genPointV, door.generator, Is(door.lookup, mvguardTABLE) ? 1 : 0)) {
        SpriteGH& guard = Guard(guardNum);
        guard.generator = door.generator;
        guard.genPointH = door.genPointH;
        guard.genPointV = door.genPointV;
    }
    guardNum = slot;
}

void AnimateDoor(SInt8 slot)
{
    SpriteGH& door = _GDOOR[UInt32(slot)];
    if (!door.on) return;
    if (door.timer != 0) {
        --door.timer;
        return;
    }
    if (door.animDir < 0) {
        if (door.frameIndex == 0) {
            door.on = 0;
            return;
        }
        --door.frameIndex;
        HingeRefit(door);
        if (door.frameIndex < 2) OffsetSprite_GH(door, SInt16(-kDoorSwing * door.facing), 0);
        if (door.frameIndex == 1) PlaySound_GH3(&doorSND[1], NextChan(), &door.drawRect, 255, 60, -1, -1);
        return;
    }
    if (door.frameIndex >= kOpenFrame || HeldShut(slot)) return;
    ++door.frameIndex;
    HingeRefit(door);
    if (door.frameIndex == 1 || door.frameIndex == 2) OffsetSprite_GH(door, SInt16(kDoorSwing * door.facing), 0);
    if (door.frameIndex == kReleaseFrame) ReleaseGuard(door, slot);
    if (door.frameIndex == kOpenFrame) {
        door.timer = kDoorWait;
        door.animDir = -1;
    }
}

// ---------------------------------------------------------------------------
// The logic tick

bool HeroIsLeftOf(SInt16 x, const Rect& heroRect)
{
    return CentreX(heroRect) < x;
}
bool HeroIsRightOf(SInt16 x, const Rect& heroRect)
{
    return CentreX(heroRect) > x;
}

// Facing the hero: his centre lies on the side the guard faces.
bool Faces(const SpriteGH& guard, const Rect& heroRect)
{
    const SInt16 x = CentreX(guard.rect);
    return guard.facing < 0 ? HeroIsLeftOf(x, heroRect) : guard.facing > 0 && HeroIsRightOf(x, heroRect);
}

// Turned by the villain's guard's own rule (the raised shield he walks into)
// and by every pounder zone he stands in, each once.
void TurnAtShieldAndPounders(SpriteGH& guard)
{
    if (Is(guard.lookup, mvguardTABLE) && HERO.action == shielduseFRAME_ID && RectsOverlap(guard.realRect, HERO.rect)) {
        TurnAround(guard);
        SetGuardArmPosition();
    }
    for (SInt32 i = SInt32(_TRAP.Size()) - 1; i >= 0; --i) {
        const SpriteGH& trap = _TRAP[UInt32(i)];
        if (trap.on && trap.action == pounderFRAME_ID && RectsOverlap(trap.homeRect, guard.realRect)) {
            TurnAround(guard);
            SetGuardArmPosition();
        }
    }
}

// Whether he turns instead of stepping on: a wall at his chest (further
// ahead with his crossbow up), a step or wall at his feet, no floor ahead,
// the room's edge; or, aware of the hero, now and then when he faces away
// from him (the draw is made only then).
bool MustTurn(const SpriteGH& guard)
{
    const SInt16 extra = ArmStage(guard) > kArmLowered ? kRaisedReach : 0;
    const SInt16 reach = SInt16(kFootReach + extra);
    const SInt16 x = CentreX(guard.rect), bottom = guard.rect.bottom;
    const SInt8 d = guard.facing;
    if (WallPixel(mainLEVEL, SInt16(x + reach * d), SInt16(bottom - kChest)) == kWallClass) return true;
    if (WallPixel(mainLEVEL, SInt16(x + kFootReach * d), SInt16(bottom - kFoot)) >= kFloorClass) return true;
    if (WallPixel(mainLEVEL, SInt16(x + kFootReach * d), SInt16(bottom + kFoot)) == 0) return true;
    if (d < 0 && BoundsPixel(SInt16(guard.rect.left - extra), SInt16(bottom - kEdge)) == 1) return true;
    if (d > 0 && BoundsPixel(SInt16(guard.rect.right + extra), SInt16(bottom - kEdge)) == 1) return true;
    if (!guard.marked || SubRandom() % kTurnChance != 0 || Cond(kCondInHay)) return false;
    const Rect& hero = HERO.realRect;
    return (d > 0 && HeroIsLeftOf(x, hero)) || (d < 0 && HeroIsRightOf(x, hero));
}

// He notices the hero on his floor (their bottoms nearer than 40 px); a
// jumping or sliding hero leaves his awareness as it is.
void Notice(SpriteGH& guard)
{
    if (IsAction(HERO.action, {jumpFRAME_ID, runjumpFRAME_ID, slideFRAME_ID})) return;
    const SInt32 apart = SInt32(HERO.rect.bottom) - guard.rect.bottom;
    const UInt8 aware = apart > -kBandHalf && apart < kBandHalf ? 1 : 0;
    if (aware && !guard.marked) guard.cooldown = UInt16(GameSecs(2.0f));
    guard.marked = aware;
}

void MoveCrossbow(SpriteGH& guard)
{
    if (guard.marked && ArmStage(guard) < kArmRaised) SetArmStage(guard, SInt8(ArmStage(guard) + 1));
    if (!guard.marked && ArmStage(guard) > kArmLowered) SetArmStage(guard, SInt8(ArmStage(guard) - 1));
    SetSpriteReal(&guard, 0);
    if (ArmStage(guard) == kArmRaised) {
        if (guard.facing < 0)
            guard.realRect.left = SInt16(guard.realRect.left - kRaisedArmReach);
        else
            guard.realRect.right = SInt16(guard.realRect.right + kRaisedArmReach);
    }
}

// No guard shoots at a hero whose feet stand in a shelter.
bool HeroSheltered()
{
    const SInt32 cell = mainLEVEL.GetPieceNumber(CentreX(HERO.rect), SInt16(HERO.rect.bottom - kFeetProbe));
    return cell >= 0 && cell < mainLEVEL.NumPieces() && mainLEVEL.GetPiece(8, cell) == kShelterMarker;
}

void Shoot(SpriteGH& guard, SpriteGH& bolt)
{
    bolt.Reset();
    StartAction(bolt, arrowFRAME_ID);
    const Rect& arm = guard.parts[0].rect;
    const SInt16 left = SInt16(CentreX(arm) - kBoltWidth / 2), top = SInt16(arm.top - 2);
    bolt.rect = Rect{top, left, SInt16(top + kBoltHeight), SInt16(left + kBoltWidth)};
    bolt.Activate();
    PlaySound_GH3(&arrowSND, NextChan(), &bolt.drawRect, 255, 60, -1, -1);
    bolt.facing = guard.facing;
    bolt.flipH = guard.flipH;
    bolt.velV = 0;
    bolt.velH = kBoltSpeed * guard.facing;
    bolt.timer = kSagTicks;
    guard.cooldown = UInt16(GameSecs(4.0f));
}

// Once his wait is over he draws his chance every tick (two draws at skill
// 0, where half the chances are lost), whether or not he can shoot.
void TryToShoot(SpriteGH& guard, SpriteGH& bolt)
{
    if (guard.cooldown != 0) {
        --guard.cooldown;
        return;
    }
    bool chance = SubRandom() % kShotChance == 0;
    if (heroFILE.SkillLevel() == 0 && SubRandom() % kSkill0Chance < kSkill0Chance / 2) chance = false;
    const bool able = ArmStage(guard) == kArmRaised && !bolt.on && HERO.alive && Faces(guard, HERO.rect);
    if (chance && able && !HeroSheltered()) Shoot(guard, bolt);
}

void Walk(SpriteGH& guard, SpriteGH& bolt)
{
    TurnAtShieldAndPounders(guard);
    if (MustTurn(guard))
        TurnAround(guard);
    else
        OffsetSprite_GH(guard, SInt16(kStep * guard.facing), 0);
    SetGuardArmPosition();
    Notice(guard);
    MoveCrossbow(guard);
    TryToShoot(guard, bolt);
}

}  // namespace

UInt8 NewGuard(SInt16 h, SInt16 v, SInt8 generator, UInt8 villain)
{
    if (!FindFreeSlot(_GUARD, guardNum)) return 0;
    SpriteGH& guard = Guard(guardNum);
    guard.Reset();
    StartAction(guard, guardwalkFRAME_ID);
    guard.rect = Rect{v, h, v, h};
    Refit(guard);
    const SInt16 x = CentreX(guard.rect), y = CentreY(guard.rect);
    guard.facing = x > RoomMiddle() ? -1 : 1;
    // On the hero's level he starts out walking away from him.
    const SInt32 apart = SInt32(CentreY(HERO.rect)) - y;
    if (apart >= -kSameLevel && apart <= kSameLevel) guard.facing = HeroIsLeftOf(x, HERO.rect) ? 1 : -1;
    DropToFloor(guard);
    guard.Activate();
    guard.flipH = guard.facing < 0 ? 1 : 0;
    guard.marked = 0;
    SetArmStage(guard, kArmLowered);
    guard.alive = 1;
    if (villain) guard.lookup = guard.altLookup = mvguardTABLE;
    SetGuardArmPosition();
    SetSpriteReal(&guard, 0);
    guard.generator = generator;
    if (generator >= 0 && UInt32(generator) < _GENER.Size()) ++_GENER[UInt32(generator)].count;
    return 1;
}

UInt8 NewGuardDoor(SInt16 h, SInt16 v, SInt8 generator)
{
    if (!FindFreeSlot(_GUARD, guardNum)) return 0;
    SpriteGH& door = _GDOOR[UInt32(guardNum)];
    door.Reset();
    door.facing = h > RoomMiddle() ? -1 : 1;
    door.genPointH = h;
    door.genPointV = v;
    door.rect = Rect{SInt16(v - kDoorHalf), SInt16(h - kDoorHalf), SInt16(v + kDoorHalf), SInt16(h + kDoorHalf)};
    StartAction(door, doorFRAME_ID);
    HingeRefit(door);
    DropToFloor(door);
    // It stands behind the spawn point, away from the room's middle.
    OffsetSprite_GH(door, SInt16(-door.facing * (door.rect.right - door.rect.left)), 0);
    door.Activate();
    door.animDir = 1;
    door.flipH = door.facing < 0 ? 1 : 0;
    door.generator = generator;
    return 1;
}

void SetGuardArmPosition()
{
    if (guardNum < 0 || UInt32(guardNum) >= _GUARD.Size()) return;
    SpriteGH& guard = Guard(guardNum);
    SpritePart& arm = guard.parts[0];
    const SInt8 d = guard.facing;
    const SInt16 left = SInt16(CentreX(guard.rect) + kArmReach * d - kArmSize / 2);
    const SInt16 top = SInt16(CentreY(guard.rect) - kArmSize / 2 + kArmDrop);
    arm.rect = Rect{top, left, SInt16(top + kArmSize), SInt16(left + kArmSize)};
    // The arm bobs with the walk.
    SInt16 bob = 0;
    if (guard.frameIndex == 1 || guard.frameIndex == 5) bob = SInt16(kArmBob * d);
    if (guard.frameIndex == 3 || guard.frameIndex == 7) bob = SInt16(-kArmBob * d);
    arm.rect.left = SInt16(arm.rect.left + bob);
    arm.rect.right = SInt16(arm.rect.right + bob);
    arm.on = 1;
}

void AnimateGuards()
{
    for (guardNum = SInt8(_GUARD.Size() - 1); guardNum >= 0; --guardNum) {
        const SInt8 slot = guardNum;
        AnimateGuard(Guard(slot));
        AnimateDoor(slot);
    }
}

void MoveGuards()
{
    for (guardNum = SInt8(_GUARD.Size() - 1); guardNum >= 0; --guardNum) {
        SpriteGH& guard = Guard(guardNum);
        SpriteGH& bolt = _ARROW[UInt32(guardNum)];
        if (guard.on) {
            if (Is(guard.lookup, stoneTABLE))
                MoveEnemy_Stoned(&guard, 65536);
            else if (guard.action == guardwalkFRAME_ID)
                Walk(guard, bolt);
        }
        CheckSpriteBounds(&guard);
        if (bolt.on) MoveGuardBolt(&bolt);
    }
}
