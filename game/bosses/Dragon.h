// The dragon in its lair and the bucket of water that puts it to sleep.
#pragma once

#include "platform/MacTypes.h"

// The bucket at the cell tips: its piece is cleared and it pours water.
void DoBucket(SInt32 cell);
// The dragon of slot bossNum, awake or asleep (still to come: nothing yet).
void MoveDragon();
// One animation tick of the water columns poured from the bucket (still to
// come: nothing yet).
void AnimateWaterColumns();
