// Everything that hurts the hero by touching him, tested once per logic tick,
// and the hero's stomping of the small creatures.
//
// Every contact is the half-open overlap of a hazard's rect with the hero's
// realRect (RectsOverlap). A hazard that throws him throws him away from it:
// -1 when the centre of its tested rect lies right of his realRect's centre,
// else +1. The four armour pieces (heroFILE.armor: 0 helmet, 1 body armour,
// 2 gauntlets, 3 boots) soften some blows; while a piece glows in the status
// bar (statARMOR[piece].on, 16 ticks after StatusArmor) the hazards it wards
// off do nothing more, so a hazard that stays in place cannot hurt every tick.
#pragma once

#include "platform/MacTypes.h"

// The swinging blade's signed swing speed, 0 at rest: the state byte
// swingBLADE.physFlags[kBladeSpeed] (state byte 1), kept by the blade's
// mover. A blade at rest hurts nobody.
constexpr int kBladeSpeed = 0;

// The hero against every hazard, in a fixed order, once per logic tick after
// SetHeroReal. Nothing is tested while he flies through the air (flyingFRAME),
// hides in a haystack, holds the lightning-charged shield, is off, dead or
// leaving the room, or has an empty realRect. Each pool is walked with its
// own index global, which the routines called for a slot read (HeroHitHench,
// HeroTouchEye, HeroTouchFireball, BounceMug, BounceKnife); a walk that runs
// to its end leaves it at -1 (laserNum, walked upward, at 6). One test's
// outcome does not stop the next, except the swinging blade's: once it has
// caught or killed the hero nothing more is tested that tick.
void HeroCheckHits();
// The hero against the pests (_PEST, pestNum from 35 down; left at -1):
// bats in flight and rats bite (an elixir is used up instead of 20 health;
// no bite again for 25 or 10 ticks), snakes and grubs sting every tick of
// contact (3 and 2 health at Novice, 5 and 3 above; the ouch at most once
// per 11 ticks) and a medusa snake turns him to stone, spiders sting and
// poison, mosquitoes, vultures and birds kill (the small ones splat against
// the flying machine first), a falling book at frame 2 and a bottle strike
// his head (the helmet takes 10 or 20 off the blow). Bites and stings are
// stomped first where the boots allow.
void HeroTouchPests();
// The pest at pestNum under the hero's boots: a bat, rat, snake or grub that
// is on, alive, touching him, its bottom at or below his, while he comes
// down on it (a jump or running jump past frame 3, a landing on the way
// down, a fall at frame 0, or, with `standing`, the standing step he lands
// into) takes a stomp (HitPest of the swing kind) and the boots glow: 1.
// Otherwise, and without the boots or a pest at pestNum, nothing: 0.
UInt8 CheckPestStomp(UInt8 standing);
