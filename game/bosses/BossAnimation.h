// The bosses' animation tick; the door animation ends with it, every tick.
#pragma once

#include "platform/MacTypes.h"

// One animation tick of the villain, the boss slots, the wizard and witch,
// then the projectile animation pass. Until it is built it only counts its
// calls.
void AnimateBosses();
extern UInt32 animateBossesCALLS;
