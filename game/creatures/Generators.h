// The creature generators of _GENER: rat holes, snake and grub nests,
// parachute zones, mutant and guard doors, bottle shelves, log rivers,
// boulder slopes and returning items.
#pragma once

#include "platform/MacTypes.h"

class SpriteClass;
struct Generator;

// One logic tick of all generators: count down, make, switch off when away.
void CheckGenerators();
// The countdown of the sprite's generator after the sprite went away;
// `killed` is 1 when it was killed or stoned, 0 when it merely left.
void ResetGenerator(SpriteClass* sprite, UInt8 killed);
// The countdown after a rat of a single-creature generator was killed.
void SetRatRespawnTime(Generator* generator);
