// The game's input hooks. Still to come: the hooks themselves.
#include "game/shell/InputHooks.h"

Point theMOUSE = {0, 0};
Point oldMOUSE = {0, 0};
