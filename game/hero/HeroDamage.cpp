// The hero's damage: killed, stunned, tripped, squashed, sent falling, the
// death countdown and the screen shake; and the landing that judges a fall
// by its height.
#include <algorithm>
#include <cstdlib>

#include "engine/gfx/Sprites.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/Breakables.h"
#include "game/creatures/Creatures.h"
#include "game/creatures/Effects.h"
#include "game/creatures/HeroHits.h"
#include "game/creatures/Henchmen.h"
#include "game/creatures/LooseWeapons.h"
#include "game/creatures/Swings.h"
#include "game/creatures/Traps.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroItems.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/render/GameView.h"
#include "game/rooms/RoomMechanics.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"
#include "game/shell/Startup.h"

namespace {

constexpr SInt16 kKillFallStart = -1000;
// A fall of more than this hurts; of more than kDeadlyFall kills.
constexpr SInt16 kHardFall = 35;
constexpr SInt16 kDeadlyFall = 87;

void HeroSound(SndCommand2* sound)
{
    PlaySound_GH3(sound, heroCHAN, &HERO.drawRect, 255, 60, 0, 0);
}

bool OnStairs()
{
    return HERO.action == downstairFRAME_ID || HERO.action == upstairFRAME_ID;
}

// The rect 64 x 48 centred on the centre of the collision rect: the hero
// let go of the swing.
void LeaveSwing()
{
    const SInt16 x = CentreX(HERO.realRect), y = CentreY(HERO.realRect);
    HERO.rect = Rect{SInt16(y - 24), SInt16(x - 32), SInt16(y + 24), SInt16(x + 32)};
}

// A wall class of 252 or more in the nine points ahead, over and behind
// the head, rows from the highest down and the point ahead first in a row.
bool CeilingOverHead()
{
    const SInt16 c = CentreX(HERO.rect), f = HERO.facing, t = HERO.rect.top;
    const SInt16 columns[] = {SInt16(c + 14 * f), c, SInt16(c - 6 * f)};
    for (SInt16 row : {SInt16(t - 16), SInt16(t - 8), t})
        for (SInt16 x : columns)
            if (WallPixel(mainLEVEL, x, row) >= kSolidClass) return true;
    return false;
}

bool UnderLowCeiling()
{
    switch (HERO.action) {
    case bumpheadFRAME_ID: return true;
    case duckFRAME_ID:
    case crawlFRAME_ID:
    case weapduckFRAME_ID:
    case duckpickupFRAME_ID:
    case dturnforwFRAME_ID:
    case dturnbackFRAME_ID:
    case placebombFRAME_ID: return CeilingOverHead();
    default: return false;
    }
}

// Knocked over toward dir from frame `frame`: backwards when he faces the
// other way (the front edge kept), else forwards (the back edge kept).
void KnockOver(SInt8 dir, SInt8 frame)
{
    if (HERO.facing != dir) {
        SetHeroAction(fallbackFRAME_ID, frame, SInt8(-HERO.facing), -1);
        HERO.velH = dir * 11;
    } else {
        SetHeroAction(fallforwFRAME_ID, frame, HERO.facing, -1);
        HERO.velH = dir * 12;
    }
}

// The rect resized to the current frame, centre and bottom kept.
void FitRect()
{
    if (HERO.frame) SetRectToFrame2(&HERO, &HERO.frame[HERO.frameIndex], 0, -1);
}

// The tint's red, green and blue at fadeLevel x 4 + 32.
void SetTintBright(UInt8 fade)
{
    const UInt16 b = UInt16(SInt8(fade) * 4 + 32);
    HERO.spriteColor.red = HERO.spriteColor.green = HERO.spriteColor.blue = b;
}

}  // namespace

bool InFlyingMachine()
{
    const SInt16 a = HERO.action;
    return (a >= 42 && a <= 45) || a == 47;
}

void HeroKill(SInt8 dir)
{
    if (!HERO.alive || morvaskDEFEAT) return;
    // The weapon flies off in the throw's direction and upward.
    DropWeapon(&HERO, 1, SInt8(dir * 4), -8);
    if (HERO.action == hangbarFRAME_ID) {
        OffsetSprite_GH(HERO, 0, 16);
        dir = 0;
    }
    HeroSound(&deathSND[1]);
    HERO.alive = 0;
    HERO.timer = 0;
    HERO.frameIndex = 0;
    HERO.nextAction = 0;
    heroFILE.info.attackFlag = 0;
    Act(kActDizzyRounds) = 0;
    HERO.fallTop = kKillFallStart;
    HeroHealth(-100);

    if (OnStairs() || InFlyingMachine()) {
        if (OnStairs()) {
            HeroRollStairs();
        } else {
            ChopperTumble(CentreX(HERO.rect), CentreY(HERO.rect), chopdieFRAME_ID);
            HERO.on = 0;
            HERO.DisableParts();
        }
        Cond(kCondDizzyStars) = 0;
        Act(kActStunned) = 0;
        return;
    }
    const bool airborne = IsAction(HERO.action, {runjumpFRAME_ID, landFRAME_ID, jumpFRAME_ID, climbFRAME_ID,
                                                 fallFRAME_ID, swingFRAME_ID, ropeclimbFRAME_ID});
    if (airborne && !Act(kActStunned)) dir = 0;
    if (HERO.action == swingFRAME_ID) LeaveSwing();
    const bool ceiling = UnderLowCeiling();
    if (dir != 0)
        KnockOver(dir, ceiling ? 2 : 0);
    else
        HeroFall(0, 0);
    if (ceiling) HERO.velH /= 2;
    HERO.velV = 0;
    Cond(kCondDizzyStars) = 0;
    Act(kActStunned) = 0;
}

