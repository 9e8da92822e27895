// The skull jaw: the lower jaw of the great skull by the fireplace. When the
// last orb is set on its pedestal the jaw rumbles, shakes and sinks about
// 74 px, opening the skull's mouth, and writes the pieces the hero climbs
// into.
//
// Its fields: action 295 always; vDirection its active flag (1 from its
// placing on); timer the ticks left before it starts to open (the last orb
// sets 10); timer2 the shaking ticks left; velV the shake (-1 or +1, 0
// closed and at rest); targetDV its descent speed (0 to 4 px a tick);
// auxRect its rect as placed (its drawing is clipped to it).
#pragma once

#include "platform/MacTypes.h"

// One logic tick of the skull jaw at bossNum.
void MoveSkullJaw();
