// The vultures.
// Still to come: these bodies do nothing yet.
#include "game/creatures/Vultures.h"

void MoveVultures() {}
void AnimateVultures() {}
void SetVultureDelay(SpriteClass*) {}
