// The enchanted brooms.
// Still to come: these bodies do nothing yet.
#include "game/creatures/Brooms.h"

void MoveBrooms() {}
void AnimateBroom() {}
