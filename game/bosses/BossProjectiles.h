// The boss projectiles and leftovers of _BOSSPOW: knives, explosions, glows,
// ship sides, small flames, dragon fire and poison gas.
#pragma once

// The logic pass (run by MoveBosses after the cursed armour) and the
// animation pass (run by AnimateBosses after the boss slots).
void MoveBossProjectiles();
void AnimateBossProjectiles();
