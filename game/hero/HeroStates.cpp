// Hero states and animation: the hero's step machine and his death.
// Still to come: these bodies do nothing yet.
#include "game/hero/HeroStates.h"

void AnimateHero() {}
void HeroDeath() {}
