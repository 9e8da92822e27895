// Gates and side gates, energy barriers, spike walls, and the jump puzzle's
// platforms turned back.
#pragma once

#include "platform/MacTypes.h"

class SpriteGH;

// The gate whose top-left cell is `cell` rises (1 when it started, 0 while
// the door sprite is busy) or drops.
UInt8 OpenGate(SInt32 cell, UInt8 sound);
void CloseGate(SInt32 cell);
// The side gate whose top cell is `cell` (side 0 left, 1 right).
UInt8 OpenSideGate(SInt32 cell, UInt8 side, UInt8 sound);
void CloseSideGate(SInt32 cell, UInt8 side);
// Breaks (variant 1) or flickers (0) the barrier of kind `piece` (285, 541,
// 797) at the cell; the barrier sprite's rect, all zero while it is busy.
Rect DoBarrier(SInt32 cell, UInt16 piece, UInt8 variant, UInt8 sound);
// The spike wall (1309 above 1565) at the cell sinks; 1 when it started.
UInt8 LowerSpikeWall(SInt32 cell, SInt16 kind);
// Turns the jump puzzle's revealed platforms back when `sprite` revealed
// them; 1 when it did.
UInt8 HideJumpPuzzle(SpriteGH* sprite);
// The door animation's steps for these: the gate and side gate in the door
// sprite, the barrier in the barrier sprite.
void MoveGate();
void AnimateBarrier();
