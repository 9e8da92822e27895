// Gates and side gates, energy barriers, spike walls, and the jump puzzle's
// platforms turned back.
#include "game/rooms/Gates.h"

#include <algorithm>
#include <array>

#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "engine/rooms/Levels.h"
#include "engine/rooms/RoomView.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/render/GameView.h"
#include "game/rooms/Doors.h"
#include "game/rooms/JumpPuzzle.h"
#include "game/rooms/RoomMechanics.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"
#include "platform/QuickDraw.h"

namespace {

// How far a closing gate starts above its shut place.
constexpr SInt16 kGateDropStart = 69;
// A rising gate brakes once its bottom is this close below its shut top.
constexpr SInt16 kGateBrakeLine = 36;
// A dropping gate is shut once its bottom is this close above its shut bottom.
constexpr SInt16 kGateShutLine = 12;
constexpr SInt32 kGateRiseSpeed = -6, kGateDropSpeed = 12;

// The plain brightness of a glow level.
constexpr SInt8 kPlainGlow = 24;
// The barrier's rect, and its glow levels as it starts.
constexpr SInt16 kBarrierWidth = 8, kBarrierHeight = 80;
constexpr SInt8 kBreakGlow = 48, kFlickerGlow = 32;
constexpr UInt16 kBreakTicks = 8, kFlickerTicks = 1;

void Play(SndCommand2* sound, const Rect& r)
{
    PlayLevelSound_GH3(sound, NextChan(), &r, 255, 60, -1, -1);
}

Rect CellRect(SInt32 cell)
{
    return mainLEVEL.GetPieceRect(cell);
}

SInt32 Row()
{
    return mainLEVEL.sizeX;
}

// Three rows of `columns` cells from `cell` in the layer: row r takes
// rows[r] in its first column and the next pieces in the columns after it;
// a row of 0 is emptied.
void WriteRows(SInt8 layer, SInt32 cell, SInt32 columns, const std::array<UInt16, 3>& rows)
{
    for (SInt32 r = 0; r < 3; ++r)
        for (SInt32 c = 0; c < columns; ++c)
            SetUpdatePiece(layer, cell + r * Row() + c, rows[r] ? UInt16(rows[r] + c) : UInt16(0));
}

constexpr std::array<UInt16, 3> kEmptyRows{0, 0, 0};

void WriteGate(SInt32 cell, bool shut)
{
    if (shut)
        WriteRows(3, cell, 2, {kGateShutLeft, kGateShutBelow, kGateShutBelow});
    else
        WriteRows(3, cell, 2, {kGateOpenLeft, 0, 0});
}

void WriteSideGate(SInt32 cell, UInt8 side, bool shut)
{
    if (shut)
        WriteRows(4, cell, 1, {UInt16(kSideGateShut + side), UInt16(kSideGateShut + 256 + side),
                               UInt16(kSideGateShut + 512 + side)});
    else
        WriteRows(4, cell, 1, {UInt16(kSideGateOpen + side), 0, 0});
}

// The barrier's column from its top cell; nothing for a sprite that has no
// barrier cell.
void WriteBarrier(SInt32 cell, bool intact)
{
    if (cell < 0) return;
    if (intact)
        WriteRows(4, cell, 1, {kBarrierTop, kBarrierMiddle, kBarrierBottom});
    else
        WriteRows(4, cell, 1, {kBarrierBroken, 0, 0});
}

// The door sprite in a gate's step, switched on where the gate hangs shut;
// its rect as placed is kept as the gate's shut place.
void StartGateSprite(SInt16 action, SInt16 h, SInt16 v, SInt32 cell)
{
    PlaceMechanismSprite(DOOR, action, 0, h, v);
    DOOR.Activate();
    DOOR.homeRect = DOOR.rect;
    DOOR.doorValues[0] = DOOR.rect.top;
    DOOR.cell = cell;
}

// One tick of a gate's rise: full speed up until its bottom is near its shut
// top, then braking; at rest, true.
bool Rise()
{
    if (DOOR.rect.bottom - DOOR.homeRect.top > kGateBrakeLine) {
        DOOR.velV = std::max<SInt32>(DOOR.velV - 2, kGateRiseSpeed);
        return false;
    }
    DOOR.velV = std::min<SInt32>(DOOR.velV + 1, 0);
    return DOOR.velV == 0;
}

// One tick of a gate's drop, the opening sound as it sets off; true once it
// has come down (then "Doors/Gate Close").
bool Drop()
{
    if (DOOR.velV == 0) Play(&gateSND[0], DOOR.rect);
    DOOR.velV = std::min<SInt32>(DOOR.velV + 2, kGateDropSpeed);
    if (DOOR.rect.bottom <= DOOR.homeRect.bottom - kGateShutLine) return false;
    Play(&gateSND[1], DOOR.rect);
    return true;
}

}  // namespace

