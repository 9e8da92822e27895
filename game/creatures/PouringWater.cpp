// The bucket's water as it tips out and lands, and the torches' flicker.
#include "game/creatures/PouringWater.h"

void AnimateWater() {}
void AnimateTorches() {}
