// The telescope's view of the night sky.
#include "game/frontend/Telescope.h"

void LookTelescope() {}
