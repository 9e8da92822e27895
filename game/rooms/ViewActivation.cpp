// View activation.
// Still to come: these bodies do nothing yet.
#include "game/rooms/ViewActivation.h"

void ActivateLevelSprites() {}
void CheckSpriteBounds(SpriteGH*) {}
