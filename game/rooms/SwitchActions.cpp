// Switch actions: a switch's marker finds the mechanisms it works, and the
// room's three-switch combination.
#include "game/rooms/SwitchActions.h"

#include <algorithm>

#include "engine/gfx/Frames.h"
#include "engine/rooms/Levels.h"
#include "engine/rooms/RoomView.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/Traps.h"
#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroShared.h"
#include "game/render/GameView.h"
#include "game/rooms/RoomMechanics.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"
#include "platform/QuickDraw.h"

namespace {

// The throne (CHAND of kind 31) as a support knocked away leaves it: its
// rocking state and counter, the supports gone, its horizontal speed and
// its rock direction, by state byte (docs/names.md).
constexpr int kThroneState = 13;      // 0 standing, 1 rocking, 2 toppling
constexpr int kThroneCounter = 1;     // rock half-cycles left
constexpr int kThroneSupports = 6;    // supports knocked away (5 topples it)
constexpr int kThroneSpeedH = 7;      // signed: pixels per tick
constexpr int kThroneDirection = 5;   // signed: +1, -1, 0 falling

UInt8& ThroneByte(int n)
{
    if (n <= 8) return CHAND.physFlags[n - 1];
    return CHAND.moreFlags[n - 12];
}

// Two spans meet when either one's start lies inside the other.
bool SpansMeet(SInt16 aStart, SInt16 aEnd, SInt16 bStart, SInt16 bEnd)
{
    return (aStart >= bStart && aStart < bEnd) || (bStart >= aStart && bStart < aEnd);
}

void PlayAt(SndCommand2* sound, const Rect& r, SInt16 volume, UInt8 note)
{
    PlayLevelSound_GH3(sound, NextChan(), &r, volume, note, 0, 0);
}

// The chandelier shakes when the marker cell meets the upper half of its
// bounds.
bool ShakeChandelier(const Rect& cell)
{
    if (!CHAND.active || CHAND.state[0] != 1) return false;
    const Rect b = CHAND.GetBounds();
    const SInt16 middle = SInt16((b.top + b.bottom) / 2);
    if (!SpansMeet(cell.left, cell.right, b.left, b.right)) return false;
    if (!((cell.top >= b.top && cell.top < middle) || (b.top >= cell.top && b.top < cell.bottom))) return false;
    ChandelierShake();
    return true;
}

// A support of the villain's throne knocked away: its pieces swapped for the
// broken ones, stone bursting from it and the throne set rocking.
bool KnockThroneSupport(SInt32 cell, Rect r)
{
    if (mainLEVEL.GetPiece(3, cell) == 13875) {
        SetUpdatePiece(3, cell, 13619);
        SetUpdatePiece(3, cell + 1, 13620);
    } else if (mainLEVEL.GetPiece(2, cell) == 13877) {
        SetUpdatePiece(2, cell, 13621);
        SetUpdatePiece(2, cell + 1, 13622);
    } else {
        return false;
    }
    mac::OffsetRect(&r, 16, 0);
    mac::InsetRect(&r, 8, 4);
    DoShatter(&r, 333, 4, 1, 0, 1);
    PlayAt(&morvaskSND[0], r, 255, 60);
    ThroneByte(kThroneState) = 1;
    ThroneByte(kThroneCounter) = 4;
    ++ThroneByte(kThroneSupports);
    ThroneByte(kThroneSpeedH) = UInt8(SInt8(-1));
    ThroneByte(kThroneDirection) = 255;
    return true;
}

// The jump puzzle's hidden platforms shown until the switch comes back.
bool RevealJumpPuzzle(SInt32 cell)
{
    const UInt16 p = mainLEVEL.GetPiece(3, cell);
    if (p != 2344 && p != 2345 && p != 2600 && p != 2601) return false;
    for (SInt32 c = mainLEVEL.NumPieces() - 1; c >= 0; --c) {
        const UInt16 q = mainLEVEL.GetPiece(3, c);
        if (q == 2600 || q == 2601) SetUpdatePiece(3, c, UInt16(q + 256));
    }
    SWITCH.stepCount = GameSecs(1.2f);
    SWITCH.marked = 1;
    jumpPuzzleREVEAL = 1;
    return true;
}

bool DropHangingWeight(SInt32 cell)
{
    const UInt16 weight = mainLEVEL.GetPiece(7, cell);
    if (weight != 4048 && weight != 4303 && weight != 4305) return false;
    DropWeight(cell, weight);
    return true;
}

// The swinging blade is asked to stop when its pivot lies in the cell
// widened by 8 pixels each side; it counts as worked while it swings.
bool StopSwingBlade(Rect r)
{
    if (!swingBLADE.active) return false;
    r.left = SInt16(r.left - 8);
    r.right = SInt16(r.right + 8);
    const Point pivot = swingBLADE.shape.alignPt[0];
    if (pivot.h < r.left || pivot.h >= r.right || pivot.v < r.top || pivot.v >= r.bottom) return false;
    if (swingBLADE.moreFlags[kBladeStopFlag] == 0) swingBLADE.moreFlags[kBladeStopFlag] = 1;
    return true;
}

// The energy barrier breaks or re-forms; else the spike wall sinks.
bool WorkBarrier(SInt32 cell, UInt8 force, bool operated)
{
    if (BARRIER.on) return false;
    const UInt16 p = mainLEVEL.GetPiece(4, cell);
    if (p == 285) {
        DoBarrier(cell, 285, 1, !force);
    } else if (!operated && p == 284) {
        DoBarrier(cell, 285, 0, !force);
    } else if (!operated && (p == 1309 || p == 1565)) {
        LowerSpikeWall(cell, SInt16(p));
    } else {
        return false;
    }
    return true;
}

// The gate whose opening lies at the marker rises or drops.
bool WorkGate(const Rect& r)
{
    SInt16 h = CentreX(r), v = CentreY(r);
    const SInt32 start = GetDoorStartPiece(h, v, r);
    if (start < 0 || start >= mainLEVEL.NumPieces()) return false;
    const UInt16 p = mainLEVEL.GetPiece(3, start);
    if (p == 3150) {
        OpenGate(start, 1);
    } else if (p == 2894) {
        CloseGate(start);
    } else {
        return false;
    }
    return true;
}

bool WorkSideGate(SInt32 cell)
{
    const UInt16 p = mainLEVEL.GetPiece(4, cell);
    if (p == 2126 || p == 2127) {
        OpenSideGate(cell, p == 2127, 1);
    } else if (p == 1870 || p == 1871) {
        CloseSideGate(cell, p == 1871);
    } else {
        return false;
    }
    return true;
}

bool WorkSlidingPlatform(SInt32 cell, const Rect& r)
{
    const UInt16 p = mainLEVEL.GetPiece(4, cell);
    if (p != 2839 && p != 2841) return false;
    const UInt8 extended = p == 2841;
    PlayAt(&slideSND[extended], r, 256, 66);
    SlidePlatform(cell, r, 0, extended, 16);
    return true;
}

// A secret passage's block (2632-2634 in layer 3, 2635-2637 in layer 2; the
// last of each the right half of a double passage) slides open.
bool OpenSecretPassage(SInt32 cell, const Rect& r)
{
    for (SInt8 layer : {SInt8(3), SInt8(2)}) {
        const UInt16 first = layer == 3 ? 2632 : 2635;
        const UInt16 p = mainLEVEL.GetPiece(layer, cell);
        if (p < first || p > first + 2) continue;
        PlayAt(&secretSND, r, 255, 60);
        OpenSecret(p == first + 2 ? cell - 1 : cell, layer, 1);
        return true;
    }
    return false;
}

// Everything a cell marked for the action operates; true when something was.
bool OperateCell(SInt8 action, SInt32 cell, UInt8 force)
{
    UInt8& ready = levelEXTRA.switchReady[UInt32(action)];
    const Rect r = mainLEVEL.GetPieceRect(cell);
    bool operated = false;
    // A one-shot mechanism spends the action's ready flag.
    auto spend = [&](bool worked) {
        if (!worked) return;
        ready = 0;
        operated = true;
    };
    if (ready) spend(ShakeChandelier(r));
    if (!operated && KnockThroneSupport(cell, r)) operated = true;
    if (RevealJumpPuzzle(cell)) operated = true;
    if (ready) spend(DropHangingWeight(cell));
    if (StopSwingBlade(r)) operated = true;
    if (WorkBarrier(cell, force, operated)) operated = true;
    if (ready) spend(WorkGate(r));
    if (ready) spend(WorkSideGate(cell));
    if (ready) spend(WorkSlidingPlatform(cell, r));
    if (mainLEVEL.GetPiece(4, cell) == 28) {
        DropRopeWinch(cell);
        operated = true;
    }
    if (ready) spend(OpenSecretPassage(cell, r));
    if (operated && helpSYST.active && helpSYST.stage == 24) {
        TrainingSignal();
        helpSYST.NextStage(GameSecs(1.0f));
    }
    return operated;
}

// A lift the switch holds: a sliding platform at rest slides, any other
// lift is let go (a rock lift becomes solid as well).
UInt8 ReleaseHeldLift(SInt8 action)
{
    for (liftNum = SInt8(std::min<UInt32>(_LIFT.Size(), 16) - 1); liftNum >= 0; --liftNum) {
        SpriteGH& lift = _LIFT[UInt32(liftNum)];
        if (lift.on && lift.held == 1 && SInt32(lift.switchNumber) - 1 == action) break;
    }
    if (liftNum < 0) return 0;
    SpriteGH& lift = _LIFT[UInt32(liftNum)];
    UInt8& ready = levelEXTRA.switchReady[UInt32(action)];
    if (lift.action == slideplatFRAME_ID) {
        if (lift.animDir == 0 && ready) {
            PlayAt(&slideSND[0], lift.rect, 256, 66);
            if (lift.frameIndex == 0) lift.animDir = 1;
            if (lift.frameIndex == 6) lift.animDir = -1;
            ready = 0;
        }
    } else {
        lift.held = 0;
        if (lift.action == rockliftFRAME_ID) lift.solid = 1;
    }
    return 1;
}

// The prize a slot machine started by switch action n pays.
UInt8 SlotPrize(SInt8 action)
{
    static constexpr UInt8 kPrizes[6] = {1, 2, 3, 5, 7, 9};
    return action >= 0 && action < 6 ? kPrizes[action] : UInt8(action + 1);
}

// A slot machine's reels start spinning in a free extra slot.
void StartSlotMachine(SInt32 cell, SInt8 action)
{
    const Rect r = mainLEVEL.GetPieceRect(cell);
    PlayAt(&slotsSND[0], r, 255, 60);
    for (SInt32 i = SInt32(std::min<UInt32>(_EXTRA.Size(), 32)) - 1; i >= 0; --i) {
        SpriteGH& slot = _EXTRA[UInt32(i)];
        if (slot.on) continue;
        slot.Reset();
        StartAction(slot, slotsFRAME_ID);
        if (const Frame* f = slot.CurrentFrame()) {
            Rect target;
            CenterRectToFrame(&target, SInt16(r.left - 1), SInt16(r.top - 2), f);
            slot.rect.right = SInt16(slot.rect.left + (target.right - target.left));
            slot.rect.bottom = SInt16(slot.rect.top + (target.bottom - target.top));
            OffsetSprite(slot, SInt16(target.left - slot.rect.left), SInt16(target.top - slot.rect.top));
        }
        slot.Activate();
        slot.timer = UInt16(GameSecs(3.0f));
        slot.clipRect = slot.rect;
        slot.cell = cell;
        slot.switchNumber = UInt16(action);
        slot.kind = SlotPrize(action);
        return;
    }
}

// The first cell carrying the combination marker; -1 when none.
SInt32 FirstComboCell()
{
    for (SInt32 c = 0; c < mainLEVEL.NumPieces(); ++c)
        if (mainLEVEL.GetPiece(8, c) == kComboMarker) return c;
    return -1;
}

// A switch that operated nothing enters its action into the combination;
// the third entry ends the cycle, opening the combination barrier when the
// entries match the secret order.
void EnterCombination(UInt16 cell, SInt8 action)
{
    LevelExtra& x = levelEXTRA;
    if (x.switchProgress >= 3) x.switchProgress = 0;
    x.comboSwitch[x.switchProgress] = char(action);
    if (++x.switchProgress < 3) return;
    x.switchProgress = 0;
    const SInt32 combo = FirstComboCell();
    if (combo < 0) return;
    const Rect r = mainLEVEL.GetPieceRect(combo);
    bool right = true;
    for (UInt32 i = 0; i < 3; ++i) right = right && x.comboSwitch[i] == x.comboMatch[i];
    if (right) {
        PlayAt(&barrierSND[1], r, 255, 60);
        x.comboDone = 1;
        DoSwitchPiece(cell, 1);
    } else {
        PlayAt(&barrierSND[0], r, 255, 60);
        if (mainLEVEL.GetPiece(4, combo) == 285 && !BARRIER.on) DoBarrier(combo, 285, 0, 0);
    }
}

// The walk of DoSwitchAction.
UInt8 WalkSwitchAction(SInt8 action, SInt32 piece, UInt8 force)
{
    if (action < 0 || UInt32(action) >= levelEXTRA.switchReady.Size()) return 0;
    for (SInt32 cell = 0; cell < mainLEVEL.NumPieces(); ++cell) {
        const UInt16 marker = mainLEVEL.GetPiece(8, cell);
        const bool mine = SInt32(marker) - kSwitchMarkerFirst == action && cell != piece;
        if (!mine && !(marker == kComboMarker && force)) continue;
        if (OperateCell(action, cell, force)) return 1;
    }
    return ReleaseHeldLift(action);
}

}  // namespace

UInt8 DoSwitchAction(SInt8 action, SInt32 piece, UInt8 force)
{
    return WalkSwitchAction(action, piece, force);
}

UInt8 DoSwitchPiece(UInt16 cell, UInt8 force)
{
    const UInt16 marker = force ? kComboMarker : mainLEVEL.GetPiece(8, cell);
    if (!force && !IsSwitchMarker(marker)) return 0;
    const SInt8 action = SInt8(marker - kSwitchMarkerFirst);
    UInt8 operated = WalkSwitchAction(action, cell, force);
    if (mainLEVEL.GetPiece(4, cell) == 1759) {
        StartSlotMachine(cell, action);
        operated = 1;
    }
    if (force || operated || levelEXTRA.comboDone) return operated;
    EnterCombination(cell, action);
    return 0;
}