SInt32 HeroStun(SInt8 dir, SInt8 healthChange)
{
    if (!HERO.alive) return 0;
    Cond(kCondDizzyStars) = 0;
    Act(kActStunned) = 1;
    HeroHealth(healthChange);
    if (HERO.health <= 0) {
        HeroKill(dir);
        HERO.alive = 0;
        return 0;
    }
    DropWeapon(&HERO, 1, 0, 0);
    HeroSound(&tripSND);
    HERO.timer = 0;
    HERO.nextAction = 0;
    HERO.actionCode = 0;
    heroFILE.info.attackFlag = 0;
    if (OnStairs()) {
        HeroRollStairs();
        return 1;
    }
    if (HERO.action == swingFRAME_ID) LeaveSwing();
    KnockOver(dir, 0);
    HERO.CalcFlipH();
    HERO.velV = 0;
    return 1;
}

void HeroDeath()
{
    HeroHealth(-100);
    HERO.alive = 0;
    Cond(kCondDizzyStars) = 0;
    Act(kActStunned) = 0;
    if (Cond(kCondDeathTimer)) return;
    Cond(kCondDeathTimer) = UInt8(heroFILE.info.currentLives < 1 ? GameSecs(0.5f) : 30);
    deathExtend = 0;
}

void HeroStone()
{
    heroitems::LevelSound(&tripSND, heroCHAN);
    HitEnemy_Stone(&HERO, 0, nullptr);
    // A rock, fireball or stone ball in his hand goes out; anything else he
    // holds stays with the statue.
    if (SpriteGH* held = HERO.heldSprite;
        held && IsAction(held->action, {rockFRAME_ID, fireballFRAME_ID, stoneballFRAME_ID}))
        held->on = 0;
    HeroDeath();
}

void HeroSquash()
{
    DropWeapon(&HERO, 1, 0, 0);
    SetHeroAction(fallFRAME_ID, 3, 0, -1);
    OffsetSprite_GH(HERO, 0, -4);
    HERO.actionCode = 2;
    HERO.animDir = -1;
    HERO.timer = 0;
    HERO.velH = HERO.velV = 0;
    HeroDeath();
}

void HeroTrip()
{
    const bool onFoot = IsAction(HERO.action, {standFRAME_ID, runFRAME_ID, weapstandFRAME_ID, weaprunFRAME_ID});
    if (!onFoot && !HERO.HasWeapon(mstarFRAME_ID)) return;
    HeroHealth(-15);
    if (HERO.health > 0) {
        HeroSound(&tripSND);
    } else {
        HERO.alive = 0;
        HeroSound(&deathSND[1]);
    }
    DropWeapon(&HERO, 1, SInt8(HERO.facing * 4), 0);
    SetHeroAction(fallforwFRAME_ID, 0, HERO.facing, -1);
    HERO.fallTop = HERO.rect.bottom;
    HERO.actionCode = 4;
    HERO.velH = HERO.facing * 12;
    HERO.velV = -7;
    HERO.timer = 0;
    HERO.timer2 = 3;
}

void HeroFall(UInt8 whoa, SInt8 anchor)
{
    if (Act(kActStunned) && HERO.health == 0) {
        HeroKill(0);
        return;
    }
    DropWeapon(&HERO, 1, 0, 0);
    if (HERO.fallTop == 0) HERO.fallTop = HERO.rect.bottom;
    if (whoa && HERO.alive && HERO.health > 0 && !Cond(kCondInHay))
        PlaySound_GH3(&whoaSND[0], NextChan(), &HERO.drawRect, 255, 60, 0, 0);
    SetHeroAction(fallFRAME_ID, 0, SInt8(-anchor), -1);
    HERO.animDir = HERO.actionCode == 2 ? -1 : 1;
    HERO.velH = 0;
    HERO.velV = 12;
    HERO.platform = nullptr;
    HERO.vDirection = 1;
    Cond(kCondFallFlag) = 1;
    Cond(kCondDizzyStars) = 0;
    Act(kActStunned) = 0;
    Act(kActDizzyRounds) = 0;
}

