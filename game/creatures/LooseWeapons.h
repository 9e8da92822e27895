// Loose weapons: the ten weapon records of _WEAP that lie in the room, fall,
// or fly once thrown, as opposed to the weapon a sprite carries.
//
// A weapon's kind is its action (mstarFRAME 262 falling, mstarfloorFRAME 263
// lying, whip, mace, shovel, hammer, knife, sword, crossbow). Its loose
// state: falling (0 not falling; 1-8 falling, the spin phase of the mace,
// shovel, hammer and sword), onFloor (lying), harmless (a thrown cleaver has
// bounced), carryOver (lost by the hero by accident: a room's clear with the
// keep option keeps it), striking (hurts what it touches: a swung morning
// star), marked (a knife's thrown flag: the cook threw or dropped it), held
// (a crossbow hung on a wall), platform (the lift it lies on), channel (the
// voice of its landings), hookPiece (the drawing's mark).
#pragma once

#include "platform/MacTypes.h"

class SpriteClass;
class SpriteGH;
class Weapon;

// 1 when the sprite is one of the records of _WEAP, with weapNum left on it;
// 0, with weapNum at -1, for any other sprite (null included). The pool is
// searched from its last slot down.
UInt8 IsWeapon(const SpriteClass* sprite);

// One logic tick of the loose weapons, slot 9 down (whips and splashes are
// left alone): a thrown cleaver flies and spins, breaks barriers, bounces
// and falls, and is switched off once out of the view; a crossbow nobody
// holds slides and tumbles (unless hung on a wall); a falling morning star
// bounces and lands as mstarfloorFRAME; the other falling weapons spin,
// bounce off walls and hard landings and come to rest (WeaponOnFloor); the
// morning star in the hero's hand follows his step and, swung, hits the
// creatures; a lying weapon rides conveyor belts and drops off their ends.
// The carried one follows the hero last (HeroAlignWeapon).
void MoveWeapons();
// The sprite lets go of the weapon it carries (nothing when none), which
// starts falling (WeaponFall) at (dh, dv), its facing and vertical direction
// the signs of those speeds; it is pushed a pixel at a time out of solid
// wall (252 and up, at its vertical centre, at its edge toward the carrier
// and 8 px in) away from the carrier's facing, the walk ending at the room's
// bounds (then it stays where it was held), and unlinked. For the hero the
// profile then holds no weapon and no swing, the weapon leaves the front
// pass, and with `keep` it is marked lost by accident. A null sprite is a
// fatal error ("The sprite is nil!").
void DropWeapon(SpriteGH* sprite, UInt8 keep, SInt8 dh, SInt8 dv);
// Puts a weapon into its falling state: phase 1, no speed, not lying; the
// spinning kinds at frame 5 unturned; a crossbow at frame 0 unturned and
// phase 0 (it moves by its own rules); the rect resized about its centre.
// Nothing for null.
void WeaponFall(Weapon* w);
// Puts a loose weapon to rest: no vertical speed, lying, its voice
// forgotten, in frame 9 (the sword in frame 1), its flip toggled when it was
// turned 2 or 3 quarters, then unturned; its rect resized keeping its bottom,
// raised 8 px and lowered onto the first floor below. The falling phase is
// kept.
void WeaponOnFloor(Weapon& weapon);
// Clears the motion state of the weapon at weapNum (the hero took it): no
// flips, no turn, not falling, not lying, no voice, no drawing mark. Its
// speeds and timer are kept. Nothing when weapNum names no slot.
void ResetWeapon();
// The stored weapon comes back into the room at the hero: the status bar's
// store is cleared (its icon off at once) and the weapon falls from the
// centre of his real rect in the highest free slot of _WEAP (a morning star
// at frame 1, 4 px higher; a crossbow at frame 0, sliding; the swinging
// kinds spinning from frame 5). With no stored weapon nothing happens; with
// the pool full the weapon is lost.
void DropStoredWeapon();
