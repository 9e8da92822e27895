// The slave heads: they watch the hero, warn him at the trapped key holder
// and flinch at the whip.
#pragma once

// One logic tick of SLAVES, last in MoveTraps: after a lash's pause, while
// the living hero is in their zone the heads follow him, or shake while he
// stood at the trap-side key holder on the tick before; out of the zone
// they look at nothing.
void MoveSlaves();