UInt8 OpenGate(SInt32 cell, UInt8 sound)
{
    if (DOOR.on) return 0;
    const Rect r = CellRect(cell);
    if (mainLEVEL.GetPiece(3, cell) == kGateShutLeft) WriteRows(3, cell, 2, kEmptyRows);
    StartGateSprite(gateFRAME_ID, r.right, SInt16(r.top + 52), cell);
    DOOR.animDir = 1;
    if (sound) Play(&gateSND[0], DOOR.rect);
    return 1;
}

void CloseGate(SInt32 cell)
{
    if (!OpenGate(cell, 0)) return;
    OffsetSprite_GH(DOOR, 0, -kGateDropStart);
    DOOR.animDir = -1;
}

UInt8 OpenSideGate(SInt32 cell, UInt8 side, UInt8 sound)
{
    if (DOOR.on) return 0;
    const Rect r = CellRect(cell);
    const UInt16 piece = mainLEVEL.GetPiece(4, cell);
    if (piece == kSideGateShut || piece == kSideGateShut + 1) WriteRows(4, cell, 1, kEmptyRows);
    StartGateSprite(sidegateFRAME_ID, SInt16(r.left + 16 * side + 8), SInt16(r.top + 52), cell);
    // The gate shows only inside its column of three cells.
    DOOR.clipRect = Rect{r.top, r.left, SInt16(r.bottom + 64), r.right};
    DOOR.SetDrawRect();
    DOOR.vDirection = -1;
    DOOR.kind = side;
    if (sound) Play(&gateSND[0], DOOR.rect);
    return 1;
}

void CloseSideGate(SInt32 cell, UInt8 side)
{
    if (!OpenSideGate(cell, side, 0)) return;
    OffsetSprite_GH(DOOR, 0, -kGateDropStart);
    DOOR.vDirection = 1;
}

void MoveGate()
{
    if (!DOOR.on) return;
    const bool side = DOOR.action == sidegateFRAME_ID;
    if (!side && DOOR.action != gateFRAME_ID) return;
    const SInt8 dir = side ? SInt8(-DOOR.vDirection) : DOOR.animDir;
    if (dir == 1 && Rise()) {
        if (side)
            WriteSideGate(DOOR.cell, DOOR.kind, false);
        else
            WriteGate(DOOR.cell, false);
        DOOR.on = 0;
    } else if (dir == -1 && Drop()) {
        if (side)
            WriteSideGate(DOOR.cell, DOOR.kind, true);
        else
            WriteGate(DOOR.cell, true);
        DOOR.on = 0;
    }
    OffsetSprite_GH(DOOR, SInt16(DOOR.velH), SInt16(DOOR.velV));
}

