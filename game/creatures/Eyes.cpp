// The wall eyes and their fireballs and acid.
// Still to come: these bodies do nothing yet.
#include "game/creatures/Eyes.h"

void MoveEyes() {}
void AnimateEye() {}
void HeroTouchEye() {}
void HeroTouchFireball() {}
void DisableEyes() {}
void EnableEyes() {}
