// The skull jaw.
#include "game/bosses/SkullJaw.h"

void MoveSkullJaw() {}