Rect DoBarrier(SInt32 cell, UInt16 piece, UInt8 variant, UInt8 sound)
{
    if (sound) Play(&barrierSND[variant ? 1 : 0], CellRect(cell));
    if (BARRIER.on) return Rect{0, 0, 0, 0};
    BARRIER.Reset();
    // 8 x 80 px from 16 px below the barrier's top cell's top, whichever of
    // its three cells was named.
    const Rect r = CellRect(cell);
    const SInt16 h = SInt16((r.left + r.right) / 2), v = SInt16((r.top + r.bottom) / 2);
    BARRIER.rect = Rect{SInt16(v - kBarrierHeight / 2), SInt16(h - kBarrierWidth / 2),
                        SInt16(v + kBarrierHeight / 2), SInt16(h + kBarrierWidth / 2)};
    SInt32 rowsDown = -1;
    if (piece == kBarrierTop) rowsDown = 0;
    if (piece == kBarrierMiddle) rowsDown = 1;
    if (piece == kBarrierBottom) rowsDown = 2;
    // A piece that is no barrier's leaves the sprite on the cell and gives it
    // no cell to write when it ends.
    BARRIER.cell = rowsDown < 0 ? -1 : cell - rowsDown * Row();
    if (rowsDown >= 0) mac::OffsetRect(&BARRIER.rect, 0, SInt16(40 - 32 * rowsDown));
    BARRIER.Activate();
    BARRIER.action = variant;
    BARRIER.frameIndex = variant == 1 ? kBreakGlow : kFlickerGlow;
    BARRIER.timer = variant == 1 ? kBreakTicks : kFlickerTicks;
    return BARRIER.rect;
}

void AnimateBarrier()
{
    if (!BARRIER.on) return;
    if (BARRIER.action == 1) {
        if (BARRIER.timer == 0) {
            BARRIER.on = 0;
            WriteBarrier(BARRIER.cell, false);
            return;
        }
        --BARRIER.timer;
        // A fading pulse: every other tick plain, between them 6 levels a tick
        // less bright.
        BARRIER.frameIndex = BARRIER.timer % 2 == 0 ? SInt8(BARRIER.timer * 6 + 4) : kPlainGlow;
    } else if (BARRIER.action == 0) {
        if (BARRIER.timer == 0) {
            BARRIER.on = 0;
            WriteBarrier(BARRIER.cell, true);
            return;
        }
        --BARRIER.timer;
        BARRIER.frameIndex = std::max<SInt8>(SInt8(BARRIER.frameIndex - 4), kPlainGlow);
    }
}

UInt8 LowerSpikeWall(SInt32 cell, SInt16 kind)
{
    const SInt32 lower = kind == kSpikeWallTop ? cell + Row() : cell;
    const Rect r = CellRect(lower);
    Play(&spikewallSND, r);
    if (BARRIER.on) return 0;
    BARRIER.Reset();
    StartAction(BARRIER, spikewallFRAME_ID);
    BARRIER.action = spikewallFRAME_ID;
    BARRIER.rect = r;
    SetRectToFrame2(&BARRIER, BARRIER.CurrentFrame(), 0, -1);
    BARRIER.Activate();
    BARRIER.timer = UInt16(GameSecs(0.5f));
    BARRIER.clipRect = BARRIER.rect;
    BARRIER.SetDrawRect();
    BARRIER.cell = lower;
    SetSpriteReal(&BARRIER, 0);
    SetUpdatePiece(4, lower - Row(), 0);
    SetUpdatePiece(4, lower, kSpikeWallSunk);
    return 1;
}

UInt8& RevealMark(SpriteGH& sprite)
{
    return sprite.marked;
}

UInt8 HideJumpPuzzle(SpriteGH* sprite)
{
    if (!sprite || jumpPuzzleREVEAL != 1 || RevealMark(*sprite) != 1) return 0;
    for (SInt32 cell = mainLEVEL.NumPieces() - 1; cell >= 0; --cell) {
        const UInt16 p = mainLEVEL.GetPiece(3, cell);
        if (p == kPuzzleRevealedLeft) SetUpdatePiece(3, cell, kPuzzlePlatformLeft);
        if (p == kPuzzleRevealedRight) SetUpdatePiece(3, cell, kPuzzlePlatformRight);
    }
    jumpPuzzleREVEAL = 255;
    return 1;
}
