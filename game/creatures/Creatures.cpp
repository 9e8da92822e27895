// The creature framework and combat.
// Still to come: these bodies do nothing yet.
#include "game/creatures/Creatures.h"

void AnimateEnemies() {}
void AnimateRocks() {}
void CheckGenerators() {}
void MoveWeapons() {}
void MoveRocks() {}
void MoveEnemies() {}
void HeroCheckHits() {}
void CheckPestStomp(SpriteGH&, UInt8) {}
void DisableEyes() {}
void EnableEyes() {}
