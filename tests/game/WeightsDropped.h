// The falling weights in _TRAP, read back by the tests of what releases
// them (switches, the hero's trapped key holders).
#pragma once

#include <vector>

#include "game/hero/HeroShared.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"

namespace weightstest {

// The cells of the weights in _TRAP, in the order they were dropped (the
// pool fills from its top slot): a weight released by a centred hanger
// (layer-7 4048) hangs 52 px above its cell's centre.
inline std::vector<SInt32> CellsDropped()
{
    std::vector<SInt32> cells;
    for (SInt32 i = SInt32(_TRAP.Size()) - 1; i >= 0; --i) {
        const SpriteGH& w = _TRAP[UInt32(i)];
        if (w.on && w.action == weightFRAME_ID)
            cells.push_back(mainLEVEL.GetPieceNumber(CentreX(w.rect), SInt16(CentreY(w.rect) + 52)));
    }
    return cells;
}

// Every weight gone, as at a room reset.
inline void Forget()
{
    for (UInt32 i = 0; i < _TRAP.Size(); ++i) _TRAP[i].on = 0;
}

}  // namespace weightstest
