// Loose weapons: the ten weapon records of _WEAP that lie in the room, fall,
// or fly once thrown, as opposed to the weapon a sprite carries.
#pragma once

#include <vector>

#include "platform/MacTypes.h"

class SpriteClass;
class SpriteGH;
class Weapon;

// 1 when the sprite is one of the records of _WEAP, with weapNum left on it;
// 0, with weapNum at -1, for any other sprite (null included). The pool is
// searched from its last slot down.
UInt8 IsWeapon(const SpriteClass* sprite);

// One logic tick of the loose weapons; the carried one follows the hero
// last (HeroAlignWeapon).
void MoveWeapons();
// The sprite lets go of the weapon it carries, which flies off at (dh, dv);
// with `keep` the hero lost it by accident and a room's clear keeps it.
// Until loose weapons move it does nothing.
void DropWeapon(SpriteGH* sprite, UInt8 keep, SInt8 dh, SInt8 dv);
// Puts a weapon into its falling state.
void WeaponFall(Weapon* w);
// Puts a loose weapon to rest in its lying frame on the floor. Until the
// weapons' motion is built it only keeps a list of the weapons it was given
// (the first kMaxSpawnCalls).
void WeaponOnFloor(Weapon& weapon);
const std::vector<const Weapon*>& WeaponOnFloorCalls();
void ClearWeaponOnFloorCalls();
// Clears the motion state of the weapon at weapNum (the hero took it).
void ResetWeapon();
// The stored weapon comes back into the room at the hero.
void DropStoredWeapon();
