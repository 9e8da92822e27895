// Lasers: the beams of _LASER fire in their room's order and timing.
#pragma once

// The lasers of _LASER: one logic tick (still to come: nothing yet).
void MoveLasers();
