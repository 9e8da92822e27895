// Lifts: everything other sprites stand on and ride, in the 16 slots of
// _LIFT: moving platforms made from their marker stamps, chain lifts, the
// boat, rock lifts, sinking tombstones, sliding platforms, floating logs and
// a few fixed places to stand. A lift's action (its frame array) is its kind.
// Each logic tick MoveLifts moves them after everything that rides them has
// moved, then BounceLifts (LiftBounce.h) turns them back at walls, stoppers
// and each other; each animation tick AnimateLifts steps their frames.
//
// Fields, as the lifts use them: facing and vDirection the horizontal and
// vertical direction; velH and velV the speeds (the low 16 bits move);
// health the hits a platform takes before it breaks (-1 never); held and
// switchNumber a lift waiting for its switch action; kind the platform's
// type (0 small, 1 large) or a sliding platform's (0 runs once, 1 cycles);
// animDir a sliding platform's slide (1 out, -1 in, 0 at rest) or a log's
// phase (Logs.h); timer and timer2 a sliding platform's retracted and
// extended pauses; stepCount the animation ticks to wait; solid whether it
// can be stood on; spriteColor.alpha a crushed platform's fade; cell the
// home piece a sliding platform rewrites.
#pragma once

#include "game/rooms/LiftBounce.h"
#include "game/rooms/Logs.h"
#include "game/rooms/RopeWinch.h"
#include "platform/MacTypes.h"

class SpriteGH;

// Makes a moving platform for marker stamp 2304-2309 (moving sideways) or
// 2560-2565 (moving up and down) at `cell`, its top centre at (centreX, top)
// moved by the offset stamps beside the cell. The cell's "Platform" tags give
// its type, speed, hits and a stopper of its own at its start ("Stop"); a
// tag that is missing or holds an unknown value keeps the untagged setting
// (large, 2-5 pixels a tick from Novice to Advanced, never breaks). A switch-
// action stamp beside the cell holds it until that action fires. It is
// pushed sideways out of any wall it was placed in, never past the room's
// edges. liftNum is left on it; -1 when the pool is full, the type is
// "Inactive" or the stamp is none of the above.
void NewLift(SInt32 cell, SInt16 centreX, SInt16 top, SInt16 stamp);
// 1 when (h, v), or the point 8 pixels above it, lies in the real rect of an
// active, solid lift (so a point up to 7 pixels below the rect still stands
// on it). The 16 slots are searched from 15 down; liftNum is left at the
// lift found, -1 when none.
UInt8 CheckLifts(SInt16 h, SInt16 v);
// One logic tick of every active lift, from slot 15 down: its kind's own step
// (logs, rock lifts, the boat, tombstones, chain lifts), then, unless held
// or the boat, its move by its speeds carrying its riders; a lift that is
// not solid sinks into water with a splash, a crushed platform falls; then
// its real rect follows. Last, the rope winch lowers its rope.
void MoveLifts();
// One animation tick of every active lift whose delay has run out: splashes,
// crushed platforms fading, sliding platforms sliding, falling logs.
void AnimateLifts();
// Moves every sprite whose platform is the lift by (dh, dv), with the weapon
// it carries (a loose weapon carries none). The hero also takes his dizzy
// floor column along and keeps a fireball or stone ball in his hand.
void AdjustLiftSprites(SpriteGH* lift, SInt16 dh, SInt16 dv);
// Makes a sliding platform at the cell in a free lift slot (liftNum, -1 when
// the pool is full): `r` fitted to the frame's width about its centre, its
// top kept, moved by the cell's offset stamps and `shift` pixels across.
// `cycle` 0 runs once, 1 cycles; `extended` 1 starts it out (solid) and
// retracting, 0 in and extending. Its pauses come from the skill (out 34,
// 30, 25, 21 ticks; in 69, 60, 51, 42) unless the cell's "Timing" tags set
// them ("Delay" the first wait, "Delay2" out, "Delay3" in); "Option" makes
// it 16 pixels narrower on the shifted side, or 8 on both when unshifted.
void SlidePlatform(SInt32 cell, Rect r, SInt8 cycle, UInt8 extended, SInt16 shift);
