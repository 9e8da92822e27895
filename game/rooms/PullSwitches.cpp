// The switch sprite: pull chains, electric wall switches and pressure
// plates, animated until they fire their switch action and come back.
#include "game/rooms/PullSwitches.h"

#include "engine/app/Demo.h"
#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "engine/rooms/Levels.h"
#include "engine/rooms/RoomView.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/Traps.h"
#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroShared.h"
#include "game/rooms/RoomMechanics.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"
#include "platform/QuickDraw.h"

namespace {

// Chain pieces of layer 4: the one-column chain (538 above 794) and the
// two-column one (539, 540 above 795, 796).
constexpr UInt16 kChainTop = 538, kChain = 794;
constexpr UInt16 kWideChainTop = 539, kWideChain = 795;
constexpr UInt16 kPlateUp = 2584;
// An electric switch shows its piece - 256 while it is pulled down.
constexpr UInt16 kSwitchDown = 256;
// The custom-levels chain: the layer-3 piece above a one-column chain, and
// the custom levels slots 0-3 three rows above and one column left of it.
constexpr UInt16 kCustomChain = 15823;
constexpr UInt16 kCustomSlots[4] = {16073, 15563, 15564, 15565};
constexpr SInt16 kSparkRoom = 163;

void PlayAtSwitch(SndCommand2* sound, MixerChannel* voice)
{
    PlayLevelSound_GH3(sound, voice, &SWITCH.rect, 255, 60, 0, 0);
}

// Writes a layer-4 piece of a cell inside the room and redraws it.
void PutChainPiece(SInt32 cell, UInt16 piece)
{
    SetUpdatePiece(4, cell, piece);
}

// SWITCH shows step `action` from frame 0, its rect the frame's size
// centred on (h, v), switched on.
void StartSwitchSprite(SInt16 action, SInt16 h, SInt16 v)
{
    StartAction(SWITCH, action);
    if (const Frame* f = SWITCH.CurrentFrame()) {
        Rect target;
        CenterRectToFrame(&target, h, v, f);
        SWITCH.rect.right = SInt16(SWITCH.rect.left + (target.right - target.left));
        SWITCH.rect.bottom = SInt16(SWITCH.rect.top + (target.bottom - target.top));
        OffsetSprite(SWITCH, SInt16(target.left - SWITCH.rect.left), SInt16(target.top - SWITCH.rect.top));
    }
    SWITCH.Activate();
}

void RealignSwitch()
{
    AlignSpriteToCoord(&SWITCH, 0, SInt16(SWITCH.anchorH), SInt16(SWITCH.anchorV));
}

// The custom-levels chain opens the chooser of the slot its sign shows;
// while a demo records it only says so, while one plays it does nothing.
void PullCustomLevelsChain(SInt32 above)
{
    const SInt16 demo = mainDEMO.GetState();
    if (demo == Demo::kRecording) {
        HelpBox("These switches are not used during demo recording."_p, 0, 0, 0);
        return;
    }
    if (demo == Demo::kPlaying) return;
    const UInt16 sign = mainLEVEL.GetPiece(3, above - 3 * mainLEVEL.sizeX - 1);
    for (UInt8 slot = 0; slot < 4; ++slot)
        if (sign == kCustomSlots[slot]) ChooseCustomLevels(slot);
}

// The chain reaches its lowest frame: the switch one row above it fires.
void FireChain()
{
    const SInt32 above = SWITCH.cell - mainLEVEL.sizeX;
    if (above < 0) return;
    if (IsSwitchMarker(mainLEVEL.GetPiece(8, above))) {
        DoSwitchPiece(UInt16(above), 0);
    } else if (!SWITCH.variant && mainLEVEL.GetPiece(3, above) == kCustomChain) {
        PullCustomLevelsChain(above);
    } else if (SWITCH.variant && IsSwitchMarker(mainLEVEL.GetPiece(8, above + 1))) {
        DoSwitchPiece(UInt16(above + 1), 0);
    }
}

void AnimateChain()
{
    if (SWITCH.timer > 0) {
        --SWITCH.timer;
        return;
    }
    if (SWITCH.animDir == 1) {
        if (SWITCH.frameIndex == 1) PlayAtSwitch(&chainSND, NextChan());
        if (SWITCH.frameIndex > 1) {
            FireChain();
            SWITCH.animDir = -1;
            SWITCH.timer = 3;
        } else {
            ++SWITCH.frameIndex;
        }
        return;
    }
    if (SWITCH.frameIndex > 0) {
        --SWITCH.frameIndex;
        return;
    }
    const SInt32 cell = SWITCH.cell, above = cell - mainLEVEL.sizeX;
    if (SWITCH.variant) {
        PutChainPiece(above, kWideChainTop);
        PutChainPiece(above + 1, kWideChainTop + 1);
        PutChainPiece(cell, kWideChain);
        PutChainPiece(cell + 1, kWideChain + 1);
    } else {
        PutChainPiece(above, kChainTop);
        PutChainPiece(cell, kChain);
    }
    HideJumpPuzzle(&SWITCH);
    SWITCH.on = 0;
}

// An electric switch without a marker shocks the hero into giving up; in
// the generator room it throws sparks and flashes at three places.
void ShockFromSwitch()
{
    HERO.actionCode = kCodeGiveUp;
    if (!IsLevel(kSparkRoom)) return;
    PlayAtSwitch(&electricSND, heroCHAN);
    const UInt16 marker = mainLEVEL.GetPiece(8, SWITCH.cell);
    const Rect a = mainLEVEL.GetPieceRect(130), b = mainLEVEL.GetPieceRect(136);
    const Point points[3] = {
        {SInt16(CentreY(SWITCH.rect) - 8), CentreX(SWITCH.rect)},
        {CentreY(a), SInt16(CentreX(a) + 4)},
        {b.bottom, b.right},
    };
    for (const Point& p : points) {
        DoSparks(25, 5, 10, TempRGBA(31, 24, 8, 32), p.h, p.v, 0, -1, -1, 1);
        CandleLight(SWITCH.cell - 20, marker, p.h, p.v, 1);
        if (extraNum >= 0) _EXTRA[UInt32(extraNum)].kind = 6;
    }
}

void AnimateElectricSwitch()
{
    if (SWITCH.animDir == 1) {
        if (SWITCH.frameIndex < 4) {
            ++SWITCH.frameIndex;
            RealignSwitch();
            if (SWITCH.frameIndex == 2) PlayAtSwitch(&switchSND, NextChan());
            return;
        }
        if (IsSwitchMarker(mainLEVEL.GetPiece(8, SWITCH.cell)))
            DoSwitchPiece(UInt16(SWITCH.cell), 0);
        else
            ShockFromSwitch();
        SWITCH.animDir = -1;
        return;
    }
    if (SWITCH.frameIndex == 4 && HideJumpPuzzle(&SWITCH)) PlayAtSwitch(&switchSND, NextChan());
    if (SWITCH.frameIndex > 0) {
        --SWITCH.frameIndex;
        RealignSwitch();
        return;
    }
    const SInt32 cell = SWITCH.cell;
    mainLEVEL.SetPiece(4, cell, UInt16(mainLEVEL.GetPiece(4, cell) + kSwitchDown));
    UpdatePiece(UInt16(cell), 0);
    SWITCH.on = 0;
}

bool RectsMeet(const Rect& a, const Rect& b)
{
    auto spans = [](SInt16 s1, SInt16 e1, SInt16 s2, SInt16 e2) {
        return (s1 >= s2 && s1 < e2) || (s2 >= s1 && s2 < e1);
    };
    return spans(a.left, a.right, b.left, b.right) && spans(a.top, a.bottom, b.top, b.bottom);
}

// The plate stays down while the hero stands on it, unless he flies.
void AnimatePlate()
{
    if (RectsMeet(HERO.realRect, SWITCH.rect) && HERO.action != chopflyFRAME_ID) return;
    const Rect r = mainLEVEL.GetPieceRect(SWITCH.cell);
    PlayLevelSound_GH3(&plateSND[1], NextChan(), &r, 255, 60, 0, 0);
    SetUpdatePiece(4, SWITCH.cell, kPlateUp);
    HideJumpPuzzle(&SWITCH);
    SWITCH.on = 0;
}

}  // namespace

