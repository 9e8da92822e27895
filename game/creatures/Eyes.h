// The wall eyes and their fireballs and acid.
//
// At most two eyes live in _EYE (walked from slot 1 down with eyeNum); an
// eye is in use while it is on in burneyeFRAME or medusaFRAME. Their fields
// (docs/names.md, "eye"): pupilState the lid (0 open, 1 shut, 2 wide open),
// targetColumn (read as SInt8, -2..2) and targetRow (0..2) the look it wants,
// lookH, gazeColumn (how far the pupil is turned to the side `facing`) and
// gazeRow the look it shows, gazeOrder whether the look turns sideways
// first, velH and velV its glide, cooldown the ticks before its next attack,
// timer2 the ticks it stays shut after a hit (65535: disabled until
// EnableEyes). The boss eye adds startDV, the vertical speed its bob eases
// toward, timer3 the ticks until the bob turns, anchorH the x it hovers
// toward, timer2 the ticks to its next volley, marked the last fan (1 five
// balls, 0 four), timer the animation ticks it stays wide open, health its
// hits left and homeRect its rect as placed.
//
// The eyes' fireballs and acid take a _FIRE slot only when it is neither on
// nor reserved (fireLink set) by a mutant for its rock.
#pragma once

#include "platform/MacTypes.h"

class SpriteGH;
class SpriteClass;

// One logic tick of the wall eyes; one animation tick of the eye at eyeNum.
void MoveEyes();
void AnimateEye();
// The hero against the eye at eyeNum, and against the fire-pool projectile at
// fireNum.
void HeroTouchEye();
void HeroTouchFireball();
// The wall eyes stop watching the hero (while he lifts something or
// stares at the viewer).
void DisableEyes();
// The wall eyes that DisableEyes closed watch again.
void EnableEyes();

// An acid drop in the first free fire slot under the eye, which then waits
// 4, 2, 1.5 or 1 s (skill 0..3) and blinks; a drop that would start inside a
// floor is not made. Nothing at all with no free slot.
void AcidDrop(SpriteGH* eye);
// The acid sound, a smoke cloud and green sparks at the sprite; with
// `remove` it is also switched off and lets go of its fire link.
void AcidSplash(SpriteGH* sprite, UInt8 remove);
// A landed acid drop becomes a puddle in place, 8 px into the floor, that
// burns for 45 ticks less its last 16 (the fire pool's mover counts timer3
// down).
void AcidPuddle(SpriteGH* drop);
