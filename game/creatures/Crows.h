// The crows of _CROW (16 slots, index crowNum): they sit on ledges and roofs,
// look about, hop, take off at random and flap about the room; they never
// chase the hero. A hit crow tumbles down and splats.
//
// Actions: crowfaceFRAME perched facing the viewer (frames 0..2 head turns,
// 3 a blink), crowsitFRAME perched in profile, crowflyFRAME flying (frames 0
// and 1), crowfallFRAME tumbling down after a hit, crowsplatFRAME the splat,
// splashFRAME a crow that sank into grave dirt.
//
// Field roles (docs/names.md): `goalDh` and `goalDv` the speeds a flying crow
// steers toward (perched, `goalDh` the hops still to make; falling, `goalDv`
// the speed limit); `timer` the ticks a head pose is held; `held` set on the
// face crow of a marker, which never turns into profile nor takes off by
// dropping.
#pragma once

#include "platform/MacTypes.h"

class SpriteGH;
class SpriteClass;

// One logic tick of every crow that is on, slot 15 down to 0 (crowNum ends
// at -1). A stone crow falls as stone (half-size splash). Any other, but a
// splat or a dirt splash, falls (floors met only on the way down; out of the
// activity rect or into water it is gone) and, unless tumbling after a hit,
// moves sideways within the room, turning back (flying) or ending its hops
// (perched) where it is blocked. Then by action: perched crows turn their
// heads, take off now and then (or when they drop off a ledge), a face crow
// blinks and turns into profile, a profile crow turns to face the viewer and
// hops; a tumbling crow speeds up to its limit and splats on the floor (in
// water or out of the activity rect it is gone); a flying crow bounces off
// the room's top, changes its wanted speeds at random and steers toward
// them; a landing flyer perches in profile. Its collision rect follows its
// frame; one that left the activity rect is switched off and its marker put
// back.
void MoveCrows();
// One animation tick of every crow that is on and not stone: a delay counts
// down instead of a step; a splat shows its three frames and then ends
// (EnemyKill); a dirt splash runs; a burning crow darkens.
void AnimateCrows();
// A crow centred on (h, v) in the highest free slot (crowNum on it): a face
// crow for kind 145 (frame drawn 0..2), else with `perched` a profile crow
// (frame drawn 0..2, facing drawn: right, left when odd), else a flying crow
// at frame 1, still and without facing. With `perched` it is settled on the
// floor below. `generator` is not used. 1 when made; 0 with crowNum at -1
// when all 16 slots are taken.
UInt8 NewCrow(SInt16 h, SInt16 v, SInt8 generator, SInt16 kind, UInt8 perched);
// The crow's sideways move was blocked: it stops; a flying one turns back
// (its wanted horizontal speed and facing reversed), a perched one makes no
// more hops. A null crow is ignored.
void StopCrow(SpriteGH* crow);
