// The projectiles of _FIRE: fireballs, acid drops and their puddles, thrown rocks, stone balls.
#pragma once

#include "platform/MacTypes.h"

// One logic tick of the fireballs, acid drops and puddles of _FIRE (still
// to come: does nothing yet).
void MoveFireballs();
