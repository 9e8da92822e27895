// The hero against the room mask: his floor probes and the step into the air.
#include <algorithm>
#include <initializer_list>

#include "engine/gfx/Sprites.h"
#include "engine/rooms/Levels.h"
#include "engine/app/Engine.h"
#include "game/creatures/Traps.h"
#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomMechanics.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/Camera.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/render/GameView.h"
#include "engine/rooms/RoomView.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"
#include "game/shell/Startup.h"
#include "platform/QuickDraw.h"

void ResetHero()
{
    // 1. The state saved at room entry; a hedge-maze slice change keeps his
    // health, anything else heals him.
    const SInt8 health = HERO.health;
    HERO = heroSTART;
    HERO.health = inMAZE && mazeSliceCHANGE ? health : SInt8(100);
    mazeSliceCHANGE = 0;
    freeCHOP.shown = freeCHOP.active = 0;
    if (HERO.action == duckFRAME_ID || HERO.action == crawlFRAME_ID) HeroAdjustFloors(6);
    HERO.vDirection = -1;
    HERO.hMoving = HERO.vMoving = 0;
    if (!mac::EmptyRect(&HERO.rect)) {
        if (HERO.action == standFRAME_ID || HERO.action == kStandWithMaceAction) HeroStand();
        HERO.Activate();
    }
    if (HERO.action != slideFRAME_ID) HERO.velH = HERO.velV = 0;

    HeroInfo& info = heroFILE.info;
    info.exitCode = 0;
    info.exitToLevel = 0;
    info.throwing = 0;
    info.throwCharge = 0;
    info.attackFlag = 0;
    if (HERO.actionCode != 255 && HERO.actionCode != 200) HERO.actionCode = 0;
    HERO.nextAction = 0;
    HERO.ropeIndex = UInt8(-1);
    HERO.platform = nullptr;
    HERO.conditionFlags[kCondHealthTimer] = 57;
    if (info.rocks <= 9) info.rocks = 10;
    if (HERO.action != teleportFRAME_ID) HERO.alive = 1;

    for (auto c : {kCondDeathTimer, kCondDrowned, kCondInHay, kCondDrawBehind, kCondFallFlag, kCondDizzyStars,
                   kCondPoisonKind, kCondShieldStruck, kCondScriptedScene})
        HERO.conditionFlags[c] = 0;
    for (auto a : {kActStepSound, kActChopArmTimer, kActStunned, kActDizzyRounds}) HERO.actionFlags[a] = 0;
    HERO.subFrame = 1;
    ResetHeroColors();
    levelEXTRA.switchProgress = 0;
    levelEXTRA.heroCarried = 0;
    animON = 1;
    info.storeToggle = 0;
    HERO.ResetClip();

    // A hero who entered the room climbing up keeps climbing.
    const SInt16 cx = CentreX(HERO.rect);
    const UInt16 ladder = mainLEVEL.GetPiece(4, mainLEVEL.GetPieceNumber(SInt16(cx - 8), SInt16(HERO.rect.top + 12)));
    if ((HERO.action == climbFRAME_ID && (ladder == 2936 || ladder == 2937 || ladder == 2939 || ladder == 2940)) ||
        HERO.action == upstairFRAME_ID)
        HERO.actionFlags[kActAutoClimb] = 1;

    if (HERO.action == chopflyFRAME_ID) {
        CHOP.liftOff = CHOP.propView = CHOP.engineOn = 1;
        CHOP.broken = 0;
        CHOP.driftTarget = 0;
        CHOP.drift = 0;
        // The engine is the second loop sound: the first is the room's own,
        // which the room reset starts on the room's loop channel.
        StopLoopChannel(heroLoopCHAN);
        loopSND[1] = &chopperSND[0];
        StartLoopSound(&chopperSND[0], heroLoopCHAN, 320);
        if (info.gas <= 0 || CHOP.broken) ChopperNoGas();
        HERO.conditionFlags[kCondFlyingMachine] = 1;
    } else {
        HERO.conditionFlags[kCondFlyingMachine] = 0;
    }
    SetHeroReal();
    CheckHeroScroll(1);
    UpdateScrollView(1);
    ReplaceStamps();
    if (HERO.HasWeapon(0)) HeroAlignWeapon();
    if (helpSYST.active) helpSYST.RoomReset();
    if (!morvaskDEFEAT) {
        heroINPUT.Reset();
        inputsLOCK = 0;
    }
    HERO.moveDeltaV = HERO.moveDeltaH = 0;
}

