// Aiming and throwing: the mouse aims the throwing arm, holding fire takes a
// rock (or a fireball, or after a full charge a stoneball) into the hand and
// letting go throws it; the same control swings the carried weapon, fires the
// crossbow, swings the morning star and lays bombs. The throwing arm's
// animation finishes the throw and lets the rock go.
#include <algorithm>

#include "engine/app/Demo.h"
#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "game/bosses/Bosses.h"
#include "game/creatures/Traps.h"
#include "game/frontend/FrontEnd.h"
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
#include "game/shell/InputHooks.h"
#include "game/shell/SpritesGH.h"

namespace {

constexpr UInt16 kFireballGlow = 30369;
constexpr UInt16 kStoneballGlow = 21317;
constexpr SInt8 kFullCharge = 10;
constexpr SInt16 kAimTicks = 30;  // the aiming arm stays up this long after the mouse stops

// The hero's arm or other part i shows frame `frame` of array `id`.
void ShowPart(UInt32 i, SInt16 id, SInt8 frame)
{
    StartPartAction(HERO, i, id, frame);
}

void AlignArm()
{
    if (HERO.parts.Size() > 0) AlignPart(&HERO.parts[0], 0, &HERO, 0);
}

SInt16 ArmAction()
{
    return HERO.parts.Size() > 0 ? HERO.parts[0].action : SInt16(0);
}

// The held sprite shows a ball of frame array `id` in the hand, glowing.
void MakeBall(SpriteGH& ball, SInt16 id, UInt16 glow)
{
    ball.SetFrame(frameLIST[id]);
    ball.action = id;
    ball.frameIndex = 0;
    ball.stepCount = 0;
    ball.DisableParts();
    HeroAlignRock();
    ball.held = 1;
    ball.glowColor = glow;
    ball.Activate();
    ball.flipH = HERO.flipH;
}

// Fire held with a rock slot free and rocks left: the rock in the hand, or
// the ball the powers make of it.
void TakeRock()
{
    if (!HERO.heldSprite) {
        _ROCK[UInt32(rockNum)].Reset();
        HERO.heldSprite = &_ROCK[UInt32(rockNum)];
    }
    SpriteGH& rock = *HERO.heldSprite;
    const UInt8 fireball = heroFILE.powers[1], stoneball = heroFILE.powers[2];
    const SInt8 charge = heroFILE.info.throwCharge;
    bool keep = false;  // the ball in the hand stays what it is this tick
    if ((fireball || stoneball) && !levelEXTRA.noMarkers) {
        if (charge == kFullCharge) {
            if (stoneball && rock.action != stoneballFRAME_ID) {
                heroitems::HeroSound(&chargeSND);
                MakeBall(rock, stoneballFRAME_ID, kStoneballGlow);
            }
            keep = true;
        } else if (fireball) {
            if (rock.action != fireballFRAME_ID) MakeBall(rock, fireballFRAME_ID, kFireballGlow);
            keep = true;
        }
    }
    if (keep) return;
    rock.SetFrame(frameLIST[rockFRAME_ID]);
    rock.action = rockFRAME_ID;
    rock.frameIndex = 0;
    _ROCK[UInt32(rockNum)].held = 1;
}

// The arm follows the mouse: its frame from the mouse's height, the aim
// angle in degrees with it, and the head looking along.
void Aim()
{
    HERO.aimTimer = kAimTicks;
    HERO.aimFrame = SInt16(std::clamp(theMOUSE.v / 30, 0, 15));
    HERO.aimAngle = SInt16(HERO.aimFrame * 12);
    if (!Act(kActChopArmTimer)) HERO.subFrame = UInt8(HERO.aimFrame <= 6 ? 0 : HERO.aimFrame <= 10 ? 1 : 2);
    if (IsAction(ArmAction(), {armstillFRAME_ID, armaimFRAME_ID, armleverFRAME_ID})) {
        ShowPart(0, armaimFRAME_ID, SInt8(HERO.aimFrame));
        AlignArm();
    }
    oldMOUSE = theMOUSE;
}

// The arm drops back once the aiming has been idle long enough.
void IdleArm()
{
    if (HERO.aimTimer <= 0 || --HERO.aimTimer > 0) return;
    if (HERO.action == standFRAME_ID) {
        HeroStand();
        return;
    }
    ShowPart(0, armleverFRAME_ID, SInt8(HERO.action == chopflyFRAME_ID || CHOP.liftOff ? 1 : 0));
    AlignArm();
    if (SInt8(HERO.subFrame) < 3) HERO.subFrame = 1;
}

void StartThrow()
{
    if (SpriteGH* rock = HERO.heldSprite) rock->Activate();
    heroFILE.info.throwing = 1;
    ShowPart(0, throwemptyFRAME_ID, 0);
    AlignArm();
    if (SpriteGH* rock = HERO.heldSprite)
        if (rock->action == fireballFRAME_ID || rock->action == stoneballFRAME_ID) HeroAlignRock();
}

bool ArrowInFlight()
{
    for (UInt32 i = 0; i < _ROCK.Size(); ++i)
        if (_ROCK[i].on && (_ROCK[i].action == arrowFRAME_ID || _ROCK[i].action == arrowstickFRAME_ID)) return true;
    return false;
}

// The crossbow fires one bolt, while none is in flight.
void FireCrossbow(Weapon& bow, bool running)
{
    if (ArrowInFlight() || !FindFreeSlot(_ROCK, rockNum)) return;
    if (running) HeroStand();
    HeroAlignWeapon();
    HERO.velH = 0;
    HERO.hMoving = 0;
    heroUseSOUND = &arrowSND;
    PlaySound_GH3(&arrowSND, NextChan(), &bow.drawRect, 255, 60, -1, -1);
    SpriteGH& arrow = _ROCK[UInt32(rockNum)];
    arrow.Reset();
    StartAction(arrow, arrowFRAME_ID);
    const Rect old = arrow.rect;
    CenterRectToFrame(&arrow.rect, SInt16(CentreX(bow.rect) - 16 * HERO.facing), bow.rect.top, arrow.CurrentFrame());
    for (UInt32 i = 0; i < arrow.parts.Size(); ++i)
        if (arrow.parts[i].on)
            mac::OffsetRect(&arrow.parts[i].rect, SInt16(arrow.rect.left - old.left), SInt16(arrow.rect.top - old.top));
    arrow.facing = HERO.facing;
    arrow.flipH = HERO.flipH;
    arrow.velH = 20 * HERO.facing;
    arrow.timer = 10;
    arrow.Activate();
}

// A swing of a hand weapon starts from standing.
void SwingWeapon(Weapon& w, bool running)
{
    if (running) HeroStand();
    HeroAlignWeapon();
    HERO.velH = 0;
    HERO.hMoving = 0;
    if (HERO.action == standFRAME_ID) OffsetSprite(HERO, SInt16(-9 * HERO.facing), 0);
    AlignNextAction(&HERO, weapswingFRAME_ID, 0, 6, -1);
    w.frameIndex = 3;
    AlignSprite(&w, 0, &HERO, 0);
    w.flipH = w.flipH ? 0 : 1;
    heroFILE.info.attackFlag = 1;
    HERO.stepCount = 0;
    HERO.animDir = 1;
    if (helpSYST.active && helpSYST.stage == 19) CountTrainingTask(helpSYST.swingDone);
}

void Attack(Weapon& w)
{
    const SInt16 a = HERO.action;
    const bool blockEnds = a == weapblockFRAME_ID && HERO.frameIndex == 0 && HERO.animDir < 0;
    if (!blockEnds && !IsAction(a, {weapstandFRAME_ID, weaprunFRAME_ID, standFRAME_ID, runFRAME_ID})) return;
    const bool running = a == runFRAME_ID || a == weaprunFRAME_ID;
    if (w.action == kWeaponCrossbow)
        FireCrossbow(w, running);
    else
        SwingWeapon(w, running);
}

void SwingMorningStar(Weapon& w)
{
    const SInt8 facing = HERO.facing;
    SetHeroAction(swingmstarFRAME_ID, 0, facing, -1);
    HERO.animDir = 1;
    if (HERO.hMoving) {
        if (HERO.lastFacing != facing) HERO.velH = 2 * facing;
    } else {
        HERO.velH = 4 * facing;
    }
    const SInt16 left = SInt16(CentreX(HERO.rect) + 8), top = SInt16(HERO.rect.top - 16);
    w.realRect = Rect{top, left, SInt16(top + 32), SInt16(left + 48)};
    w.striking = 1;
    w.timer = 0;
    heroFILE.info.attackFlag = 1;
}

}  // namespace

