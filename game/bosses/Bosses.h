// The bosses.
#pragma once

#include "platform/MacTypes.h"

// Disposes the villain's sounds when they are loaded.
void DisposeMorvask();
// 1 while the hero is in one of the shield actions (taking, holding, raising
// or using the shield): the bosses and the hero's own tests count him as in
// play then, though he is not alive while he holds the power up.
UInt8 HeroUsingShield();
// The bucket at the cell tips: its piece is cleared and it pours water.
void DoBucket(SInt32 cell);
