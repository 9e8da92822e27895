// The boss projectiles. Still to come: both passes do nothing yet.
#include "game/bosses/BossProjectiles.h"

void MoveBossProjectiles() {}
void AnimateBossProjectiles() {}
