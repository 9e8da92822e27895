// Switch actions: a switch's marker finds the mechanisms it works, and the
// room's three-switch combination.
#pragma once

#include "platform/MacTypes.h"

// Works the switch at the cell from its layer-8 action marker (1802-1809);
// with `force` fires the combination marker 1810 instead. 1 when a
// mechanism was operated or a slot piece started.
UInt8 DoSwitchPiece(UInt16 cell, UInt8 force);
// Operates the first mechanism found on a cell marked for `action` (0-7, 8
// for the combination), the switch's own cell `piece` excepted (-1 excepts
// none); `force` makes every 1810 cell answer and silences the barrier. 1
// when a mechanism was operated.
UInt8 DoSwitchAction(SInt8 action, SInt32 piece, UInt8 force);
