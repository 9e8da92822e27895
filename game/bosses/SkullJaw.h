// The skull jaw.
#pragma once

#include "platform/MacTypes.h"

// The skull jaw of slot bossNum (still to come: nothing yet).
void MoveSkullJaw();
