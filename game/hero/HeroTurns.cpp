// The turns into the screen (190) and toward the viewer (189) that start
// most uses of the room: at the end of a turn in the hero switches to the
// queued action and carries out its start (a door or lock, a chain or wall
// switch, a ladder, an orb, trophy or armour lifted, a weapon taken, the
// shield, the flying machine); a turn back out returns him to standing, the
// give-up or the pose facing the viewer. Also freezing him facing the viewer
// and the give-up.
#include "engine/core/ProgramUtils.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "engine/rooms/RoomView.h"
#include "game/creatures/Creatures.h"
#include "game/creatures/LooseWeapons.h"
#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroItems.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/render/GameView.h"
#include "game/render/StatusBar.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomLinks.h"
#include "game/rooms/RoomMechanics.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"

using namespace heroitems;

namespace {

bool StaysFacingViewer(UInt16 code)
{
    return code == kCodeStare || code == kCodeLastOrb || code == kCodeArmourPose;
}

// One frame on or back, anchored against facing (the front edge stays), the
// bottom kept.
void StepFrame(SInt8 step)
{
    HERO.frameIndex = SInt8(HERO.frameIndex + step);
    FitRectToFrame(&HERO.rect, HERO.CurrentFrame(), SInt8(-HERO.facing), -1);
}

// ---- Turn toward the viewer (189)

void ShakeOffSplash()
{
    if (!FindFreeSlot(_EXTRA, extraNum)) return;
    SpriteGH& s = _EXTRA[UInt32(extraNum)];
    s.Reset();
    StartAction(s, splashFRAME_ID);
    s.frameIndex = 0;
    FitRectToFrame(&s.rect, s.CurrentFrame(), 0, 0);
    Rect at = s.rect;
    CenterRectToFrame(&at, CentreX(HERO.rect), SInt16(CentreY(HERO.rect) - 12), s.CurrentFrame());
    OffsetSprite(s, SInt16(at.left - s.rect.left), SInt16(at.top - s.rect.top));
    s.Activate();
    s.drawScale = 0;
    // He fades out of the wet colouring.
    ResetHeroColors();
    HERO.altLookup = waterTABLE;
    HERO.fadeAlpha = 32;
}

void TurnForwStep()
{
    if (HERO.animDir == -1) {
        AnimateHero_TurnForw(HERO);
        return;
    }
    if (HERO.animDir != 1) return;
    if (HERO.frameIndex < 1) {
        StepFrame(1);
        if (HERO.frameIndex == 1 && HERO.actionCode == kCodeArmourPose) HeroGetArmor();
        return;
    }
    if (StaysFacingViewer(HERO.actionCode)) return;
    if (HERO.actionCode == kCodeTube) {
        if (HERO.timer) {
            --HERO.timer;
            return;
        }
        // Shot up the tube.
        SetHeroAction(fallFRAME_ID, 0, 0, -1);
        HERO.velV -= 32;
        HERO.timer = 15;
        return;
    }
    if (HERO.nextAction == enterdoorFRAME_ID) {
        // A door of the hedge maze: one row on, or out to the courtyard.
        HeroStand();
        CalcMazeRoom(-1);
        if (inMAZE)
            GoToLevel(""_p, -1, mainLEVEL.builtIn ? 0 : 1);
        else
            GoToLevel(kMazeFarRoom, 0, 0);
        return;
    }
    if (HERO.nextAction == storeweapFRAME_ID) {
        AlignNextAction(&HERO, storeweapFRAME_ID, 0, 6, -1);
    } else {
        const bool fromOrb = HERO.prevAction == orbgetFRAME_ID;
        SetHeroAction(HERO.nextAction, 0, 0, -1);
        if (fromOrb) HERO.prevAction = orbgetFRAME_ID;
    }
    switch (HERO.action) {
    case putawayFRAME_ID:
        OffsetSprite(HERO, SInt16(-2 * HERO.facing), 0);
        HERO.timer = 1;
        break;
    case shakeFRAME_ID: ShakeOffSplash(); break;
    case teleportFRAME_ID: HeroTeleport(); break;
    case giveupFRAME_ID: HERO.stepCount = 1; break;
    default: break;
    }
}

// ---- Turn into the screen (190) played backward: out again

void TurnOutStep()
{
    if (HERO.actionCode == kCodeSecretLadder) return;
    if (HERO.frameIndex > 0) {
        StepFrame(-1);
        return;
    }
    SetHeroActionUnsized(HERO, HERO.nextAction, 0);
    if (HERO.action == turnforwFRAME_ID && StaysFacingViewer(HERO.actionCode)) {
        if (HERO.facing == -1) OffsetSprite(HERO, 4, 0);
        SetFacing(1);
        SetHeroAction(turnforwFRAME_ID, 0, 0, -1);
        HERO.animDir = 1;
        HERO.subFrame = UInt8(-1);
        HERO.velV = HERO.velH = 0;
        HERO.alive = 0;
        Cond(kCondScriptedScene) = 1;
        DisableEyes();
        return;
    }
    HERO.velH = heroFILE.info.attackFlag ? -3 * HERO.facing : 0;
    if (IsAction(HERO.action, {standFRAME_ID, weapstandFRAME_ID, kStandWithMaceAction})) {
        if (HERO.actionCode == kCodeGiveUp) {
            HeroGiveUp();
            OffsetSprite(HERO, SInt16(-2 * HERO.facing), 0);
            return;
        }
        HeroStand();
        if (HERO.action == weapstandFRAME_ID) {
            if (Weapon* w = HERO.HasWeapon(0)) w->drawPass = 1;
        } else {
            const SInt16 back = HERO.HasWeapon(kWeaponMorningStar) ? 5 : 2;
            OffsetSprite(HERO, SInt16(-back * HERO.facing), 0);
            HERO.velH = 0;
        }
    }
    if (HERO.actionCode != kCodeLastOrb) HERO.actionCode = 0;
    HERO.prevAction = 0;
}

// ---- Turn into the screen played forward: the queued action starts

void OpenDoorStart()
{
    HeroInfo& info = heroFILE.info;
    if (HERO.actionCode == 0) {
        if (!info.lockMode) {
            HeroSound(&handleSND);
        } else if (info.keys > 0) {
            HeroSound(&keySND);
            --info.keys;
            DisplayKeys();
            HERO.actionCode = kCodeLockOpened;
        } else {
            HeroSound(&groanSND);
        }
        return;
    }
    if (HERO.actionCode == kCodeHandbook) {
        ShowHandbook(1, 1);
        // He turns back out when the book closes.
        SetHeroAction(turnbackFRAME_ID, 1, 0, -1);
        HERO.animDir = -1;
        HERO.nextAction = standFRAME_ID;
    }
    if (HERO.actionCode == kCodeKeyboard) HeroSound(&keyboardSND);
    if (HERO.actionCode != kCodeCogwheel) HERO.stepCount = 2;
    if (HERO.actionCode == kCodeArcade) LevelSound(&arcadeSND, heroCHAN);
    if (HERO.actionCode == kCodeGiveUpGroan) {
        LevelSound(&groanSND, heroCHAN);
        HERO.actionCode = kCodeGiveUp;
    }
}

void EnterDoorStart()
{
    OffsetSprite_GH(HERO, -2, -1);
    Cond(kCondDrawBehind) = 1;
    const SInt32 cell = mainLEVEL.GetPieceNumber(SInt16(CentreX(HERO.rect) - 16), SInt16(HERO.rect.bottom - 16));
    if (PieceIn(3, cell) == 9594) {
        // The door leads up stairs.
        HERO.actionCode = kCodeUpStairs;
        HERO.startDV = -8;
    } else {
        HERO.fadeLevel = UInt8(SInt8(HERO.fadeLevel) - 1);
    }
}

// The ladder piece's rung phase: the first climbing frame and how far down
// the hero starts.
void ClimbStart()
{
    OffsetSprite_GH(HERO, SInt16(-2 * HERO.facing), 0);
    const struct {
        SInt32 a, b;
        SInt8 frame;
        SInt16 down;
    } phases[] = {{3192, 3193, 0, 6}, {3195, 3196, 2, 6}, {3198, 3199, 0, 6}, {3448, 3449, 2, 6}, {3451, 3452, 1, 2},
                  {3454, 3455, 2, 6}, {3704, 3705, 1, 2}, {3707, 3708, 0, 6}, {3710, 3711, 1, 2}};
    for (const auto& ph : phases) {
        if (HERO.cell != ph.a && HERO.cell != ph.b) continue;
        HERO.frameIndex = ph.frame;
        OffsetSprite_GH(HERO, 0, ph.down);
        break;
    }
    FitRectToFrame(&HERO.rect, HERO.CurrentFrame(), 0, -1);
    OffsetSprite_GH(HERO, 0, -8);
}

void ClimbLoopSound()
{
    HERO.channel = FreeChan();
    heroUseSOUND = &climbSND;
    PlaySound_GH3(&climbSND, HERO.channel, &HERO.drawRect, 255, 60, -1, -1);
}

void EndClimbStart()
{
    if (HERO.vDirection == -1) {
        SetHeroAction(endclimbFRAME_ID, 0, 0, -1);
        if (!Act(kActStepSound) && !Act(kActClimbSoundTimer)) ClimbLoopSound();
        HERO.animDir = 1;
    } else if (HERO.vDirection == 1) {
        HERO.frameIndex = 2;
        FitRectToFrame(&HERO.rect, HERO.CurrentFrame(), 0, -1);
        OffsetSprite_GH(HERO, SInt16(-2 * HERO.facing), 8);
        HERO.animDir = -1;
        if (Act(kActStepSound)) {
            HeroSound(&rungSND, 256, UInt8(47 + (SubRandom() & 1)));
        } else {
            ClimbLoopSound();
            Act(kActClimbSoundTimer) = 6;
        }
    }
}

// The pedestal gives up its orb: the pieces of the cell and the cell above
// (and of the next column for the wide ones).
void EmptyPedestal(SInt32 c)
{
    const SInt32 above = c - mainLEVEL.sizeX;
    switch (PieceIn(4, c)) {
    case 8096:
        SetUpdatePiece(4, above, 0);
        SetUpdatePiece(4, c, 8352);
        break;
    case 8097:
        SetUpdatePiece(4, above, 0);
        SetUpdatePiece(4, c, 8353);
        SetUpdatePiece(4, above + 1, 0);
        SetUpdatePiece(4, c + 1, 8354);
        break;
    case 8099:
        SetUpdatePiece(4, above, 0);
        SetUpdatePiece(4, c, 8355);
        break;
    case 8100:
        SetUpdatePiece(4, above, 0);
        SetUpdatePiece(4, c, 8356);
        SetUpdatePiece(4, above + 1, 0);
        SetUpdatePiece(4, c + 1, 8357);
        break;
    case 9120:
        SetUpdatePiece(4, above, 8865);
        SetUpdatePiece(4, c, 9121);
        break;
    default: break;
    }
}

// The sprite's rect (and its parts that are on) centred on (h, v).
void CentreSpriteOn(SpriteGH& s, SInt32 h, SInt32 v)
{
    Rect at = s.rect;
    CenterRectToFrame(&at, SInt16(h), SInt16(v), s.CurrentFrame());
    OffsetSprite(s, SInt16(at.left - s.rect.left), SInt16(at.top - s.rect.top));
}

void LiftStart()
{
    HERO.alive = 0;
    Cond(kCondUntouchable) = 1;
    DisableEyes();
    if (HERO.cell >= 0 && HERO.cell < mainLEVEL.NumPieces()) EmptyPedestal(HERO.cell);
    if (HERO.actionCode != trophyFRAME_ID && HERO.actionCode != armorFRAME_ID) {
        StartAction(ORB, orbFRAME_ID);
        ORB.frameIndex = 0;
        FitRectToFrame(&ORB.rect, ORB.CurrentFrame(), 0, 0);
        ORB.carryH = CentreX(HERO.rect);
        ORB.carryV = HERO.rect.bottom - 32;
        CentreSpriteOn(ORB, ORB.carryH, ORB.carryV);
        ORB.on = 1;
        ORB.fadeLevel = 0;
        ORB.pulseCount = 0;
        ORB.drawScale = 0;
        ORB.frontFlag = 0;
        // The shines of the orb he lifts go out; others keep shining.
        for (specNum = SInt8(_SPEC.Size() - 1); specNum >= 0; --specNum) {
            SpriteGH& s = _SPEC[UInt32(specNum)];
            const Rect& a = s.rect;
            const Rect& b = HERO.rect;
            const bool h = (a.left >= b.left && a.left < b.right) || (b.left >= a.left && b.left < a.right);
            const bool v = (a.top >= b.top && a.top < b.bottom) || (b.top >= a.top && b.top < a.bottom);
            if (s.on && s.action == orbshineFRAME_ID && h && v) s.on = 0;
        }
        HERO.heldSprite = &ORB;
        return;
    }
    if (HERO.counter >= _ITEM.Size()) return;
    ItemGH& item = _ITEM[HERO.counter];
    HERO.heldSprite = &item;
    item.carryH = CentreX(HERO.rect) + (HERO.actionCode == trophyFRAME_ID ? 1 : 0);
    item.carryV = HERO.rect.bottom - 28;
    item.floating = 1;
    item.frontFlag = 0;
    item.timer = UInt16(GameSecs(1.5f));
    item.pulseCount = 0;
    item.drawScale = 0;
}

void TakeWeaponStart()
{
    HERO.stepCount = 1;
    Weapon* carried = HERO.HasWeapon(0);
    for (weapNum = SInt8(_WEAP.Size() - 1); weapNum >= 0; --weapNum)
        if (carried && &_WEAP[UInt32(weapNum)] == carried) break;
    if (weapNum < 0) return;
    if (helpSYST.active && helpSYST.stage == 18) {
        TrainingSuccess();
        helpSYST.canRun = helpSYST.canJump = helpSYST.canDuck = helpSYST.canAim = 0;
        helpSYST.canUse = helpSYST.canDropWeapon = helpSYST.canWeapon = 0;
    }
    HeroSound(carried->action == kWeaponCrossbow ? &woodClunkSND[0] : &weapgetSND);
    ResetWeapon();
    HeroHoldWeapon(carried->action);
    HERO.stepCount = 1;
}

void StartQueued()
{
    SetHeroAction(HERO.nextAction, 0, 0, -1);
    // Each start tests the new action, in this order.
    if (HERO.action == sidestepFRAME_ID) HERO.animDir = 1;
    if (HERO.action == reachFRAME_ID) HERO.timer = 1;
    if (HERO.action == reachpocketFRAME_ID) HERO.stepCount = 1;
    if (HERO.action == pullchainFRAME_ID) DoPullChain(HERO.cell);
    if (HERO.action == pullswitchFRAME_ID) {
        SetFacing(HERO.counter == 1556 || HERO.counter == 1558 ? 1 : -1);
        OffsetSprite(HERO, SInt16(-8 * HERO.facing), 0);
        DoPullSwitch(HERO.cell);
    }
    if (HERO.action == opendoorFRAME_ID) OpenDoorStart();
    if (HERO.action == enterdoorFRAME_ID) EnterDoorStart();
    if (HERO.action == climbFRAME_ID) ClimbStart();
    if (HERO.action == endclimbFRAME_ID) EndClimbStart();
    if (HERO.action == orbgetFRAME_ID) LiftStart();
    if (HERO.action == reachFRAME_ID) OffsetSprite(HERO, SInt16(-2 * HERO.facing), 0);
    if (HERO.action == getweapFRAME_ID) TakeWeaponStart();
}

void TurnInStep()
{
    const SInt16 next = HERO.nextAction;
    if (HERO.frameIndex < 1 && next != climbFRAME_ID && next != endclimbFRAME_ID) {
        if (next == shieldgetFRAME_ID) {
            HeroSound(&keySND);
            SetHeroAction(shieldgetFRAME_ID, 0, 0, -1);
            DisableEyes();
            HERO.timer = 1;
            return;
        }
        if (next == chopgetFRAME_ID) {
            SetHeroAction(chopgetFRAME_ID, 0, 0, -1);
            HERO.stepCount = 1;
            HERO.timer = 1;
            return;
        }
        StepFrame(1);
    } else {
        // The turn is complete, or a ladder is next: no turn frames.
        StartQueued();
    }
    if (HERO.nextAction == sidestepFRAME_ID && HERO.frameIndex == 1) {
        SetHeroActionUnsized(HERO, sidestepFRAME_ID, 1);
        HERO.animDir = 1;
    }
    HERO.timer = 1;
}

}  // namespace

void HeroSteps_Turn()
{
    if (HERO.action == turnforwFRAME_ID) {
        TurnForwStep();
    } else if (HERO.action == turnbackFRAME_ID) {
        if (HERO.animDir == -1) {
            TurnOutStep();
            HERO.timer = 1;
        } else if (HERO.animDir == 1) {
            TurnInStep();
        }
    }
}

void HeroStareUp()
{
    SetHeroAction(turnforwFRAME_ID, 0, 0, -1);
    HERO.actionCode = kCodeStare;
    HERO.nextAction = 0;
    HERO.animDir = 1;
    HERO.subFrame = 0;
    HERO.velV = HERO.velH = 0;
    HERO.alive = 0;
    Cond(kCondScriptedScene) = 1;
}

void HeroGiveUp()
{
    HeroStand();
    HERO.velV = HERO.velH = 0;
    // The step machine starts the give-up from the transitional action.
    HERO.action = -1;
    HERO.nextAction = giveupFRAME_ID;
    if (HERO.actionCode == kCodeGiveUp) HERO.actionCode = 0;
}
