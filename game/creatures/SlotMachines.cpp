// Slot machines: the reels' spin, the payout and the secret of six winners.
#include "game/creatures/SlotMachines.h"

void AnimateSlotMachine() {}
