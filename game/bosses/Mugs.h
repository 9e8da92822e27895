// The villain's mugs and knives, and the bounces of the henchmen's loose
// weapons.
#pragma once

#include "platform/MacTypes.h"

class Weapon;
// The villain throws a mug toward aim sector 0..7 from the middle of the
// room, 12 px above his middle: 0-2 right at 16 px a tick, 3-4 left at 16,
// 5 up and left at 12 and 12, 6 straight up at 16, 7 up and right. A full
// _MUG makes none. Either way he waits 2 animation ticks.
void ThrowMug(SInt8 sector);
// One logic tick of the mugs, from slot 3 down: a bounced mug falls (up to 24
// px a tick) and slows (1 px every 11 ticks); one wholly out of the view and
// below its top goes off (it still moves this tick). An unbounced mug flies
// straight in steps of at most 8 px and bounces off a wall it runs into (set
// back out of it) or off the room's side; one whose probe ahead lies above
// or below the room goes off. A bounced mug passes through everything.
void MoveMugs();
// The mug at mugNum bounces: sparks, its sound, the facing reversed; hard
// (batted by the hero's weapon) it flies back at three quarters of its
// speed, soft at a quarter with the slow-down timer started.
void BounceMug(UInt8 hard);
// The knife of _BOSSPOW at bossPowNum bounces: sparks, the drop sound, the
// facing reversed and a tumble step; hard it flies back at full speed still
// dangerous, soft it is knocked away (a quarter of its speed, harmless).
void BounceKnife(UInt8 hard);
// The knife at bossPowNum sticks in the wall it met: sparks at its point,
// the stuck picture with its point kept where it was, shown for 1 s before
// the projectile pass fades it.
void StickKnife();
// One tumble step of a knocked-away knife at bossPowNum: frames 0 and 1, a
// quarter turn at each return to 0. A flying knife does not tumble.
void AnimateKnife();

// A thrown cleaver or knife of _WEAP bounces off: pushed out of `rect` (when
// given) against its motion, sparks at its front, with `sound` the drop
// sound, its horizontal speed reversed and cut to a quarter, vertical speed
// -8, harmless, slow-down timer 10, facing reversed.
void BounceCleaver(Weapon* weapon, const Rect* rect, UInt8 sound);
// The cook (the henchman at henchNum) lets his knife fall: it hops away from
// the way he faces and falls as a spent thrown knife.
void DropKnife(Weapon* knife);