void ResetHeroColors()
{
    HERO.lookup = HERO.conditionFlags[kCondPoisonKind] == 2 ? poisonTABLE : heroFILE.colorTable;
}

void SetHeroReal()
{
    // Rising from the water he is hit-testable even while off or not alive.
    if (waterTABLE && (HERO.lookup == waterTABLE || HERO.altLookup == waterTABLE)) SetSpriteReal(&HERO, 0);
    if (!HERO.on || !HERO.alive) return;
    SetSpriteReal(&HERO, 0);
    if (HERO.action != hangbarFRAME_ID) return;
    // Hanging from a bar, the dangling legs count too.
    const SpritePart& legs = HERO.parts[3];
    const Frame* f = legs.frame;
    if (!f) return;
    Rect r = f->HotRect(0);
    MapRect(&r, &f->frameRect, &legs.rect);
    if (HERO.flipH) {
        const SInt16 dx = SInt16((legs.rect.right - r.right) - (r.left - legs.rect.left));
        r.left = SInt16(r.left + dx);
        r.right = SInt16(r.right + dx);
    }
    Rect& real = HERO.realRect;
    real.left = std::min(real.left, r.left);
    real.top = std::min(real.top, r.top);
    real.right = std::max(real.right, r.right);
    real.bottom = SInt16(std::max(real.bottom, r.bottom) - 2);
}

UInt8 FloorPixel_Hero(SInt16 x, SInt16 y)
{
    const SInt16 c = WallPixel(mainLEVEL, x, y);
    // A knocked-down henchman's body is floor for the living hero.
    if (HERO.alive) {
        for (SInt32 i = 1; i >= 0; --i) {
            if (UInt32(i) >= _HENCH.Size()) continue;
            const Henchman& h = _HENCH[UInt32(i)];
            if (h.on && mac::PtInRect(Point{y, x}, &h.bodyRect)) return UInt8(kFloorClass);
        }
    }
    return UInt8(c);
}

UInt8 HeroCheckFloors(UInt8 setLift, SInt8 alignIndex, SInt8 dy, UInt8 exact)
{
    Point p = GetSpriteFloorPoint(HERO, alignIndex);
    SInt16 down = dy;
    if (HERO.action == runjumpFRAME_ID && !exact) down = SInt16(down + 4);
    // The swaying dizzy frames are probed under the centre they started at.
    if (HERO.action == dizzyFRAME_ID || HERO.action == shakeFRAME_ID) p.h = HERO.wallOffset;
    const SInt16 x = p.h, y = SInt16(p.v + down);

    auto floor = [x](SInt16 v) { return FloorPixel_Hero(x, v) >= kFloorClass; };
    // A foot buried more than 24 pixels deep in the mask does not stand.
    if (floor(y) && !(floor(SInt16(y - 8)) && floor(SInt16(y - 16)) && floor(SInt16(y - 24)))) {
        if (setLift) HERO.platform = nullptr;
        return 1;
    }
    if (HERO.action == climbFRAME_ID) return 0;
    if (!CheckLifts(x, y)) return 0;
    SpriteGH& lift = _LIFT[UInt32(liftNum)];
    if (setLift && HERO.platform != &lift) {
        HERO.platform = &lift;
        if (lift.action == logfloatFRAME_ID) {
            // Landing on a floating log: a splash, and the log dips.
            HERO.actionFlags[kActStepSound] = 2;
            DoSplash(splashFRAME_ID, SInt16(CentreX(lift.rect) + 2), SInt16(lift.rect.bottom + 8), 0, 5, 1, 0x10000);
            lift.velV = 4;
        }
    }
    return 1;
}

void HeroAdjustFloors(SInt8 alignIndex)
{
    const Rect saved = HERO.rect;
    WalkHero(0, 1, saved, [&] { return !HeroCheckFloors(0, alignIndex, 0, 1); });
    WalkHero(0, -1, saved, [&] { return HeroCheckFloors(0, alignIndex, -1, 1) != 0; });
}

