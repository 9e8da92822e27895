// The snakes.
// Still to come: these bodies do nothing yet.
#include "game/creatures/Snakes.h"

void SnakeFall() {}
void MoveSnakes() {}