void HeroShock(UInt8 kind)
{
    if (InFlyingMachine()) ChopperTumble(CentreX(HERO.rect), CentreY(HERO.rect), choplostFRAME_ID);
    DropWeapon(&HERO, 1, 0, 0);
    StopLoopChannel(heroLoopCHAN);
    loopSND[1] = nullptr;
    HeroSound(&yellSND);
    if (HERO.action == hangbarFRAME_ID) OffsetSprite_GH(HERO, 0, 16);
    SetHeroAction(kind ? burnFRAME_ID : shockFRAME_ID, 0, 0, -1);
    HERO.velH = HERO.velV = 0;
    HERO.timer = 4;
    HERO.fadeLevel = 1;
    SetTintBright(HERO.fadeLevel);
    HERO.alive = 0;
    HERO.animDir = 1;
    Cond(kCondConveyorPush) = 0;
    HERO.lookup = kind == 2 ? laserTABLE : kind == 3 ? slimeTABLE[0] : nullptr;
    heroFILE.info.attackFlag = 0;
    Cond(kCondDizzyStars) = 0;
    Act(kActStunned) = 0;
    HeroHealth(-100);
}

void HeroPoison(UInt8 kind)
{
    HeroHealth(heroFILE.SkillLevel() != 0 ? -30 : -20);
    Cond(kCondPoisonKind) = kind;
    HERO.lookup = poisonTABLE;
    if (HERO.health > 0) {
        if (HeroCheckFloors(1, 6, 0, 0)) {
            HeroDizzy(HERO);
        } else if (kind == 1) {
            HERO.fallTop = HERO.rect.bottom;
            HeroFall(1, 0);
        }
    } else {
        HeroKill(HERO.facing);
        HERO.velH = 0;
    }
    if (kind == 2) Cond(kCondHealthTimer) = 0;
}

void HeroBounce(SInt8 dir, const Rect* blowRect)
{
    SInt16 x = CentreX(HERO.realRect);
    if (blowRect)
        x = dir == -1 ? SInt16(blowRect->left + 8) : dir == 1 ? SInt16(blowRect->right - 8) : CentreX(*blowRect);
    if (!HERO.alive) return;
    DropWeapon(&HERO, 1, SInt8(dir * 4), 0);
    HERO.timer = 0;
    HERO.frameIndex = 0;
    heroFILE.info.attackFlag = 0;
    Cond(kCondDizzyStars) = 0;
    Act(kActStunned) = 0;
    Act(kActDizzyRounds) = 0;
    if (HERO.action == runjumpFRAME_ID || HERO.action == jumpFRAME_ID) {
        HeroHitWall(UInt16(x));
    } else {
        HeroBumpWall();
        HERO.velH = HERO.facing * -4;
    }
    HERO.nextAction = dizzyFRAME_ID;
}

void ShakeScreen(SInt8 h, SInt8 v, SInt8, SInt8, UInt8 frames)
{
    shakeDIR.h = SInt16(std::abs(h));
    shakeDIR.v = SInt16(std::abs(v));
    shakeCOUNT = frames;
}

namespace {

// The jumping lesson: a standing jump, a running jump and a jump from a
// duck, each counted once.
void CountLessonJump()
{
    if (!helpSYST.active || helpSYST.stage != 9) return;
    const auto jumped = [](SInt16 a) { return HERO.action == a || HERO.prevAction == a; };
    const bool low = Act(kActLowJump) != 0;
    if (jumped(jumpFRAME_ID) && !low) CountTrainingTask(helpSYST.standJumpDone);
    if (jumped(runjumpFRAME_ID)) CountTrainingTask(helpSYST.runJumpDone);
    if (jumped(jumpFRAME_ID) && low) CountTrainingTask(helpSYST.duckJumpDone);
}

// A jump that comes down on a henchman lying in his fall (top slot first):
// he groans and is pressed a pixel into the floor, which his fall undoes two
// steps later. True when one was landed on.
bool StompLyingHenchman()
{
    const Point foot{SInt16(HERO.rect.bottom + 4), CentreX(HERO.rect)};
    for (henchNum = SInt8(_HENCH.Size() - 1); henchNum >= 0; --henchNum) {
        Henchman& h = _HENCH[UInt32(henchNum)];
        if (!h.on || h.action != henchfallFRAME_ID || !mac::PtInRect(foot, &h.rect)) continue;
        PlaySound_GH3(&hgroanSND, heroCHAN, &h.drawRect, 255, 60, 0, 0);
        OffsetSprite_GH(h, 0, 1);
        h.squash = 2;
        return true;
    }
    return false;
}

}  // namespace

