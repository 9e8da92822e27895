// The mutants: walking, climbing, throwing, parachuting in and exploding.
#pragma once

#include "platform/MacTypes.h"

class SpriteGH;
class SpriteClass;

// One logic tick and one animation tick of the mutants (_MUTANT).
void MoveMutants();
void AnimateMutants();
