// The projectiles of _FIRE: fireballs, acid drops and their puddles, thrown rocks, stone balls.
#include "game/creatures/Fireballs.h"

void MoveFireballs() {}