UInt8 CheckLanding(UInt8 noLand)
{
    if (levelEXTRA.heroCarried || HERO.conditionFlags[kCondDrowned]) return 0;
    const Rect& bounds = mainLEVEL.bounds;
    if (HERO.action == slideFRAME_ID && (HERO.rect.right > bounds.right || HERO.rect.left < bounds.left)) return 0;
    HERO.auxRect = Rect{0, 0, -1, -1};

    const SInt16 a = HERO.action;
    const SInt8 f = HERO.frameIndex;
    const bool landing = IsAction(a, {jumpFRAME_ID, runjumpFRAME_ID, fallFRAME_ID, fallforwFRAME_ID, fallbackFRAME_ID,
                                      slideFRAME_ID, bonesFRAME_ID, chopflyFRAME_ID, chopturnFRAME_ID, landFRAME_ID,
                                      hitheadFRAME_ID, flyingFRAME_ID}) ||
                         (a == hitwallFRAME_ID && f == 0) || (a == rolloffFRAME_ID && f == 1);
    if (!landing) return 0;
    const bool flying = a == chopflyFRAME_ID || a == chopturnFRAME_ID;
    const bool tested = HERO.velV > 3 || (a == jumpFRAME_ID && f >= 4) || (a == runjumpFRAME_ID && f >= 3) ||
                        (flying && (HERO.velV > 0 || CHOP.drift > 0));
    if (!tested) return 0;

    for (SInt8 point : {SInt8(6), SInt8(7)}) {
        if (point == 7 && !IsValidAlignPoint(&HERO, 7)) break;
        if (HeroCheckFloors(1, point, 0, 0)) {
            HeroAdjustFloors(point);
            if (!noLand) HeroLand(point);
            return 1;
        }
    }
    return 0;
}

void HeroMidAir(UInt8 force)
{
    const Rect& r = HERO.rect;
    const SInt16 cx = CentreX(r);
    HERO.platform = nullptr;
    HERO.fallTop = r.bottom;
    HERO.ropeHandover = cx;

    const SInt16 leftClass = WallPixel(mainLEVEL, SInt16(cx - 8), r.bottom);
    const SInt16 rightClass = WallPixel(mainLEVEL, SInt16(cx + 8), r.bottom);
    const bool leftFloor = leftClass >= kFloorClass, rightFloor = rightClass >= kFloorClass;
    SInt8 frame;
    if (HERO.action == runFRAME_ID || HERO.action == weaprunFRAME_ID || leftFloor || rightFloor || force) {
        // Over the edge: away from the side that still has floor.
        if (rightFloor && !leftFloor) {
            HERO.facing = -1;
            HERO.flipH = 1;
        } else if (leftFloor && !rightFloor) {
            HERO.facing = 1;
            HERO.flipH = 0;
        }
        frame = 0;
        HERO.timer = 5;
        HERO.velH = 8 * HERO.facing;
        HERO.conditionFlags[kCondConveyorPush] = 0;
    } else {
        frame = 1;
        HERO.timer = 4;
        HERO.velH = 0;
    }
    if (HERO.action == shielduseFRAME_ID || HERO.action == shieldturnFRAME_ID) StopLoopChannel(heroLoopCHAN);
    SetHeroAction(midairFRAME_ID, frame, 0, -1);
    HERO.animDir = 1;
    HERO.velV = 0;
    HERO.alive = 1;
    HERO.conditionFlags[kCondDizzyStars] = 0;
    HERO.actionFlags[kActStunned] = 0;
    HERO.nextAction = 0;
}

UInt8 PounderPixel(SInt16 x, SInt16 y)
{
    for (trapNum = SInt8(std::min<UInt32>(_TRAP.Size(), 32) - 1); trapNum >= 0; --trapNum) {
        const SpriteGH& trap = _TRAP[UInt32(trapNum)];
        if (!trap.on || trap.action != pounderFRAME_ID) continue;
        const Rect& r = trap.rect;
        if (x >= r.left + 4 && x < r.right - 4 && y >= r.top && y < r.bottom) return 1;
    }
    return 0;
}

UInt8 WallPixel2(SInt16 x, SInt16 y, UInt8 extraClass)
{
    for (SInt16 layer : {3, 4, 6, 7, 2}) {
        if (UInt32(layer) >= mainLEVEL.piece.Size()) continue;
        const UInt8 c = mainLEVEL.GetMaskPixel8(x, y, layer, 0);
        if (c >= kSolidClass || c == extraClass) return 1;
    }
    return HERO.alive ? PounderPixel(x, y) : 0;
}

