// Hero states and animation: the hero's step machine and his death.
#pragma once

// One animation tick of the hero's step machine.
void AnimateHero();
// Starts the hero's death timer unless it already runs; clears deathExtend.
void HeroDeath();