void DoPullChain(SInt32 cell)
{
    const Rect r = mainLEVEL.GetPieceRect(cell);
    const bool wide = mainLEVEL.GetPiece(4, cell) != kChain;
    if (SWITCH.on) return;
    SWITCH.Reset();
    const SInt32 above = cell - mainLEVEL.sizeX;
    PutChainPiece(cell, 0);
    PutChainPiece(above, 0);
    if (wide) {
        PutChainPiece(cell + 1, 0);
        PutChainPiece(above + 1, 0);
    }
    SWITCH.variant = wide;
    StartSwitchSprite(chainFRAME_ID, SInt16(CentreX(r) + (wide ? 18 : 2)), SInt16(CentreY(r) - 16));
    SWITCH.animDir = 1;
    SWITCH.timer = 2;
    SWITCH.cell = cell;
    SWITCH.flipH = 0;
}

void DoPullSwitch(SInt32 cell)
{
    const Rect r = mainLEVEL.GetPieceRect(cell);
    const UInt16 p = mainLEVEL.GetPiece(4, cell);
    if (SWITCH.on) return;
    SWITCH.Reset();
    const SInt8 facing = HERO.facing < 0 ? SInt8(-1) : SInt8(1);
    const SInt16 h = SInt16(p == 1556 || p == 1557 ? CentreX(r) - 6 * facing : CentreX(r) + 10 * facing);
    const SInt16 v = SInt16(CentreY(r) + 11);
    mainLEVEL.SetPiece(4, cell, UInt16(p - kSwitchDown));
    UpdatePiece(UInt16(cell), 0);
    StartSwitchSprite(eswitchFRAME_ID, h, v);
    SWITCH.animDir = 1;
    SWITCH.stepCount = 2;
    SWITCH.cell = cell;
    SWITCH.flipH = HERO.flipH;
    SWITCH.facing = HERO.facing;
    SWITCH.vDirection = 1;
    SWITCH.marked = 0;
    SWITCH.anchorH = h;
    SWITCH.anchorV = v;
    RealignSwitch();
}

void AnimateSwitches()
{
    if (!SWITCH.on) return;
    if (SWITCH.stepCount > 0) {
        --SWITCH.stepCount;
        return;
    }
    if (SWITCH.action == chainFRAME_ID)
        AnimateChain();
    else if (SWITCH.action == eswitchFRAME_ID)
        AnimateElectricSwitch();
    else if (SWITCH.action == -1)
        AnimatePlate();
}
