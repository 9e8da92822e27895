// Slot machines: the reels' spin, the payout and the secret of six winners.
#pragma once

#include "platform/MacTypes.h"

// One animation tick of the slot machine at extraNum (still to come: does
// nothing yet).
void AnimateSlotMachine();
