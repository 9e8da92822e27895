// The crows.
// Still to come: these bodies do nothing yet.
#include "game/creatures/Crows.h"

void MoveCrows() {}
void AnimateCrows() {}
