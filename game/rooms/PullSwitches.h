// The switch sprite: pull chains, electric wall switches and pressure
// plates, animated until they fire their switch action and come back.
#pragma once

#include "platform/MacTypes.h"

// Starts the pull chain / electric switch at the cell; nothing while the
// switch sprite is busy.
void DoPullChain(SInt32 cell);
void DoPullSwitch(SInt32 cell);
// One animation tick of the switch sprite.
void AnimateSwitches();