namespace {

// A hero who has just let go of a rope, or jumped against a rope stopper,
// drops instead of bumping.
void DropFromRope(SInt8 anchor, bool keepDeltas)
{
    if (keepDeltas)
        OffsetSprite(HERO, 0, 16);
    else
        OffsetSprite_GH(HERO, 0, 16);
    HeroFall(1, anchor);
    AdjustRopeStoppers();
}

// Pushes the hero out of the wall at column `probe` (moving by `step`), hands
// the impact on and keeps a shovel in his hand.
void PushOutOfWall(SInt16 step, SInt16 y, UInt8 extraClass, bool leftSide)
{
    const Rect& r = HERO.rect;
    const SInt16 probeX = leftSide ? SInt16(r.left + 2) : SInt16(r.right - 3);
    const UInt8 high = WallPixel2(probeX, SInt16(r.bottom - 32), extraClass);
    // The wall's face: the first free column beside it on the left, its
    // first column on the right.
    SInt16 wallX = probeX;
    WalkInRoom(mainLEVEL, [&] {
        if (!WallPixel2(wallX, y, extraClass)) return false;
        wallX = SInt16(wallX + step);
        return true;
    });
    const Rect home = HERO.rect;
    const SInt16 homeCentre = HERO.wallOffset;
    const bool out = WalkInRoom(mainLEVEL, [&] {
        if (!WallPixel2(leftSide ? SInt16(HERO.rect.left + 2) : SInt16(HERO.rect.right - 3), y, extraClass))
            return false;
        OffsetSprite(HERO, step, 0);
        HERO.wallOffset = SInt16(HERO.wallOffset + step);
        return true;
    });
    if (!out) {
        OffsetSprite(HERO, SInt16(home.left - HERO.rect.left), 0);
        HERO.wallOffset = homeCentre;
    }
    if (HERO.velH != 0) HeroStopWall(leftSide ? wallX : SInt16(wallX + 1), high);
    if (Weapon* w = HERO.HasWeapon(0); w && w->action == shovelFRAME_ID) AlignSprite(w, 0, &HERO, 0);
}

}  // namespace

