// Switch actions: a switch's marker finds the mechanisms it works, and the
// room's three-switch combination.
#pragma once

#include "platform/MacTypes.h"

// Layer-8 markers: switch action n is 1802 + n (n = 0..7); 1810 marks the
// combination barrier and what the solved combination (or a forced call)
// operates.
constexpr UInt16 kSwitchMarkerFirst = 1802;
constexpr UInt16 kSwitchMarkerLast = 1809;
constexpr UInt16 kComboMarker = 1810;
inline bool IsSwitchMarker(UInt16 marker)
{
    return marker >= kSwitchMarkerFirst && marker <= kSwitchMarkerLast;
}
// The swinging blade's stop flag (swingBLADE.moreFlags[1], state byte 13):
// a switch sets it, and the blade then comes to rest at the end of a swing.
constexpr int kBladeStopFlag = 1;

// Works the switch at the cell from its layer-8 action marker (1802-1809);
// with `force` fires the combination marker 1810 instead (the cell then
// only keeps itself out of the search). A slot piece (1759 in layer 4) on
// the cell starts a slot machine. A switch that operated nothing becomes an
// entry of the room's combination: the third entry either opens the
// combination (levelEXTRA.comboDone, "Switches/Barrier Open", the 1810
// cells fired) or fails ("Switches/Barrier Fail") and the cycle starts
// again; once solved, entries are no longer taken until the next reset.
// 1 when a mechanism was operated or a slot machine started; 0 for a cell
// without a marker and for every combination entry.
UInt8 DoSwitchPiece(UInt16 cell, UInt8 force);
// Operates the first mechanism found on a cell marked for `action` (0-7, 8
// for the combination), the switch's own cell `piece` excepted (-1 excepts
// none), walking the cells in ascending order; `force` makes every 1810
// cell answer and silences the barrier. The one-shot mechanisms (the
// chandelier, weights, gates, side gates, sliding platforms, secret
// passages) work only while levelEXTRA.switchReady[action] is set and clear
// it. When no cell operated anything, a lift the switch holds is released
// (liftNum is left on the last slot examined). 1 when a mechanism was
// operated.
UInt8 DoSwitchAction(SInt8 action, SInt32 piece, UInt8 force);
