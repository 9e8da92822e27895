// The mutants: walking, climbing, throwing, parachuting in and exploding.
// Still to come: these bodies do nothing yet.
#include "game/creatures/Mutants.h"

void MoveMutants() {}
void AnimateMutants() {}