UInt8 HeroCheckWalls(SInt8 direction)
{
    const SInt16 a = HERO.action;
    if (a == slideFRAME_ID || a == bumpheadFRAME_ID) return 0;
    if ((IsAction(a, {jumpFRAME_ID, runjumpFRAME_ID, landFRAME_ID}) || (a == midairFRAME_ID && HERO.frameIndex == 0)) &&
        !HERO.HasWeapon(0) && HeroCheckRopes(HERO))
        return 1;

    UInt8 result = 0;
    UInt8 extraClass = UInt8(kSolidClass);
    SInt16 y = SInt16(HERO.rect.top + 4);

    if ((a == fallforwFRAME_ID || a == fallbackFRAME_ID) && !HERO.conditionFlags[kCondInHay] && HERO.alive) {
        const Rect& r = HERO.rect;
        const SInt16 cx = CentreX(r);
        const SInt32 cell = mainLEVEL.GetPieceNumber(cx, SInt16(r.bottom - 16));
        const UInt16 p4 = mainLEVEL.GetPiece(4, cell), p3 = mainLEVEL.GetPiece(3, cell);
        const bool fromLeft = (p4 == 3725 && HERO.velH > 0) || (p3 == 3729 && HERO.velH > 0);
        const bool fromRight = (p4 == 3726 && HERO.velH < 0) || (p3 == 3730 && HERO.velH < 0);
        if (fromLeft || fromRight) {
            Rect clip = mainLEVEL.GetPieceRect(cell);
            const SInt16 cellTop = clip.top, cellBottom = clip.bottom;
            if (p4 == 3725 || p3 == 3729) {
                clip.left = SInt16(clip.left - 64);
                clip.right = SInt16(clip.right - 32);
            } else {
                clip.left = SInt16(clip.left + 32);
                clip.right = SInt16(clip.right + 64);
            }
            clip.top = SInt16(clip.top - 32);
            HERO.velH = std::clamp<SInt32>(HERO.velH, -8, 8);
            DoSplash(hayFRAME_ID, cx, SInt16(cellTop + (cellBottom - cellTop) / 2 + 12), 0, 0, 1, 0x10000);
            HERO.conditionFlags[kCondInHay] = 1;
            HERO.hitDelay = -1;
            HERO.conditionFlags[kCondDizzyStars] = 0;
            HERO.actionFlags[kActStunned] = 0;
            HERO.velV = 0;
            HERO.stepCount = 0;
            HERO.SetClip(&clip);
        }
    }
    if (HERO.conditionFlags[kCondFlyingMachine]) {
        extraClass = UInt8(kFloorClass);
        y = SInt16(y + 16);
    }
    if (IsAction(a, {downstairFRAME_ID, upstairFRAME_ID, ropeturnFRAME_ID, ropeclimbFRAME_ID})) return result;

    const bool jumping = a == jumpFRAME_ID || a == runjumpFRAME_ID;
    for (; y < HERO.rect.bottom - 4 && result == 0; y = SInt16(y + 8)) {
        const Rect& r = HERO.rect;
        if (direction < 1 && WallPixel2(SInt16(r.left + 2), y, extraClass)) {
            if (HERO.prevAction == ropeclimbFRAME_ID) {
                DropFromRope(-1, false);
                return 1;
            }
            PushOutOfWall(1, y, extraClass, true);
            return 1;
        }
        if (jumping && direction < 1 && HERO.velH < 0 &&
            WallPixel(mainLEVEL, SInt16(r.left + 2), y) == kRopeStopperClass &&
            WallPixel(mainLEVEL, SInt16(r.left + 10), y) != kRopeClass) {
            DropFromRope(-1, false);
            return 1;
        }
        if (direction > -1 && WallPixel2(SInt16(r.right - 3), y, extraClass)) {
            if (HERO.prevAction == ropeclimbFRAME_ID) {
                DropFromRope(-1, false);
                return 1;
            }
            PushOutOfWall(-1, y, extraClass, false);
            return 1;
        }
        if (jumping && direction > -1 && HERO.velH > 0 &&
            WallPixel(mainLEVEL, SInt16(r.right - 3), y) == kRopeStopperClass &&
            WallPixel(mainLEVEL, SInt16(r.right - 11), y) != kRopeClass) {
            DropFromRope(1, true);
            result = 1;
            continue;
        }
        for (bossNum = SInt8(std::min<UInt32>(_BOSS.Size(), 3) - 1); bossNum >= 0; --bossNum) {
            const Boss& boss = _BOSS[UInt32(bossNum)];
            if (!boss.on) continue;
            const Rect& g = boss.zoneRect;
            if (direction > 0 && (boss.action == wizreadFRAME_ID || boss.action == wizpageFRAME_ID) &&
                RectsOverlap(HERO.rect, g) && HERO.rect.right > g.right) {
                // The wizard's reading place: he is held out of it.
                if (HERO.velH != 0) HeroStopWall(-1, 0);
                OffsetSprite(HERO, SInt16(g.right - HERO.rect.right), 0);
                result = 1;
            }
            if (direction < 0 && boss.action == witchstirFRAME_ID && RectsOverlap(HERO.rect, g) &&
                HERO.rect.left < g.left) {
                if (HERO.velH != 0) HeroStopWall(1, 0);
                OffsetSprite(HERO, SInt16(g.left - HERO.rect.left), 0);
                result = 1;
            }
        }
        if (HERO.conditionFlags[kCondFlyingMachine]) CheckChopperHazard();
        if (result) break;
    }
    return result;
}

