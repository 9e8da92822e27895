// The vultures: pests of kind 5 in _PEST, each belonging to a perch (its
// marker's centre, anchorH and anchorV). A vulture flies in to its perch,
// settles and flaps there, now and then dives at the hero in a loop and flies
// back; hit, it tumbles down and splats, and after a wait drawn by the skill
// flies in again from out of view.
//
// Field roles (docs/names.md): `facing` is the side the dive and the approach
// head to, `targetSpeed` the marker's facing (the one a returning vulture
// takes), `quarterTurns` the heading of the dive frames (0 down, 3 forward,
// 2 up, 1 back), `marked` settling (frames 0, 1) or looping (frames 2, 3),
// `timer` the animation ticks of the pass after the pull-out, `timer2` the
// logic ticks a waiting vulture still waits, `diveState` the dive on
// arrival, `fallTop` the line the dive pulls out below.
//
// Actions: vultdiveFRAME in flight (frame 0 approach, 1 settling, 2 straight
// flight, 3 turn), vultflapFRAME perched, vultfallFRAME falling after a hit,
// vultsplatFRAME on the floor, -1 waiting (not drawn).
#pragma once

#include "platform/MacTypes.h"

class SpriteGH;
class SpriteClass;

// Set when a dive cry was played in the current animation tick, so that at
// most one is heard a tick; AnimateVultures clears it.
extern UInt8 diveSound;

// One logic tick of the vulture at pestNum (on and not stone). In flight or
// perched it moves by its speed in sub-steps of at most 12 px on each axis,
// running MoveVulturesDive before each sub-step while in flight. Falling it
// gains 4 px a tick up to 20 and drops in sub-steps of at most 8 px, each
// followed by the water test (a half-size splash: recycled), the floor test
// (the wall class at centre x, bottom - 2, above 139: lifted out 1 px at a
// time, never above the room's top, then it splats with splatSND, and a
// burning one leaves a fainter smoke puff) and the level-bounds test
// (recycled). Waiting (action -1) it counts timer2 down, except during a
// training lesson, and at 0 flies in again: dive frame 0 on the line of
// slope 40 : 40 through its perch, stepped back out of the view (not in the
// hedge maze), facing the marker's way, still not alive, with the call
// birdSND[0]. Every call ends with realRect = rect.
void MoveVultures();
// The move side of the flight (action 100), before each sub-step of
// MoveVultures: braking and arrival on the approach, perching at the end of
// the settling, pull-out, the turns back and up. May stop the tick's motion
// by setting *remH and *remV to 0.
void MoveVulturesDive(SInt16* remH, SInt16* remV);
// One animation tick of every vulture (on, kind 5, not stone), slot 35 down
// to 0 (pestNum ends at -1): a burning one darkens; a delay counts down
// instead of a step; in flight the turns of the dive loop end; perched it
// draws its dive (1 in 200, at skill 0 a second draw cancels half of them;
// no dive during a lesson or while the hero takes an item) or flaps; a
// splat advances to frame 4 and is then taken out (EnemyOff); a falling one
// tumbles.
void AnimateVultures();
// The wait of a killed vulture before it flies in again: 30, 20, 9 and 8
// seconds at skill 0 to 3, in logic ticks, into timer2. A null sprite is
// ignored.
void SetVultureDelay(SpriteClass* sprite);
