// The villain's mugs and knives, and the bounces of the henchmen's loose
// weapons.
#pragma once

#include <vector>

#include "platform/MacTypes.h"

class Weapon;
// The villain throws a mug toward aim sector 0..7 (still to come: nothing yet).
void ThrowMug(SInt8 sector);
// One logic tick of the villain's thrown mugs (still to come: nothing yet).
void MoveMugs();
// The villain's mug at mugNum, or his knife at bossPowNum, bounces off (hard
// when struck by the hero's weapon).
void BounceMug(UInt8 hard);
void BounceKnife(UInt8 hard);
// The knife of _BOSSPOW at bossPowNum sticks in the wall it met (still to
// come: nothing yet).
void StickKnife();
// One animation step of the knife at bossPowNum (still to come: nothing yet).
void AnimateKnife();

// A thrown cleaver or knife of _WEAP bounces off: pushed out of `rect` (when
// given) against its motion, sparks at its front, with `sound` the drop
// sound, its horizontal speed reversed and cut to a quarter, vertical speed
// -8, bounced (harmless), timer 10, facing reversed. Until the villain's
// projectiles are built it only keeps its calls: the weapon, the rect (empty
// when none) and the sound flag.
void BounceCleaver(Weapon* weapon, const Rect* rect, UInt8 sound);
struct BounceCleaverCall {
    const Weapon* weapon;
    Rect rect;
    UInt8 sound;
};
extern std::vector<BounceCleaverCall> bounceCleaverCALLS;
// The cook's knife falls from his hand (still to come: does nothing yet).
void DropKnife(Weapon* knife);
