// The boss pool's logic tick. Still to come: it moves nothing yet.
#include "game/bosses/BossPool.h"

void MoveBosses() {}