void HeroLand(SInt8 alignPoint)
{
    CountLessonJump();
    HERO.velV = 0;
    const SInt16 height = SInt16(HERO.rect.bottom - HERO.fallTop);
    const bool inHay = Cond(kCondInHay) != 0;
    bool testDirt = false;

    if (HERO.action == flyingFRAME_ID) {
        HeroSound(&tripSND);
        SetHeroAction(fallforwFRAME_ID, 2, 0, -1);
    }
    if (HERO.action == chopflyFRAME_ID || HERO.action == chopturnFRAME_ID) {
        ChopperTouchdown();
        CheckTombstone();
        return;
    }
    if (HERO.action == hitheadFRAME_ID) {
        if (HERO.nextAction == dizzyFRAME_ID)
            HeroDizzy(HERO);
        else if (HERO.nextAction == shakeFRAME_ID)
            HeroShake(HERO);
        return;
    }

    const SInt16 a = HERO.action;
    const bool hard =
        (a == fallFRAME_ID && (height > kHardFall || !HERO.alive || inHay || Cond(kCondPoisonKind) == 1 ||
                               HERO.prevAction == fallforwFRAME_ID || HERO.prevAction == fallbackFRAME_ID)) ||
        a == slideFRAME_ID || a == rolloffFRAME_ID;
    if (a == runjumpFRAME_ID || a == landFRAME_ID || a == jumpFRAME_ID) {
        testDirt = !StompLyingHenchman() && !inHay;
        if (a != landFRAME_ID) {
            HERO.velH = 0;
            AlignNextAction(&HERO, landFRAME_ID, 0, alignPoint, 6);
            HERO.animDir = 1;
            HeroAdjustFloors(6);
            FitRect();
            HERO.nextAction = standFRAME_ID;
        }
        if (inHay) {
            SetHeroAction(fallFRAME_ID, 1, 0, -1);
            HERO.velV = HERO.velH = 0;
            HERO.animDir = 1;
        }
        HERO.timer = 0;
        HERO.stepCount = 0;
    } else if (hard) {
        if (a == slideFRAME_ID) {
            HERO.fallTop = HERO.rect.bottom;
            heroSTART.SetTo(HERO);
            heroSTART.action = standFRAME_ID;
            FitRect();
        }
        if (!inHay && height > kDeadlyFall) {
            HERO.alive = 0;
            HeroHealth(-100);
        }
        if (a == fallFRAME_ID && HERO.alive && height > kHardFall && !inHay) HeroHealth(-15);
        // The action changes without resizing; the rect is fitted below.
        HERO.prevAction = a;
        const SInt8 frame = HERO.animDir == -1 ? 3 : 1;
        if (frame == 3) OffsetSprite_GH(HERO, 0, -4);
        SetHeroAction(fallFRAME_ID, frame, 0, -1);
        HERO.stepCount = 0;
        HERO.timer = 0;
        HERO.velV = HERO.velH = 0;
    } else if (a == hitwallFRAME_ID && (HERO.frameIndex == 0 || HERO.frameIndex == 2)) {
        SetHeroAction(hitwallFRAME_ID, SInt8(HERO.frameIndex + 1), SInt8(-HERO.facing), -1);
        HERO.velV = 0;
        HERO.actionCode = 0;
    } else if (HERO.alive) {
        const bool knocked = a == fallforwFRAME_ID || a == fallbackFRAME_ID;
        if (!knocked && a != hitwallFRAME_ID) {
            if (HERO.nextAction == dizzyFRAME_ID)
                HeroDizzy(HERO);
            else
                HeroStand();
        }
        if (!knocked) HERO.velH = 0;
    }

    AdjustRopeStoppers();
    if (testDirt && !HeroCheckGraveDirt(0)) HeroSound(&oughSND);
    HERO.fallTop = HERO.rect.bottom;
    CheckTombstone();
}

namespace {

bool OnFloor()
{
    return HeroCheckFloors(1, 6, 0, 0) != 0;
}

// Smoke rises from the collapsing bones.
void BonesSmoke()
{
    DoSmokePuff(CentreX(HERO.rect), HERO.rect.bottom);
}

void StepBones()
{
    const bool sank = Cond(kCondDrowned) != 0;
    const SInt8 before = HERO.frameIndex;
    if (HERO.animDir == 1) {
        if (HERO.frameIndex == 7) {
            if (!OnFloor() && !sank) {
                HERO.frameIndex = 6;
                HERO.velV = 0;
                HERO.animDir = -1;
                Cond(kCondConveyorPush) = 0;
            }
        } else if (OnFloor() || HERO.frameIndex < 3 || sank) {
            ++HERO.frameIndex;
            if (HERO.frameIndex == 7) HeroDeath();
            if (HERO.frameIndex == 4 && !sank) BonesSmoke();
        }
    } else if (OnFloor()) {
        // The falling bones land.
        ++HERO.frameIndex;
        if (!sank) BonesSmoke();
        HERO.animDir = 1;
    } else if (HERO.frameIndex > 3) {
        --HERO.frameIndex;
    }
    if (HERO.frameIndex != before) FitRect();
    if (!OnFloor() && !sank) HERO.velV = std::min<SInt32>(HERO.velV + 4, 24);
}

// Hanging on the swinging blade: turned to face it at the first step, then
// posed by how it swings; at rest he hangs still.
void BladeHangStep()
{
    const FreeSprite& blade = swingBLADE;
    const auto centred = [] { SetRectToFrame2(&HERO, HERO.CurrentFrame(), 0, 0); };
    if (SInt8(blade.physFlags[kBladeSpeed]) == 0) {
        HERO.frameIndex = 1;
        centred();
    } else if (HERO.frameIndex == 0) {
        HERO.frameIndex = 1;
        HERO.flipH ^= 1;
        HERO.facing = SInt8(-HERO.facing);
        centred();
    } else if (const SInt8 swing = SInt8(blade.physFlags[kSwingDirection]); swing == 1) {
        HERO.frameIndex = SInt8(blade.Angle() > 70.0f ? 3 - HERO.flipH : 1);
    } else if (swing == -1) {
        HERO.frameIndex = SInt8(blade.Angle() < 110.0f ? 2 + HERO.flipH : 1);
    }
}

}  // namespace

