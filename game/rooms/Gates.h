// Gates and side gates, energy barriers, spike walls, and the jump puzzle's
// platforms turned back.
//
// Each mechanism is plain room pieces at rest and one global sprite while it
// moves: gates and side gates the door sprite DOOR, barriers and spike walls
// BARRIER. Starting one rewrites its pieces at once (the gate's are cleared
// while it moves) and its animation writes the final pieces when it comes to
// rest, so collisions always follow the pieces. A request while the sprite is
// busy is dropped.
//
// Fields of DOOR for a gate (step 272) or side gate (277): `animDir` the
// gate's direction (1 rising, -1 dropping), `vDirection` the side gate's
// (-1 rising, 1 dropping), `kind` the side gate's side (0 left, 1 right),
// `homeRect` the rect as placed (the gate shut), `doorValues[0]` its top (the
// drawing's closed top), `velV` the vertical speed, `cell` the top (left)
// cell. BARRIER as a barrier: `action` the variant (0 flicker, 1 break),
// `frameIndex` the glow level (24 plain, 48 twice as bright), `timer` the
// ticks left, `cell` the barrier's top cell (-1 for a piece that is not a
// barrier's); as a spike wall: step 278 with `timer` its shaking ticks.
#pragma once

#include "platform/MacTypes.h"

class SpriteGH;

// Gates (2 columns x 3 rows, layer 3): 3150, 3151 over 3406, 3407 shut;
// 2894, 2895 on the top row open.
constexpr UInt16 kGateShutLeft = 3150;
constexpr UInt16 kGateShutBelow = 3406;
constexpr UInt16 kGateOpenLeft = 2894;
// Side gates (1 column x 3 rows, layer 4), side s: 2126 + s, 2382 + s,
// 2638 + s shut; 1870 + s on the top cell open.
constexpr UInt16 kSideGateShut = 2126;
constexpr UInt16 kSideGateOpen = 1870;
// The barrier (1 column x 3 rows, layer 4): 285, 541, 797 intact; 284 on the
// top cell broken.
constexpr UInt16 kBarrierTop = 285;
constexpr UInt16 kBarrierMiddle = 541;
constexpr UInt16 kBarrierBottom = 797;
constexpr UInt16 kBarrierBroken = 284;
// The spike wall (layer 4): 1309 over 1565 standing; the lower cell 1053
// once it has sunk.
constexpr UInt16 kSpikeWallTop = 1309;
constexpr UInt16 kSpikeWallBottom = 1565;
constexpr UInt16 kSpikeWallSunk = 1053;
// The jump puzzle's platforms (layer 3) as the switch reveals them; hidden,
// they are kPuzzlePlatformLeft and kPuzzlePlatformRight (JumpPuzzle.h).
constexpr UInt16 kPuzzleRevealedLeft = 2856;
constexpr UInt16 kPuzzleRevealedRight = 2857;

// The gate whose top-left cell is `cell` starts rising: a shut gate's six
// cells are cleared at once, the door sprite is placed where the gate hangs
// shut, and with `sound` "Doors/Gate Open" plays. 1 when it started, 0 while
// the door sprite is busy (nothing changes).
UInt8 OpenGate(SInt32 cell, UInt8 sound);
// The gate at `cell` drops from 69 px above its shut place (its pieces
// cleared meanwhile, a shut gate's too); nothing while the door sprite is
// busy.
void CloseGate(SInt32 cell);
// The side gate whose top cell is `cell` (side 0 left, 1 right) starts
// rising: a shut one's column is cleared at once; with `sound` "Doors/Gate
// Open". 1 when it started, 0 while the door sprite is busy.
UInt8 OpenSideGate(SInt32 cell, UInt8 side, UInt8 sound);
// The side gate at `cell` drops from 69 px above its shut place.
void CloseSideGate(SInt32 cell, UInt8 side);
// With `sound`, first the variant's sound at the cell ("Switches/Barrier
// Open" for 1, "Switches/Barrier Fail" for 0), even when nothing starts.
// Then, unless BARRIER is busy, the barrier of kind `piece` (285 top, 541
// middle, 797 bottom cell) at `cell` breaks (variant 1: 8 ticks, then 284
// and two cleared cells) or flickers and re-forms (0: one tick, then 285,
// 541, 797). The sprite's 8 x 80 px rect, or all zero while it was busy.
// Another piece starts the sprite on the cell without a barrier to write.
Rect DoBarrier(SInt32 cell, UInt16 piece, UInt8 variant, UInt8 sound);
// The spike wall whose piece `kind` (1309 upper, 1565 lower) is at `cell`
// starts sinking: "Doors/Spike Wall" at its lower cell (also when it cannot
// start), then, unless BARRIER is busy, the upper cell cleared, the lower
// 1053, and BARRIER shaking there for 7 ticks (the extras' motion sinks it).
// 1 when it started.
UInt8 LowerSpikeWall(SInt32 cell, SInt16 kind);
// When the jump puzzle is revealed (jumpPuzzleREVEAL 1) and `sprite` is the
// one that revealed it (its reveal mark 1), every revealed platform of the
// room (2856, 2857) is hidden again (2600, 2601) and jumpPuzzleREVEAL becomes
// 255; 1 when it did so, else 0 and nothing changes.
UInt8 HideJumpPuzzle(SpriteGH* sprite);
// The reveal mark of the switch sprite: 1 while the revealed jump puzzle
// waits for this switch to turn it back.
UInt8& RevealMark(SpriteGH& sprite);

// The door animation's steps for these, one animation tick each. MoveGate:
// the gate or side gate in DOOR (steps 272 and 277; the door animation calls
// it once the delay counter has run out) rises or drops, and at rest writes
// its pieces and switches DOOR off. AnimateBarrier: the barrier in BARRIER
// glows down (breaking) or flickers, then writes its pieces and switches
// BARRIER off; a spike wall is left to the extras' motion.
void MoveGate();
void AnimateBarrier();

