// The boss pool's logic tick: the villain and the prince, the three boss
// slots by action (the tentacle, the witch's fading spell, the hog and the
// fire jets inline, the other kinds through their movers), the cursed
// armour, then the projectile pass.
#pragma once

// One logic tick of the bosses and the villain.
void MoveBosses();