void HeroSteps_Death()
{
    switch (HERO.action) {
    case weaphitFRAME_ID:
        HeroStand();
        if (HERO.action == weapstandFRAME_ID) OffsetSprite_GH(HERO, HERO.facing, 0);
        break;
    case deadFRAME_ID:
        if (HERO.frameIndex < 1) {
            ++HERO.frameIndex;
            FitRect();
            if (HERO.frameIndex == 1) OffsetSprite_GH(HERO, 0, 4);
        }
        if (HERO.frameIndex == 1 && !OnFloor()) HeroFall(0, 0);
        break;
    case shockFRAME_ID:
    case burnFRAME_ID:
        if (HERO.timer) {
            --HERO.timer;
            if (HERO.action == burnFRAME_ID) {
                HERO.flipH ^= 1;
            } else {
                HERO.fadeLevel ^= 1;
                SetTintBright(HERO.fadeLevel);
                OffsetSprite(HERO, 0, HERO.fadeLevel ? -1 : 1);
            }
        } else {
            SetHeroActionAt(bonesFRAME_ID, 0, CentreX(HERO.rect), CentreY(HERO.rect));
        }
        break;
    case bonesFRAME_ID: StepBones(); break;
    case bladehangFRAME_ID: BladeHangStep(); break;
    default: break;
    }
}

// ---- Walls and ceilings

namespace {

// The layer-4 piece of the cell at the wall column, 8 px above the feet;
// -1 when the point lies outside the grid.
SInt32 WallCellPiece(SInt16 x, SInt32* cellOut)
{
    const SInt16 y = SInt16(HERO.rect.bottom - 8);
    const Rect& b = mainLEVEL.bounds;
    if (x < b.left || x >= b.right || y < b.top || y >= b.bottom) return -1;
    const SInt32 cell = mainLEVEL.GetPieceNumber(x, y);
    if (cell < 0 || cell >= mainLEVEL.NumPieces()) return -1;
    *cellOut = cell;
    return mainLEVEL.GetPiece(4, cell);
}

void DizzyOffTheWall(SInt16 back)
{
    HeroDizzy(HERO);
    OffsetSprite_GH(HERO, SInt16(-back * HERO.facing), 0);
    HERO.wallOffset = SInt16(HERO.wallOffset - back * HERO.facing);
    if (!HeroCheckFloors(1, 6, 0, 0)) HeroFall(1, 0);
}

}  // namespace

