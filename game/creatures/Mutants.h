// The mutants: walking, climbing, throwing, parachuting in and exploding.
#pragma once

#include "platform/MacTypes.h"

class SpriteGH;
class SpriteClass;

// One logic tick and one animation tick of the mutants (_MUTANT).
void MoveMutants();
void AnimateMutants();
// A mutant of `type` (125 parachuting, 85 sliding, 81 walking) in _MUTANT
// (mutantNum), which takes its generator's spawn point.
UInt8 NewMutant(SInt16 h, SInt16 v, SInt8 generator, SInt16 type, UInt8 onFloor);
// A parachute generator is told that one of its mutants blew up. Until the
// mutants are built it changes nothing; its calls are counted.
void UpdateGenerator_MutantParachute();
extern UInt32 updateParachuteCALLS;
