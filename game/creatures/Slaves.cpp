// The slave heads: they watch the hero, warn him at the trapped key holder
#include "game/creatures/Slaves.h"

void MoveSlaves() {}