void HeroStopWall(SInt16 x, UInt8 high)
{
    if (Cond(kCondInHay)) high = 0;
    if (HERO.action == bumpwallFRAME_ID || HERO.action == hitwallFRAME_ID || storyMODE) return;
    const bool flying = Cond(kCondFlyingMachine) != 0;
    if (flying) {
        HERO.hMoving = 0;
        HERO.velH = 0;
    }
    const SInt8 d = CentreX(HERO.rect) < x ? -1 : 1;
    SInt32 cell = 0;
    const SInt32 piece = WallCellPiece(x, &cell);
    if (!flying && !Act(kActStunned) && (piece == 285 || piece == 541 || piece == 797)) {
        HeroStun(d, -15);
        DoBarrier(cell, UInt16(piece), 0, 1);
    }
    if (!Act(kActStunned) && (piece == 1309 || piece == 1565)) HeroKill(d);

    const SInt16 a = HERO.action;
    const Rect& room = mainLEVEL.bounds;
    if (a == runFRAME_ID || a == weaprunFRAME_ID) {
        const SInt16 px = SInt16(x + 4 * HERO.facing), py = SInt16(HERO.rect.bottom - 48);
        const bool tall = WallPixel(mainLEVEL, px, py) >= kSolidClass || WallPixel2(px, py, kSolidClass) ||
                          x <= room.left || x >= room.right;
        const SInt8 run = SInt8(Act(kActRunCount));
        if (high && tall && !HeroCheckExitPiece() && std::abs(run) >= 3)
            HeroBumpWall();
        else
            HeroStand();
        HERO.velH = 0;
    } else if (a == crawlFRAME_ID) {
        HeroDuck();
        HERO.velH = 0;
    } else if (a == jumpFRAME_ID || a == runjumpFRAME_ID || a == flyingFRAME_ID || a == hitheadFRAME_ID) {
        const SInt16 f = SInt16(CentreX(HERO.rect) + HERO.facing * ((HERO.rect.right - HERO.rect.left) / 2));
        HERO.animDir = 1;
        HERO.velH = 0;
        const bool slide = (!high && a != flyingFRAME_ID && f > room.left && f < room.right) || HeroCheckExitPiece();
        if (slide) {
            if (!Cond(kCondInHay)) HeroFall(1, 0);
        } else {
            HeroHitWall(UInt16(x));
        }
    }
    if (HERO.action == sidestepFRAME_ID) {
        HERO.velH = 0;
        SetHeroAction(sidestepFRAME_ID, 1, 0, -1);
    }
    SetHeroReal();
    if (HERO.action != flyingFRAME_ID) HERO.moveDeltaH = HERO.moveDeltaV = 0;
}

void HeroBumpWall()
{
    HeroHealth(-15);
    SetHeroAction(bumpwallFRAME_ID, 0, 0, -1);
    HERO.animDir = 1;
    OffsetSprite_GH(HERO, SInt16(8 * HERO.facing), 0);
    ShakeScreen(HERO.facing, 0, 1, 0, 7);
    HeroSound(&pummelSND);
    SetSpriteReal(&HERO, 0);
}

void HeroHitWall(UInt16 x)
{
    const SInt16 a = HERO.action;
    ShakeScreen(HERO.facing, 0, 1, 0, 7);
    PlaySound_GH3(&pummelSND, NextChan(), &HERO.drawRect, 255, 60, 0, 0);
    HeroSound(HERO.alive ? &tripSND : &deathSND[1]);
    HeroHealth(-15);
    if (HERO.health == 0 && a == flyingFRAME_ID) HERO.alive = 0;
    // The action changes without resizing; the front edge goes on the wall.
    const Rect kept = HERO.rect;
    SetHeroAction(hitwallFRAME_ID, 0, 0, -1);
    HERO.rect = kept;
    if (HERO.action == hitwallFRAME_ID) {
        if (x != 65535) {
            if (HERO.facing == 1) HERO.rect.right = SInt16(x);
            if (HERO.facing == -1) HERO.rect.left = SInt16(x);
        }
        if (HERO.frame) SetRectToFrame2(&HERO, &HERO.frame[0], SInt8(-HERO.facing), 0);
    }
    HERO.animDir = 1;
    if (a == flyingFRAME_ID) {
        HERO.velV = 1;
        HERO.timer = 10;
    } else {
        HERO.velV = 4;
    }
    HERO.fallTop = HERO.rect.bottom;
    HERO.velH = 0;
    if (HERO.alive) HERO.nextAction = dizzyFRAME_ID;
    SetSpriteReal(&HERO, 0);
}

UInt8 HeroHitHead(UInt8 shake, SInt8 delta)
{
    PlayLevelSound_GH3(&headSND, NextChan(), &HERO.rect, 255, 60, 0, 0);
    if (shake) ShakeScreen(0, 1, 0, 1, 7);
    if (!Cond(kCondFallFlag)) HERO.fallTop = SInt16(HERO.rect.bottom - 16);
    if (OnStairs()) {
        if (HeroStun(0, delta) == 1) {
            Act(kActStunned) = 0;
            return 1;
        }
        return 0;
    }
    HeroHealth(delta);
    const Rect kept = HERO.rect;
    SetHeroAction(hitheadFRAME_ID, 0, 0, -1);
    HERO.rect = kept;
    HERO.nextAction = dizzyFRAME_ID;
    if (HERO.health == 0) {
        HeroKill(SInt8(-HERO.facing));
        return 0;
    }
    if (HERO.action == hitheadFRAME_ID && HERO.frame) {
        if (shake) {
            SetRectToFrame2(&HERO, &HERO.frame[0], 0, 1);
            OffsetSprite_GH(HERO, 0, -8);
        } else {
            SetRectToFrame2(&HERO, &HERO.frame[0], 0, -1);
            OffsetSprite_GH(HERO, SInt16(4 * HERO.facing), -4);
        }
    }
    HERO.animDir = 1;
    HERO.velV = 0;
    HERO.velH /= 2;
    return 1;
}

