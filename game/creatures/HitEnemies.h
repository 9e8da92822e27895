// The hero's attacks against the creatures: the one hit walk every rock,
// explosion, thrown weapon, swing and bolt goes through.
#pragma once

#include <vector>

#include "platform/MacTypes.h"

class SpriteBaseGH;
class SpriteGH;

// Tests `rect` against the creatures and hits those in it with hit kind
// `hitKind` (0 rock, 1 fireball, 2 stone ball, 3 explosion, 4 thrown weapon,
// 5 a swung weapon, 6 a bolt, 7 the sword); with `all` clear it stops at the
// first hit. Nonzero when something was hit. Until the walk is built it hits
// nothing and only keeps a list of its calls.
UInt8 HitEnemies(SpriteBaseGH* attacker, Rect* rect, SInt8 hitKind, UInt8 all);
struct HitEnemiesCall {
    const SpriteBaseGH* attacker;
    Rect rect;
    SInt8 hitKind;
    UInt8 all;
};
// The calls so far, oldest first, and their clearing.
const std::vector<HitEnemiesCall>& HitEnemiesCalls();
void ClearHitEnemiesCalls();

// The villain's answer to the hero's held weapon.
void HitMorvask_Weapon();
// A hopping bucket breaks.
void SmashBucket(SpriteGH* bucket);
