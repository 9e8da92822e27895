// Everything that hurts the hero by touching him.
// Still to come: these bodies do nothing yet.
#include "game/creatures/HeroHits.h"

void HeroCheckHits() {}
void HeroTouchPests() {}
void CheckPestStomp(SpriteGH&, UInt8) {}
