// The dragon in its lair and the bucket of water that puts it to sleep.
#include "game/bosses/Dragon.h"

void DoBucket(SInt32) {}
void MoveDragon() {}
void AnimateWaterColumns() {}
