// The hero's attacks against the creatures: the one hit walk every rock,
// explosion, thrown weapon, swing and bolt goes through.
#pragma once

#include "platform/MacTypes.h"

class SpriteBaseGH;
class SpriteGH;

// Damage by skill (0 Novice .. 3 Advanced): a swing on a fighting henchman,
// a held or thrown weapon on the villain or the tentacle, a fireball in the
// villain's face.
inline constexpr SInt8 weaponDAMAGE[4] = {30, 25, 20, 14};
inline constexpr SInt8 mvWeaponDAMAGE[4] = {11, 9, 7, 5};
inline constexpr SInt8 fireballDAMAGE[4] = {6, 5, 4, 3};

// Tests `rect` (never changed) against, in this order: the fighting villain,
// the bosses, the villain's mugs and knives and the cook's knives (blows and
// thrown weapons only), the rolling objects (blasts, blows, thrown weapons),
// the hopping buckets, crows, guards, pests, henchmen, brooms, mutants and
// wall eyes, each pool from its top slot down with the pool's index global
// as the loop variable (left on the target of an early return, -1 after a
// full scan). Hit kinds: 0 rock, 1 fireball, 2 stone ball, 3 explosion, 4
// thrown weapon, 5 a swung weapon, 6 a bolt, 7 the sword. With `all` clear
// the walk ends at the first hit (1); with it set every target is processed.
// 1 when anything was hit, 0 when nothing was. Exceptions that return at
// once: 0 for anything but a sword or weapon blow on the stone villain, and
// for a rock, fireball, stone ball or bolt on a stone hog or bucket; 1 when
// a blow or blast breaks a stone hog or bucket; the stoning's answer for a
// stone ball on a live bucket. A swing (5) on a henchman, and a blow on the
// tentacle, report no hit: the swing is sent back instead. `attacker` is only
// handed to the guards' handler; the current rock (rockNum) and the thrown
// weapon (weapNum) are read from their pools.
UInt8 HitEnemies(SpriteBaseGH* attacker, Rect* rect, SInt8 hitKind, UInt8 all);

// The villain's answer to the hero's held weapon: the sword hurts him (and
// can bring him down), anything else glances off; either way the swing is
// sent back. Nothing when the hero holds no weapon.
void HitMorvask_Weapon();
// A hopping bucket breaks into 8 boards with a splash of water and goes off.
void SmashBucket(SpriteGH* bucket);