namespace {

// 1 for the end piece of a belt moving left, 2 for one moving right.
SInt8 BeltEnd(UInt16 p)
{
    if (p == 2424 || p == 2427 || p == 2430 || p == 2433) return 1;
    if (p == 2682 || p == 2685 || p == 2688 || p == 2691) return 2;
    return 0;
}
UInt16 PieceAt(SInt8 layer, SInt16 x, SInt16 y)
{
    return mainLEVEL.GetPiece(layer, mainLEVEL.GetPieceNumber(x, y));
}

// Moves the rect of `hero` to centre on (x, y) at its frame's size, the parts
// that are on moved by the same offset (kept in shiftH and shiftV).
void RecentreHero(Hero& hero, SInt16 x, SInt16 y)
{
    const Rect old = hero.rect;
    CenterRectToFrame(&hero.rect, x, y, hero.CurrentFrame());
    hero.shiftH = SInt16(hero.rect.left - old.left);
    hero.shiftV = SInt16(hero.rect.top - old.top);
    for (UInt32 i = 0; i < hero.parts.Size(); ++i)
        if (hero.parts[i].on) mac::OffsetRect(&hero.parts[i].rect, hero.shiftH, hero.shiftV);
}

void AdjustForBelt()
{
    const Rect& r = HERO.rect;
    const SInt16 cx = CentreX(r);
    const SInt16 a = HERO.action;
    const UInt16 belt = PieceAt(6, cx, r.bottom);
    const bool carries =
        !(a == turnbackFRAME_ID && (HERO.nextAction == climbFRAME_ID || HERO.nextAction == pullchainFRAME_ID)) &&
        a != pullchainFRAME_ID;
    SInt8 push = SInt8(HERO.conditionFlags[kCondConveyorPush]);
    const bool onBelt = BeltDirection(belt) != 0;
    if (!onBelt) {
        if (a != jumpFRAME_ID && a != runjumpFRAME_ID && !(!HERO.alive && HERO.frameIndex != 1)) push = 0;
    } else if (!IsAction(a, {jumpFRAME_ID, runjumpFRAME_ID, rolloffFRAME_ID, burnFRAME_ID, shockFRAME_ID}) &&
               !(a == bonesFRAME_ID && HERO.frameIndex < 7) && carries) {
        push = BeltDirection(belt) < 0 ? SInt8(-3) : SInt8(3);
        const SInt16 s = push < 0 ? -1 : 1;
        const SInt16 o = (a == fallforwFRAME_ID || a == fallbackFRAME_ID) ? SInt16(12 * s) : SInt16(0);
        const SInt8 leftKind = BeltEnd(PieceAt(6, SInt16(cx + o - 8), SInt16(r.bottom + 4)));
        const SInt8 rightKind = BeltEnd(PieceAt(6, SInt16(cx + o + 8), SInt16(r.bottom + 4)));
        bool atEnd = leftKind != rightKind && ((leftKind == 2 && push > 0) || (rightKind == 1 && push < 0));
        const SInt16 ahead = WallPixel(mainLEVEL, SInt16(cx + 8 * s + o), SInt16(r.bottom + 4));
        if ((push < 0 && ahead >= kFloorClass && leftKind != 2) || (push > 0 && ahead >= kFloorClass && rightKind != 1))
            atEnd = false;
        const bool lying = !HERO.alive || ((a == fallforwFRAME_ID || a == fallbackFRAME_ID) && HERO.frameIndex >= 3);
        if (atEnd && lying &&
            !IsAction(a, {fallFRAME_ID, bonesFRAME_ID, shockFRAME_ID, shieldturnFRAME_ID, shielduseFRAME_ID})) {
            const Rect cell = mainLEVEL.GetPieceRect(mainLEVEL.GetPieceNumber(cx, SInt16(r.bottom + 4)));
            HERO.facing = push < 0 ? -1 : 1;
            HERO.flipH = HERO.facing < 0 ? 1 : 0;
            HERO.fallTop = r.bottom;
            SetHeroAction(rolloffFRAME_ID, 0, HERO.facing, 1);
            RecentreHero(HERO, SInt16(CentreX(cell) + 15 * HERO.facing),
                         SInt16(cell.top + (cell.bottom - cell.top) / 2 - 13));
            push = 0;
            HERO.velV = HERO.velH = 0;
            HERO.animDir = 1;
        }
    }
    if (!carries) push = 0;
    HERO.conditionFlags[kCondConveyorPush] = UInt8(push);
    OffsetSprite_GH(HERO, push, 0);
    HERO.wallOffset = SInt16(HERO.wallOffset + push);
}

void CheckCheckpoints()
{
    const Rect& r = HERO.rect;
    const SInt16 cx = CentreX(r);
    for (SInt16 dx : {-32, 0, 32}) {
        for (SInt16 dy : {-56, -24, 8}) {
            const SInt32 cell = mainLEVEL.GetPieceNumber(SInt16(cx + dx), SInt16(r.bottom + dy));
            if (mainLEVEL.GetPiece(8, cell) != 3087 || UInt16(cell) == heroFILE.info.checkpointCell) continue;
            heroFILE.info.checkpointCell = UInt16(cell);
            Rect at = mainLEVEL.GetPieceRect(cell);
            CheckOffsetStamp(cell, -1, &at);
            // Down onto the floor under it; over a bottomless shaft it stays.
            const Rect start = at;
            bool past = false;
            const bool found = WalkInRoom(mainLEVEL, [&] {
                if (WallPixel(mainLEVEL, CentreX(at), at.bottom) >= kFloorClass) return false;
                mac::OffsetRect(&at, 0, 1);
                if (at.bottom > mainLEVEL.bounds.bottom) {
                    past = true;
                    return false;
                }
                return true;
            });
            if (past || !found) at = start;
            heroSTART.rect = at;
            heroSTART.action = standFRAME_ID;
            heroSTART.on = 1;
            heroSTART.SetDrawRect();
            const Rect& d = heroSTART.drawRect;
            heroSTART.facing = (d.left + d.right) / 2 > (viewRECT.left + viewRECT.right) / 2 ? -1 : 1;
            heroSTART.flipH = heroSTART.facing < 0 ? 1 : 0;
        }
    }
}

}  // namespace

