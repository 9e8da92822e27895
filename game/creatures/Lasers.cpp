// Lasers: the beams of _LASER fire in their room's order and timing.
#include "game/creatures/Lasers.h"

void MoveLasers() {}
