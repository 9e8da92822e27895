// The bucket's water as it tips out and lands, and the torches' flicker.
#pragma once

#include "platform/MacTypes.h"

// One animation tick of the bucket's water (WATER in bulkwaterFRAME): after
// its delay it steps a frame a tick to frame 4, resized about its centre,
// moving down 4, 7, 6 and 2 px (2 px right on the third), splashing on the
// hero's voice on the first; on the fourth the water column starts in the
// highest free special slot (none free: no column).
void AnimateWater();
// One animation tick of the torches, slot 7 down: a torch whose delay has
// run out shows its next flame (0, 1, 2, 3, 0 ...).
void AnimateTorches();
