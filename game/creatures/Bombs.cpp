// The hero's bombs.
#include "game/creatures/Bombs.h"

void PlaceBomb() {}
void AnimateBombs() {}
void ExplodeBomb(SpriteGH*, SInt16, Ptr) {}
void AnimateBombExploding(SpriteGH*) {}
