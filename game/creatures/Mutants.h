// The mutants: walking, climbing, throwing, parachuting in and exploding.
#pragma once

#include "platform/MacTypes.h"

class SpriteGH;
class SpriteClass;

// One logic tick and one animation tick of the mutants (_MUTANT), slots 7
// down to 0. A mutant's action is its state (walking 81, waving 82, hopping
// 83, dying 84, sliding in 85, landed 86, on a rope 87, falling 88 (with
// queuedStep 10 a hovering body), throwing 118, parachuting 125 and 126, a
// torn chute 127, a bomb carrier's explosion 257). A thrower's reserved
// _FIRE record is let go once the thrower has left its throw (killed,
// stoned, gone) before the rock was released.
void MoveMutants();
void AnimateMutants();
// A mutant of `type` (125 parachuting, 85 sliding, 81 walking) about (h, v)
// in the highest free slot of _MUTANT (mutantNum), counted by its generator
// (-1 none) and keeping that generator's spawn point. 0, with mutantNum -1
// and the slot left free, when the pool is full or a walker finds no floor.
UInt8 NewMutant(SInt16 h, SInt16 v, SInt8 generator, SInt16 type, UInt8 onFloor);
// The bomb carrier at mutantNum has just exploded: its generator counts it
// off (once: the explosion keeps no generator), drops faster, and the room's
// wave ends (secret sound, switch action 0, every generator off, their
// stamps kept out of the room) when its quota is spent and no other mutant
// but explosions is left.
void UpdateGenerator_MutantParachute();

// The steps of the logic tick, on the mutant at mutantNum: it starts walking
// (a random walk frame, stood on the floor); it starts falling; one tick of
// its fall.
void MutantLand();
void MutantFall();
void MutantFalling();
// Sets the sprite's walk-off flag (`leaving`) when it stands within 8 px of
// the centre of a mutant exit stamp (3601) and answers the flag.
UInt8 CheckMutantExit(SpriteGH* sprite);
