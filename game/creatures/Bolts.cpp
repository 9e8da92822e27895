// Crossbow bolts.
#include "game/creatures/Bolts.h"

void MoveSprite_Arrow(SpriteGH*, UInt8) {}
void ArrowHitWall(SpriteGH*) {}
