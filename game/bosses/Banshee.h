// The banshee.
#pragma once

#include "platform/MacTypes.h"

// The banshee of slot bossNum (still to come: nothing yet).
void MoveBanshee();
