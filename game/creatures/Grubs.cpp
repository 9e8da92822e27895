// The grubs.
// Still to come: this body does nothing yet.
#include "game/creatures/Grubs.h"

void MoveGrubs() {}
