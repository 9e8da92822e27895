// The boss projectiles and leftovers of _BOSSPOW: knives, explosions, glows,
// ship sides, small flames, dragon fire and poison gas.
#pragma once

// The logic pass, run by MoveBosses after the cursed armour. Each slot that
// is on, from 99 down with bossPowNum on it, moves by its action:
// - a flying knife travels its speeds in steps of at most 8 px; after each
//   sideways step, unless it was knocked away, a point that meets a wall
//   (class 138, or 252 and above) with its back still free backs out of the
//   wall a pixel at a time and sticks (StickKnife); knocked away, it falls
//   with gravity (up to 24 px a tick) while its sideways speed runs down,
//   through every wall. Its linked shine follows it; it goes off once it is
//   out of the view;
// - the villain's explosion and glow shrink about their centres, 1000/65536
//   of their size a tick while whiteFade is 17 or more, 3000 below, and go
//   off at 0;
// - a ship side rocks up and down (its speed pushed by 32 toward its
//   amplitude, which turns over when reached) and creaks on an idle voice
//   about one tick in 20;
// - poison gas, dragon fire and small flames drift on their 24.8 positions
//   with their speeds damped to 0.85, sized by their percentage scale
//   (width and height swapped for a quarter turn).
// Any other action is left alone.
void MoveBossProjectiles();
// The animation pass, run by AnimateBosses after the boss slots: each slot
// that is on counts its delay down, and once that is 0 a knife animates
// (AnimateKnife), a stuck knife fades out by 1 a tick, a gas cloud fades and
// shrinks by 1 while it steps to its last frame (a delay of 2 between
// frames), a small flame shrinks by 1 and fades by 2, and any other flame
// shrinks by 6 with its alpha following its scale (32 at 100). Each goes off
// when its alpha or scale falls below 1. Any other action is left alone,
// its delay included.
void AnimateBossProjectiles();
