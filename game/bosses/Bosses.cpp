// The bosses.
// Still to come: these bodies do nothing yet.
#include "game/bosses/Bosses.h"

void DisposeMorvask() {}