SInt8 FreeRock()
{
    FindFreeSlot(_ROCK, rockNum);
    return rockNum;
}

SInt8 FreeBomb()
{
    FindFreeSlot(_BOMB, bombNum);
    return bombNum;
}

void HeroAlignRock()
{
    if (HERO.heldSprite) AlignSpriteToPart(HERO.heldSprite, 0, &HERO, 0, 4);
}

void HeroPlaceBomb()
{
    if (helpSYST.active && helpSYST.stage == 21 && (CentreX(HERO.rect) > 250 || HERO.rect.bottom > 350)) return;
    HERO.bombPending = UInt8(bombNum);
    --heroFILE.info.bombs;
    DisplayBombs();
    const SInt8 facing = HERO.facing;
    if (HERO.action != chopflyFRAME_ID) {
        SetHeroAction(placebombFRAME_ID, 0, facing, -1);
        HERO.animDir = 1;
        HERO.velH = 0;
        HERO.actionCode = 0;
        return;
    }
    // From the flying machine: he leans out with the bomb.
    SetHeroActionUnsized(HERO, chopleanFRAME_ID, 0);
    HERO.animDir = 1;
    ShowPart(0, armbombFRAME_ID, 0);
    ShowPart(1, armleanFRAME_ID, 0);
    for (UInt32 i = 0; i < 2 && i < HERO.parts.Size(); ++i) {
        HERO.parts[i].on = 1;
        AlignPart(&HERO.parts[i], 0, &HERO, 0);
    }
    if (HERO.parts.Size() > 2) {
        const SInt16 left = SInt16(CentreX(HERO.rect) - 2 * facing - 14), top = SInt16(HERO.rect.top + 3);
        HERO.parts[2].rect = Rect{top, left, SInt16(top + 8), SInt16(left + 28)};
        HERO.parts[2].on = 1;
    }
}

