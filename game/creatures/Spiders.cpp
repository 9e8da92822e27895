// The spiders.
// Still to come: these bodies do nothing yet.
#include "game/creatures/Spiders.h"

void MoveSpider() {}
