// Swinging free sprites: the ropes, the catapult and the swinging blade.
#include "game/creatures/Swings.h"

void MoveRopes() {}
void AlignHeroToBlade(FreeSprite*) {}
void AlignHeroToSwing(FreeSprite*) {}
