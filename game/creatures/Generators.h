// The creature generators of _GENER: rat holes, snake and grub nests,
// parachute zones, mutant and guard doors, bottle shelves, log rivers,
// boulder slopes and returning items.
#pragma once

#include "platform/MacTypes.h"

class SpriteClass;
struct Generator;

// One logic tick of all generators, generNum from 15 down to 0, skipping
// those not enabled. A generator whose countdown is not 0 counts down by 1;
// one at 0 acts by its spawn type and sets its next countdown (rats, snakes
// and grubs while fewer than maxCount are on, or without limit at maxCount
// 0; mutants and guard doors below maxCount; bottles by their chance, a
// missed chance trying again next tick; floating logs in the lift pool,
// solid, every 53 ticks; boulders; items; the villain fight's elixirs; the
// moths make nothing). A parachute zone during the room's mutant wave
// (levelEXTRA.noMarkers) spends one of parachuteCount per firing and is
// switched off by the last one, or at once, dropping nothing, when none is
// left. Then a generator whose point lies outside the activity rect
// (mainLEVEL.liveRect, right and bottom exclusive), other than a bottle
// shelf, log river or boulder slope, is switched off: its marker goes back
// into layer 8 at its stamp cell when that is a cell of the room (-1:
// none), its moths go off, and every sprite it made stays on with generator
// -1, not counted by it.
void CheckGenerators();
// The countdown of the sprite's generator after the sprite went away;
// `killed` is 1 when it was killed or stoned, 0 when it merely left. Nothing
// for a sprite whose generator is not one of _GENER's slots. Parachute
// zones, bottle shelves and moths keep their countdown; a type without a
// rule keeps it too and shows two alerts ("Unknown generator type: ^0" with
// the type's frame array and number, then "Sprite action: ^0" with the
// sprite's). Called by EnemyOff only.
void ResetGenerator(SpriteClass* sprite, UInt8 killed);
// The countdown after a rat of a single-creature generator was killed: 10,
// 8, 6 or 4 seconds by skill, plus 0-29 ticks; at maxCount 0 (a hole)
// RandomRange(minDelay, maxDelay) plus a second.
void SetRatRespawnTime(Generator* generator);
