// The slave heads: they watch the hero, warn him at the trapped key holder
// and flinch at the whip.
#pragma once

// The slaves (SLAVES): one logic tick (still to come: nothing yet).
void MoveSlaves();