void AdjustHero()
{
    SInt16 a = HERO.action;
    if ((a == shielduseFRAME_ID || a == shieldturnFRAME_ID) && !HeroCheckFloors(0, 6, 0, 0)) HeroMidAir(0);
    if (levelEXTRA.heroCarried) return;

    // Gravity of a jump.
    a = HERO.action;
    const bool inAir = IsAction(a, {jumpFRAME_ID, runjumpFRAME_ID, fallFRAME_ID}) ||
                       (a == landFRAME_ID && HERO.nextAction == standFRAME_ID);
    if (inAir && HERO.actionCode != catapultFRAME_ID) {
        if (HERO.velV < 12) {
            if (a == jumpFRAME_ID) HERO.velV += 5;
            if (a == runjumpFRAME_ID) HERO.velV += 3;
        }
        if (a == landFRAME_ID && HERO.stepCount == 0 && !HeroCheckFloors(1, 6, 0, 0)) HeroFall(1, 0);
    }

    // Running: tripping over low obstacles and small drops, riding lifts.
    a = HERO.action;
    if (a == runFRAME_ID || a == weaprunFRAME_ID || a == sidestepFRAME_ID) {
        SInt16 cx = CentreX(HERO.rect);
        const SInt16 f = HERO.facing;
        if (!HERO.platform && FloorPixel_Hero(SInt16(cx + 8 * f), SInt16(HERO.rect.bottom - 4)) >= kFloorClass &&
            FloorPixel_Hero(SInt16(cx + 8 * f), SInt16(HERO.rect.bottom - 14)) < kFloorClass) {
            bool henchman = false;
            for (SInt32 i = std::min<SInt32>(SInt32(_HENCH.Size()), 2) - 1; i >= 0; --i) {
                const Henchman& h = _HENCH[UInt32(i)];
                if (h.on && mac::PtInRect(Point{SInt16(HERO.rect.bottom - 4), SInt16(cx + 16 * f)}, &h.rect))
                    henchman = true;
            }
            if (a != sidestepFRAME_ID || henchman) {
                OffsetSprite_GH(HERO, 0, -8);
                HeroTrip();
                if (henchman) HERO.velH += 3 * f;
            }
        }
        cx = CentreX(HERO.rect);
        const SInt16 below = SInt16(HERO.rect.bottom + 12);
        if (FloorPixel_Hero(SInt16(cx + 8 * f), HERO.rect.bottom) < kFloorClass &&
            FloorPixel_Hero(SInt16(cx + 8 * f), below) >= kFloorClass && StairPixel(SInt16(cx + 8 * f), below) == 0 &&
            !HERO.platform)
            HeroTrip();
        cx = CentreX(HERO.rect);
        if (CheckLifts(cx, HERO.rect.bottom)) {
            SpriteGH& lift = _LIFT[UInt32(liftNum)];
            WalkInRoom(mainLEVEL, [&] {
                const SInt16 x = CentreX(HERO.rect), y = SInt16(HERO.rect.bottom - 1);
                if (!mac::PtInRect(Point{y, x}, &lift.realRect)) return false;
                OffsetSprite_GH(HERO, 0, -1);
                return true;
            });
            HERO.platform = &lift;
        } else if (HERO.platform) {
            HERO.platform = nullptr;
            if (HeroCheckFloors(1, 6, 0, 0)) HeroAdjustFloors(6);
        }
    }

    // Pressure plates.
    a = HERO.action;
    if (!SWITCH.on && IsAction(a, {standFRAME_ID, runFRAME_ID, crawlFRAME_ID, weapstandFRAME_ID, weaprunFRAME_ID,
                                   landFRAME_ID, choplandFRAME_ID, kStandWithMaceAction, sidestepFRAME_ID})) {
        const SInt32 cell = mainLEVEL.GetPieceNumber(CentreX(HERO.rect), SInt16(HERO.rect.bottom - 16));
        if (mainLEVEL.GetPiece(4, cell) == 2584) {
            Rect plate = mainLEVEL.GetPieceRect(cell);
            PlayLevelSound_GH3(&plateSND[0], FreeChan(), &plate, 255, 60, 0, 0);
            SetUpdatePiece(4, cell, 2585);
            plate.top = SInt16(plate.bottom - 4);
            SWITCH.rect = plate;
            SWITCH.action = -1;
            SWITCH.cell = cell;
            SWITCH.on = 1;
            const UInt16 stamp = mainLEVEL.GetPiece(8, cell);
            if (stamp >= 1802 && stamp <= 1809) DoSwitchPiece(UInt16(cell), 0);
        }
    }

    HeroCheckGraveDirt(1);

    // Stepping off a ledge into the air.
    a = HERO.action;
    const Rect& r = HERO.rect;
    const SInt16 cx = CentreX(r);
    SInt16 x = cx;
    if (a == jumpFRAME_ID) x = SInt16(cx - 5 * HERO.facing);
    if (HERO.conditionFlags[kCondDizzyStars] || a == shakeFRAME_ID) x = HERO.wallOffset;
    if (HERO.alive && HERO.actionCode != catapultFRAME_ID && FloorPixel_Hero(x, r.bottom) < kFloorClass &&
        IsAction(a, {standFRAME_ID, runFRAME_ID, weapstandFRAME_ID, weaprunFRAME_ID, kStandWithMaceAction,
                     sidestepFRAME_ID, duckFRAME_ID, crawlFRAME_ID, dturnforwFRAME_ID, dturnbackFRAME_ID,
                     shielduseFRAME_ID, dizzyFRAME_ID, shakeFRAME_ID, getupFRAME_ID})) {
        const SInt16 rope = RopePixel(cx, r.bottom);
        const bool held = !HERO.HasWeapon(0) && (rope == kRopeClass || rope == 10) &&
                          WallPixel(mainLEVEL, SInt16(cx - 8), SInt16(r.bottom + 4)) != 0 &&
                          WallPixel(mainLEVEL, SInt16(cx + 8), SInt16(r.bottom + 4)) != 0;
        if (!held && !CheckLifts(x, r.bottom)) HeroMidAir(0);
    }

    // The flying machine's drag.
    a = HERO.action;
    if (a == chopflyFRAME_ID || a == chopturnFRAME_ID || a == chopleanFRAME_ID) {
        auto drag = [](SInt32& v) { v = v > 0 ? std::max<SInt32>(v - 3, 0) : std::min<SInt32>(v + 3, 0); };
        if (!HERO.hMoving) drag(HERO.velH);
        if (!HERO.vMoving) drag(HERO.velV);
    }

    // The ground the creatures compare with.
    if (!(WallPixel(mainLEVEL, CentreX(HERO.rect), HERO.rect.bottom) == 0 &&
          IsAction(a, {jumpFRAME_ID, runjumpFRAME_ID, swingFRAME_ID})))
        HERO.groundV = HERO.rect.bottom;

    AdjustForBelt();
    CheckCheckpoints();

    // The checkpoints of a flight, passed in order.
    if (HERO.conditionFlags[kCondFlyingMachine]) {
        const SInt32 cell = mainLEVEL.GetPieceNumber(CentreX(HERO.realRect), SInt16(viewRECT.bottom - 64));
        const UInt16 p = mainLEVEL.GetPiece(3, cell);
        if (((p == 12884 || p == 6424) && CHOP.checkpoints == 3) ||
            ((p == 13139 || p == 6679) && CHOP.checkpoints == 2)) {
            PlaySound(&checkpointSND, FreeChan(), 60);
            CHOP.checkpoints -= 1;
            heroSTART.facing = HERO.facing;
            heroSTART.flipH = HERO.flipH;
            heroSTART.subFrame = 1;
            SetHeroAction(heroSTART, chopflyFRAME_ID, 0, 0, 0);
            const Rect c = mainLEVEL.GetPieceRect(cell);
            RecentreHero(heroSTART, SInt16(CentreX(c) + 128 * HERO.facing), 128);
            AlignChopperParts_Fly(heroSTART);
        }
    }
}
