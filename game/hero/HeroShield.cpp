// The magic shield: taking it from its stand and hanging it back, standing
// with it, raising it to the night sky until lightning strikes it, and the
// shield power that strike gives, held up with the action key (the hero
// counts as not alive while he holds it).
#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "engine/rooms/RoomView.h"
#include "game/creatures/Creatures.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroItems.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/render/GameView.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"
#include "game/shell/Startup.h"

namespace {

// The two mirror-image stands of layer 4: the stand's cell and the cell
// above it, with the shield and without.
constexpr UInt16 kLeftStandFull = 8360, kLeftAboveFull = 8104;
constexpr UInt16 kLeftStandEmpty = 8358, kLeftAboveEmpty = 8102;
constexpr UInt16 kRightStandFull = 8361, kRightAboveFull = 8105;
constexpr UInt16 kRightStandEmpty = 8359, kRightAboveEmpty = 8103;

constexpr SInt8 kMaxUseTicks = 34;  // a held use goes on while its count is at most this

// The rect fitted to the frame shown, centre and bottom kept.
void Resize()
{
    FitRectToFrame(&HERO.rect, HERO.CurrentFrame(), 0, -1);
}

void Move(SInt16 dh)
{
    OffsetSprite(HERO, dh, 0);
}

void SetStand(UInt16 above, UInt16 stand)
{
    SetUpdatePiece(4, HERO.cell, -1, above);
    SetUpdatePiece(4, HERO.cell, stand);
}

bool ActionHeld()
{
    const SInt8 key = kKeyAction < SInt32(heroFILE.keyNum.Size()) ? SInt8(heroFILE.keyNum[kKeyAction]) : SInt8(-1);
    return heroINPUT.action || PlayerKey(key);
}

// Off a conveyor belt the hero keeps no push.
void BeltCheck()
{
    if (CheckBelts(CentreX(HERO.rect), SInt16(HERO.rect.bottom + 4)) == 0) Cond(kCondConveyorPush) = 0;
}

// Standing with the shield (214): a struck shield shows its power at once.
void StandStep()
{
    if (!Cond(kCondShieldStruck)) return;
    StatusPower(0, 1);
    SetHeroAction(shielduseFRAME_ID, 1, 0, -1);
    HERO.timer2 = 20;
    HERO.alive = 0;
    HERO.fadeLevel = 32;
    HERO.spriteColor.red = HERO.spriteColor.green = HERO.spriteColor.blue = HERO.spriteColor.alpha = 32;
}

// Taking the shield from the stand (forward) or hanging it back (backward).
void GetStep()
{
    const SInt8 f = HERO.facing;
    if (HERO.animDir == 1) {
        if (HERO.frameIndex > 2) {
            SetHeroAction(shieldstandFRAME_ID, 0, 0, -1);
            Move(SInt16(-2 * f));
            return;
        }
        ++HERO.frameIndex;
        Resize();
        Move(SInt16(-3 * f));
        if (HERO.frameIndex == 1) {
            if (heroitems::PieceIn(4, HERO.cell) == kLeftStandFull)
                SetStand(kLeftAboveEmpty, kLeftStandEmpty);
            else
                SetStand(kRightAboveEmpty, kRightStandEmpty);
        }
    } else if (HERO.animDir == -1) {
        if (HERO.frameIndex <= 0) {
            // He turns away from the stand and stands.
            SetHeroAction(turnbackFRAME_ID, 0, 0, -1);
            Move(SInt16(-2 * f));
            HERO.animDir = -1;
            HERO.prevAction = shieldgetFRAME_ID;
            HERO.nextAction = standFRAME_ID;
            return;
        }
        --HERO.frameIndex;
        Resize();
        Move(SInt16(3 * f));
        if (HERO.frameIndex == 0) {
            heroitems::HeroSound(&keySND);
            if (heroitems::PieceIn(4, HERO.cell) == kLeftStandEmpty)
                SetStand(kLeftAboveFull, kLeftStandFull);
            else
                SetStand(kRightAboveFull, kRightStandFull);
        }
    }
}

// The shield raised to the sky (216): held at frame 2 while the wait runs,
// flickering after a strike, then lowered.
void HoldStep()
{
    if (HERO.animDir == 1) {
        if (HERO.frameIndex < 2) {
            ++HERO.frameIndex;
            Resize();
            return;
        }
        UInt8& wait = Cond(kCondShieldTicks);
        if (!Cond(kCondShieldStruck) && wait != 0) {
            --wait;
        } else {
            HERO.animDir = -1;
            HERO.timer2 = 0;
        }
    } else if (HERO.animDir == -1) {
        if (HERO.timer2) {
            RGBAColor& c = HERO.spriteColor;
            c.red = c.green = c.blue = c.red == 32 ? 40 : 32;
            Resize();
            --HERO.timer2;
        } else if (HERO.frameIndex > 0) {
            // A strike may come at any frame: he lowers the shield from there.
            --HERO.frameIndex;
            Resize();
        } else {
            SetHeroAction(shieldstandFRAME_ID, 0, 0, -1);
            Move(HERO.facing);
        }
    }
}

// Turning to the viewer to use the power (forward), or back to standing.
void TurnStep()
{
    if (HERO.animDir == 1) {
        SetHeroAction(shielduseFRAME_ID, 0, 0, -1);
        Move(SInt16(-2 * HERO.facing));
        HERO.timer2 = 1;
        HERO.timer = 1;
        HERO.fadeLevel = 32;
    } else if (HERO.animDir == -1) {
        HeroStand();
        Move(SInt16(-4 * HERO.facing));
        StopLoopChannel(heroLoopCHAN);
        HERO.alive = 1;
    }
    BeltCheck();
}

// The power held up (234): at most 35 ticks a press, one more after the
// release.
void UseStep()
{
    const bool held = ActionHeld();
    UInt8& ticks = Cond(kCondShieldTicks);
    if (held && !heroINPUT.actionLatch) {
        heroINPUT.actionLatch = 1;
        ticks = 0;
    }
    const bool goesOn =
        (held && !Cond(kCondShieldStruck) && SInt8(ticks) <= kMaxUseTicks) || (HERO.timer2 != 0 && !held);
    if (goesOn) {
        // Frames 0 to 3 round and round, one every second tick.
        if (HERO.timer == 0) {
            HERO.frameIndex = HERO.frameIndex >= 3 ? SInt8(0) : SInt8(HERO.frameIndex + 1);
            HERO.timer = 1;
        } else {
            --HERO.timer;
        }
        if (HERO.timer2) --HERO.timer2;
        ++ticks;
        if (held) HERO.timer2 = 1;
    } else {
        SetHeroAction(shieldturnFRAME_ID, 0, 0, -1);
        Move(SInt16(2 * HERO.facing));
        HERO.animDir = -1;
        ResetHeroColors();
        HERO.alive = 1;
        Cond(kCondUntouchable) = 0;
        Cond(kCondShieldStruck) = 0;
        EnableEyes();
    }
    BeltCheck();
    if (SInt8(HERO.fadeLevel) > 24) --HERO.fadeLevel;
}

}  // namespace

void HeroSteps_Shield()
{
    switch (HERO.action) {
    case shieldstandFRAME_ID: StandStep(); break;
    case shieldgetFRAME_ID: GetStep(); break;
    case shieldholdFRAME_ID: HoldStep(); break;
    case shieldturnFRAME_ID: TurnStep(); break;
    case shielduseFRAME_ID: UseStep(); break;
    default: break;
    }
}