void HeroAimMouse()
{
    bool rockFree = FreeRock() >= 0;
    Weapon* w = HERO.HasWeapon(0);
    if (inputsLOCK) return;
    HeroInfo& info = heroFILE.info;
    const bool inChopper = Cond(kCondFlyingMachine) != 0;
    bool canAim = true;
    if (Cond(kCondDrowned) || (inChopper && !CHOP.engineOn)) {
        canAim = false;
        HERO.aimTimer = 1;
    }
    if (!IsAction(HERO.action, {standFRAME_ID, chopflyFRAME_ID, choplandFRAME_ID})) {
        info.throwCharge = 0;
        rockFree = false;
    }
    const bool wasHeld = Cond(kCondFireHeld) != 0;
    const bool fire = heroINPUT.shoot || DemoButton();
    Cond(kCondFireHeld) = fire ? 1 : 0;
    if (!fire || !rockFree)
        info.throwCharge = 0;
    else if (info.throwCharge < kFullCharge)
        ++info.throwCharge;

    if (!w && fire && rockFree && info.rocks > 0) TakeRock();

    const bool mouseMoved = theMOUSE.v != oldMOUSE.v || theMOUSE.h != oldMOUSE.h;
    if (!w && !rockFree && !info.throwing)
        HERO.aimTimer = 0;
    else if (!w && canAim && (mouseMoved || fire))
        Aim();
    else
        IdleArm();

    if (!w && !fire && wasHeld && (HERO.heldSprite || info.rocks <= 0) && rockFree && ArmAction() == armaimFRAME_ID)
        StartThrow();

    if (!fire) {
        Cond(kCondFireHandled) = 0;
        return;
    }
    if (Cond(kCondFireHandled)) return;
    if (helpSYST.canWeapon && (heroINPUT.up || upKey)) ToggleWeapon();
    if (helpSYST.canBomb && info.bombs > 0 && FreeBomb() >= 0) {
        const SInt16 a = HERO.action;
        if ((a == duckFRAME_ID && HERO.frameIndex == 2) || a == crawlFRAME_ID ||
            (a == chopflyFRAME_ID && duckKey && CHOP.engineOn))
            HeroPlaceBomb();
    }
    if (w && !info.attackFlag) Attack(*w);
    if (w && !info.attackFlag && IsAction(HERO.action, {kStandWithMaceAction, sidestepFRAME_ID, turnbackFRAME_ID}))
        SwingMorningStar(*w);
    Cond(kCondFireHandled) = 1;
}

void AnimateThrowArm()
{
    if (HERO.parts.Size() == 0) return;
    SpritePart& arm = HERO.parts[0];
    if (!arm.on || (arm.action != throwrockFRAME_ID && arm.action != throwemptyFRAME_ID)) return;
    if (arm.frameIndex == 0 || arm.frameIndex == 1) {
        ++arm.frameIndex;
        // A low throw skips the high swing's frame.
        if (HERO.aimFrame <= 8 && arm.frameIndex == 2) arm.frameIndex = 3;
    } else {
        if (heroFILE.info.rocks != 0) {
            const SpriteGH* rock = HERO.heldSprite;
            const SInt16 kind = rock ? rock->action : SInt16(0);
            if (kind == fireballFRAME_ID || kind == stoneballFRAME_ID) {
                SndCommand2* sound = kind == fireballFRAME_ID ? &fballSND : &stoneballSND;
                heroUseSOUND = sound;
                PlaySound_GH3(sound, NextChan(), &HERO.drawRect, 255, 60, -1, -1);
            } else {
                heroitems::HeroSound(&throwSND);
            }
            ThrowRock();
            if (MORVASK.on && MORVASK.action == mvwalkFRAME_ID && UInt32(SubRandom()) % 10 == 0 && MV_CheckRangeV())
                MV_Defend();
        }
        heroFILE.info.throwing = 0;
        ShowPart(0, armaimFRAME_ID, SInt8(std::clamp<SInt16>(HERO.aimFrame, 0, 15)));
    }
    AlignArm();
}
