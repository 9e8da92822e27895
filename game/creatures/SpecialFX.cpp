// The special effects' animation tick. Still to come: it does nothing yet.
#include "game/creatures/SpecialFX.h"

void AnimateSpecials() {}
