// Slot machines: the reels' spin, the payout and the secret of six winners.
#pragma once

#include "platform/MacTypes.h"

// One animation tick of the slot machine at extraNum: its reels spin, stop
// one by one 10, 5 and 0 ticks before the end of the spin (a step sound
// each, the reels' clip narrowing by 6 px), then it pays its prize by the
// chance of its kind or not, and ends with the machine's final pieces. The
// payout of the sixth different machine (switches 0 to 5) opens the room's
// secret.
void AnimateSlotMachine();
