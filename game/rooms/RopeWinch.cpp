// The rope winch: winding, lowering its rope, and the rope left in the room.
#include "game/rooms/RopeWinch.h"

#include <algorithm>

#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "engine/rooms/Levels.h"
#include "engine/rooms/RoomView.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/creatures/Breakables.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"
#include "platform/QuickDraw.h"

static_assert(ropewinchFRAME_ID == 317 && dropropeFRAME_ID == 318);

namespace {

// Layer-4 pieces of the winch: while it winds, and once it is spent.
constexpr UInt16 kWindingPiece = 26;
constexpr UInt16 kSpentPiece = 27;
// The marker (layer 8) that stops a rope in mid-air.
constexpr UInt16 kRopeStopStamp = 2312;
// The rope lowers 20 pixels a step, at least this many steps before a floor
// stops it.
constexpr SInt16 kRopeStep = 20;
constexpr UInt16 kFloorGrace = 4;
// The last winding frame.
constexpr SInt8 kLastWindFrame = 6;
// The rope pieces laid over layer 4's pieces (0, 2069, 2325), and its end.
constexpr UInt16 kRopeOver[3][2] = {{0, 276}, {2069, 281}, {2325, 537}};
constexpr UInt16 kRopeEndPiece = 532;

SpritePart& Rope()
{
    return WINCH.parts[0];
}

UInt16 StampAt(SInt16 h, SInt16 v)
{
    return mainLEVEL.GetPiece(8, mainLEVEL.GetPieceNumber(h, v));
}

bool InRoom(SInt32 cell)
{
    return cell >= 0 && cell < mainLEVEL.NumPieces();
}

// The rope's pieces down from the winch: one per segment over an empty,
// 2069 or 2325 piece, then its end.
void LayRope(SInt32 cell, SInt32 segments)
{
    const SInt32 row = mainLEVEL.sizeX;
    SInt32 c = cell;
    for (SInt32 i = 0; i < segments; ++i) {
        c += row;
        if (!InRoom(c)) continue;
        const UInt16 under = mainLEVEL.GetPiece(4, c);
        for (const auto& [piece, rope] : kRopeOver)
            if (under == piece) SetUpdatePiece(4, c, rope);
    }
    c += row;
    if (InRoom(c)) SetUpdatePiece(4, c, kRopeEndPiece);
}

// The rope's length in pieces, from the winch's clip top to its end.
SInt32 RopeSegments()
{
    return (Rope().rect.bottom - WINCH.clipRect.top) / 32 - 1;
}

void RevealUnderRope()
{
    const Rect& end = Rope().rect;
    const SInt32 cell = mainLEVEL.GetPieceNumber(CentreX(end), end.bottom);
    const SInt32 row = mainLEVEL.sizeX;
    if (row <= 0) return;
    if (!RevealSecret(SInt16(cell % row), SInt16(cell / row), nullptr)) return;
    PlayLevelSound_GH3(&secretSND, NextChan(), &end, 255, 60, -1, -1);
    heroFILE.SaveSecret(levelNAME, cell);
}

}  // namespace

void DropRopeWinch(SInt32 cell)
{
    if (WINCH.on || WINCH.parts.Size() == 0) return;
    WINCH.Reset();
    const Rect cellRect = mainLEVEL.GetPieceRect(cell);
    SetUpdatePiece(4, cell, kWindingPiece);

    StartAction(WINCH, ropewinchFRAME_ID);
    WINCH.rect = cellRect;
    mac::OffsetRect(&WINCH.rect, 4, 5);
    FitRectToFrame(&WINCH.rect, WINCH.CurrentFrame(), 0, 1);
    WINCH.Activate();

    SpritePart& rope = Rope();
    rope.SetFrame(dropropeFRAME);
    rope.action = dropropeFRAME_ID;
    rope.frameIndex = 0;
    rope.stepCount = 0;
    rope.on = 1;
    const Frame* f = rope.CurrentFrame();
    const SInt16 w = f ? SInt16(f->frameRect.right - f->frameRect.left) : 0;
    const SInt16 h = f ? SInt16(f->frameRect.bottom - f->frameRect.top) : 0;
    rope.rect.left = CentreX(WINCH.rect);
    rope.rect.top = SInt16(WINCH.rect.bottom - 6);
    rope.rect.right = SInt16(rope.rect.left + w);
    rope.rect.bottom = SInt16(rope.rect.top + h);
    WINCH.clipRect = rope.rect;
    WINCH.clipRect.left = SInt16(WINCH.clipRect.left - 16);
    WINCH.clipRect.right = SInt16(WINCH.clipRect.right + 8);
    WINCH.clipRect.bottom = SInt16(WINCH.clipRect.bottom + 8);
    mac::OffsetRect(&rope.rect, 0, SInt16(-h));
    const Rect hidden = rope.rect;

    // How far the rope will drop, measured without drawing: a short drop
    // starts on a later winding frame.
    SInt16 countdown = 8;
    UInt16 grace = kFloorGrace;
    WINCH.timer = grace;
    while (rope.rect.bottom < RoomBounds(mainLEVEL).bottom && (!RopeWinchTouchFloor() || grace != 0)) {
        if (StampAt(CentreX(rope.rect), CentreY(rope.rect)) == kRopeStopStamp) break;
        mac::OffsetRect(&rope.rect, 0, kRopeStep);
        if (countdown > 0) --countdown;
        if (grace > 0) --grace;
    }
    WINCH.counter = UInt16(RopeSegments());
    WINCH.timer = kFloorGrace;
    WINCH.frameIndex = SInt8(std::min<SInt16>(countdown, 7));
    rope.rect = hidden;
    mac::OffsetRect(&rope.rect, SInt16(-WINCH.frameIndex), 0);
    WINCH.cell = cell;
    WINCH.velH = WINCH.velV = 0;

    Rect sounded = cellRect;
    PlayLevelSound_GH3(&winchSND, NextChan(), &sounded, 255, 60, -1, -1);
}

void LowerWinchRope()
{
    if (!WINCH.on || WINCH.action != ropewinchFRAME_ID || WINCH.parts.Size() == 0) return;
    SpritePart& rope = Rope();
    if (WINCH.frameIndex <= kLastWindFrame) {
        ++WINCH.frameIndex;
        mac::OffsetRect(&rope.rect, -1, kRopeStep);
    } else {
        if (!WINCH.marked) {
            SetUpdatePiece(4, WINCH.cell, kSpentPiece);
            mac::OffsetRect(&rope.rect, -1, 0);
            WINCH.marked = 1;
        }
        mac::OffsetRect(&rope.rect, 0, kRopeStep);
    }
    RevealUnderRope();
    if (WINCH.timer != 0) --WINCH.timer;

    const bool onFloor = RopeWinchTouchFloor() && WINCH.timer == 0;
    if (!onFloor && rope.rect.bottom < RoomBounds(mainLEVEL).bottom &&
        StampAt(CentreX(rope.rect), rope.rect.bottom) != kRopeStopStamp)
        return;
    SetUpdatePiece(4, WINCH.cell, kSpentPiece);
    WINCH.marked = 1;
    WINCH.on = 0;
    WINCH.counter = UInt16(RopeSegments());
    LayRope(WINCH.cell, SInt16(WINCH.counter));
}
