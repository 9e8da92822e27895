// The creature generators of _GENER.
// Still to come: these bodies do nothing yet.
#include "game/creatures/Generators.h"

void CheckGenerators() {}
void ResetGenerator(SpriteClass*, UInt8) {}
void SetRatRespawnTime(Generator*) {}
