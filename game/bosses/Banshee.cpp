// The banshee.
#include "game/bosses/Banshee.h"

void MoveBanshee() {}
