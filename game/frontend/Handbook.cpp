// The handbook.
#include "game/frontend/Handbook.h"

void ShowHandbook(UInt8, UInt8) {}
