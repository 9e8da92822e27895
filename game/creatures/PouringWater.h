// The bucket's water as it tips out and lands, and the torches' flicker.
#pragma once

#include "platform/MacTypes.h"

// One animation tick of the bucket's water (still to come: does nothing yet).
void AnimateWater();
// One animation tick of the torches (still to come: does nothing yet).
void AnimateTorches();