void CheckHeadBump()
{
    if (HERO.action != duckFRAME_ID && HERO.action != crawlFRAME_ID) return;
    if (!CeilingOverHead()) return;
    HeroSound(&headSND);
    HeroHealth(-15);
    SetHeroAction(bumpheadFRAME_ID, 0, HERO.facing, -1);
    OffsetSprite(HERO, HERO.facing, 0);
    HERO.animDir = 1;
    HERO.stepCount = 1;
    HERO.counter = 7;
    HERO.velV = 0;
    HERO.velH = 0;
}

void HeroSteps_Walls()
{
    const SInt16 f = HERO.facing;
    switch (HERO.action) {
    case rolloffFRAME_ID:
        if (HERO.frameIndex == 0) {
            HERO.frameIndex = 1;
            if (HERO.frame) SetRectToFrame2(&HERO, &HERO.frame[1], 0, 1);
            OffsetSprite_GH(HERO, SInt16(8 * f), 0);
            HERO.velV = 12;
        } else if (HERO.velV < 48) {
            HERO.velV += 8;
        }
        break;
    case hitwallFRAME_ID:
        if (HERO.frameIndex == 1 || HERO.frameIndex == 2) {
            AlignNextStep(&HERO, 6, -1);
            if (HERO.frameIndex == 2) OffsetSprite_GH(HERO, SInt16(-8 * f), 0);
        } else if (HERO.frameIndex >= 3) {
            DizzyOffTheWall(12);
        }
        break;
    case bumpwallFRAME_ID:
        if (HERO.frameIndex < 2) {
            AlignNextStep(&HERO, 6, -1);
            if (HERO.frameIndex == 1) OffsetSprite_GH(HERO, SInt16(-6 * f), -8);
            if (HERO.frameIndex == 2) OffsetSprite_GH(HERO, SInt16(-8 * f), 8);
        } else {
            DizzyOffTheWall(8);
        }
        break;
    case bumpheadFRAME_ID:
        AlignNextStep(&HERO, 6, -1);
        switch (HERO.frameIndex) {
        case 1:
            if (HERO.health == 0) {
                HeroKill(SInt8(f));
                return;
            }
            HERO.stepCount = 4;
            break;
        case 4:
            HeroSound(&stepSND[2]);
            --HERO.counter;
            HERO.animDir = -1;
            break;
        case 2:
            if (HERO.counter != 0) {
                HERO.animDir = 1;
            } else {
                AlignNextAction(&HERO, bumpheadFRAME_ID, 5, 6, -1);
                HeroSound(&shakeSND);
                HERO.counter = 2;
            }
            break;
        case 7:
            if (HERO.counter != 0) {
                HERO.animDir = -1;
                --HERO.counter;
            } else {
                SetHeroAction(duckFRAME_ID, 2, SInt8(f), -1);
                OffsetSprite_GH(HERO, SInt16(-f), 0);
            }
            break;
        case 5: HERO.animDir = 1; break;
        default: break;
        }
        break;
    case hitheadFRAME_ID:
        if (HERO.frameIndex < 2) {
            AlignNextStep(&HERO, 3, -1);
            if (HERO.frameIndex == 1) HERO.stepCount = 1;
        }
        break;
    default: break;
    }
}

// ---- Standing

void HeroStand()
{
    Weapon* w = HERO.HasWeapon(0);
    const bool plain = !w || w->action == mstarFRAME_ID || w->action == swordFRAME_ID;
    if (plain) {
        SetHeroAction(standFRAME_ID, 0, 0, -1);
        HERO.quarterTurns = 0;
        // Both arms hang still.
        for (UInt32 i = 0; i < 2; ++i)
            if (SpritePart* p = StartPartAction(HERO, i, armstillFRAME_ID, 0)) p->on = 1;
        for (UInt32 i = 0; i < 2 && i < HERO.parts.Size(); ++i) AlignPart(&HERO.parts[i], 0, &HERO, 0);
        if (w && w->action == mstarFRAME_ID) HERO.action = kStandWithMaceAction;
        if (w && w->action == swordFRAME_ID) {
            w->drawPass = HERO.flipH == 0 ? 1 : 0;
            w->frameIndex = 2;
            w->flipH = HERO.flipH;
            w->quarterTurns = 0;
            AlignSprite(w, 0, &HERO, 4);
        }
    } else {
        SetHeroAction(weapstandFRAME_ID, 0, 0, -1);
        if (w->action != crossbowFRAME_ID) w->frameIndex = 2;
        w->flipH = HERO.flipH;
        AlignSprite(w, 0, &HERO, 4);
    }
    HERO.subFrame = 1;  // the head
    // Just landed: every living pest is tested for a stomp, top slot first.
    if (IsAction(SInt16(HERO.prevAction), {fallFRAME_ID, jumpFRAME_ID, runjumpFRAME_ID}))
        for (pestNum = SInt8(std::min<UInt32>(_PEST.Size(), 36) - 1); pestNum >= 0; --pestNum)
            if (_PEST[UInt32(pestNum)].on && _PEST[UInt32(pestNum)].alive) CheckPestStomp(1);
    SetHeroReal();
    Cond(kCondFallFlag) = 0;
    Act(kActRunCount) = 0;
    heroFILE.info.throwing = 0;
}

