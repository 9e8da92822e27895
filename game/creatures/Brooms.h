// The enchanted brooms of _BROOM (12 slots, broomNum): they march along the
// floors sweeping, turn at walls, ledges and turn stamps (2311), and a
// struck one stands a while: a large one (size 0) then divides into three
// middle ones, a middle one into three small ones, a small one only pauses.
// The divide is an effect of _EXTRA (divideFRAME) whose animation makes the
// smaller brooms with NewBroom.
//
// Field roles (docs/names.md): size (0 large, 1 middle, 2 small) is
// frameRow, and the rect always has the size of broomFRAME element
// 4 x size + frame; the sweep's direction (+1 or -1) is animDir; mode 0
// marches, 1 stands until timer runs out; marked (set by the hit) divides
// it then; broomState is the small broom's edge flag (it turns at ledges
// like the larger ones).
#pragma once

#include "platform/MacTypes.h"

class SpriteGH;
class SpriteClass;

// One logic tick of every broom, slot 11 down to 0 (broomNum ends at -1),
// then of the motion of the extras pool (extraNum ends at -1):
// - a stone broom falls as stone (its splash half size);
// - a marching broom turns at a turn stamp half its foot offset ahead, and
//   must turn at a wall ahead, a ledge ahead (size 0 and 1, or with the edge
//   flag), or an edge of the room's bounds it has passed; a small broom on a
//   3598 stamp does not turn. Otherwise it falls, 2 px a tick faster while
//   both feet are over nothing (not with the edge flag), in steps of at most
//   8 px, ending at water (a splash) or on a floor, out of which it is
//   lifted 1 px at a time (never past the room's top). Then it moves by its
//   speed;
// - a standing broom counts its timer down, then divides (switched off, its
//   divide effect at its centre x - 2 + 4 x flipH on its bottom) when
//   marked, or marches again;
// - a stone broom away from the activity rect, and a middle or small one,
//   is switched off with EnemyOff there; a large one goes through
//   CheckSpriteBounds, which puts its stamp back.
// The extras: a dust puff moves in 24.8 fixed point (its rect centred on the
// position, move deltas recomputed); a leaf stays; any other extra moves by
// its speeds.
void MoveBrooms();
// One animation tick of the broom at broomNum (on and not stone): a delay
// counts down instead; a splash runs its frames; a marching broom sweeps:
// its frame steps toward 0 or 3 (the rect refitted about its centre); at 0
// it turns its flip and shifts 5 px (1 px when small) toward its new
// facing; at 3 the sweep turns back and a large or middle broom puffs dust
// 12 px ahead of it, 3 px under its bottom. A standing broom does not
// sweep.
void AnimateBroom();
// A broom of `size` (0, 1 or 2) centred on (h, v): the highest free broom
// (broomNum on it; -1 and nothing when the pool is full), alive, standing 8
// ticks before it marches (mode 1, timer 8), its direction and its sweep's
// direction drawn (two draws, an odd one giving -1), flipped when `facing`
// is -1, frame 0. It is then moved `offset` px sideways in steps of at most
// 8, stopping after the step that finds a wall 12 px ahead (any mask 4 px
// above its feet) or no floor 8 px ahead (no mask 4 px under its feet), and
// dropped onto the floor below.
void NewBroom(SInt16 h, SInt16 v, SInt8 facing, SInt8 size, SInt8 offset);
// The divide effect of a broom of `size`, standing on (h, v): the highest
// free extra (extraNum on it; -1 and nothing when the pool is full) in
// divideFRAME, at full size for a large broom and at 0.75 (scale 0xC000)
// otherwise, flipped when `direction` is -1, still; its size is frameRow,
// its flicker timer2 1.
void SplitBroom(SInt16 h, SInt16 v, SInt8 direction, SInt8 size);