void HeroDustOff()
{
    SetHeroAction(dustoffFRAME_ID, 3, 0, -1);
    HERO.alive = 1;
    HERO.hitTimer = 0;
    Cond(kCondInHay) = 0;
    HERO.animDir = -1;
    HERO.counter = 2;
}

// ---- Tombstones and grave dirt under his feet

namespace {

constexpr UInt16 kTombstonePiece = 4832;  // layer 3: breaks when landed on
constexpr UInt16 kGraveLeftEnd = 5087;    // layer 3: the left end of a grave
constexpr UInt16 kGraveDirt[] = {5088, 5344, 5089, 5345};

// The cell under his feet (16 px above his bottom), -1 when the point is
// not in the room.
SInt32 CellUnderFeet()
{
    const SInt32 n = mainLEVEL.GetPieceNumber(CentreX(HERO.rect), SInt16(HERO.rect.bottom - 16));
    return n >= 0 && n < mainLEVEL.NumPieces() ? n : -1;
}

}  // namespace

UInt8 CheckTombstone()
{
    const SInt32 n = CellUnderFeet();
    if (n < 0 || mainLEVEL.GetPiece(3, n) != kTombstonePiece) return 0;
    BreakTombstone(n + mainLEVEL.sizeX, 1);
    return 1;
}

UInt8 HeroCheckGraveDirt(UInt8 sink)
{
    if (Cond(kCondDrowned)) return 0;
    if (!IsAction(HERO.action, {standFRAME_ID, runFRAME_ID, crawlFRAME_ID, weapstandFRAME_ID, weaprunFRAME_ID,
                                landFRAME_ID, fallFRAME_ID, choplandFRAME_ID, chopflyFRAME_ID, chopturnFRAME_ID}))
        return 0;
    const SInt32 n = CellUnderFeet();
    const SInt32 piece = n < 0 ? -1 : SInt32(mainLEVEL.GetPiece(3, n));
    const bool leftEnd = piece == kGraveLeftEnd;
    const bool dirt = std::find(std::begin(kGraveDirt), std::end(kGraveDirt), piece) != std::end(kGraveDirt);
    if (!leftEnd && !dirt) return 0;

    // He is held inside the grave and drawn down to 4 px above its bottom.
    const Rect r = mainLEVEL.GetPieceRect(n);
    HERO.clipRect = mainLEVEL.viewRect;
    HERO.clipRect.bottom = SInt16(r.bottom - 4);
    // Moved inside the grave's end, the frame's size, centred vertically
    // where he was.
    if (leftEnd && HERO.rect.left < r.left) {
        OffsetRect(&HERO.rect, SInt16(r.left - HERO.rect.left), 0);
        FitRectToFrame(&HERO.rect, HERO.CurrentFrame(), 1, 0);
    } else if (dirt && HERO.rect.right > r.right) {
        OffsetRect(&HERO.rect, SInt16(r.right - HERO.rect.right), 0);
        FitRectToFrame(&HERO.rect, HERO.CurrentFrame(), -1, 0);
    }
    if (!sink) return 1;

    PlayLevelSound_GH3(&mudSND, NextChan(), &HERO.rect, 255, 60, -1, -1);
    PlayLevelSound_GH3(&deathSND[1], heroCHAN, &HERO.rect, 255, 60, -1, -1);
    if (Cond(kCondFlyingMachine))
        HeroFall_Chopper();
    else
        HeroFall(0, 0);
    HERO.alive = 0;
    HERO.ropeIndex = UInt8(-1);
    Cond(kCondDrowned) = 1;
    HeroDeath();
    if (DoSplash(splashFRAME_ID, CentreX(HERO.rect), SInt16(r.bottom - 4), 0, 0, 0, 0x10000) && extraNum >= 0 &&
        extraNum < SInt8(_EXTRA.Size())) {
        // The splash throws up dirt, three quarters the size.
        SpriteGH& splash = _EXTRA[UInt32(extraNum)];
        splash.lookup = dirtTABLE;
        splash.scale = 0xC000;
        if (const Frame* sf = splash.CurrentFrame()) {
            const Rect& fr = sf->frameRect;
            const SInt16 sw = SInt16((SInt32(fr.right - fr.left) * 0xC000) >> 16);
            const SInt16 sh = SInt16((SInt32(fr.bottom - fr.top) * 0xC000) >> 16);
            splash.rect.left = SInt16(CentreX(splash.rect) - sw / 2);
            splash.rect.right = SInt16(splash.rect.left + sw);
            splash.rect.top = SInt16(splash.rect.bottom - sh);
        }
    }
    return 1;
}
