// Mosquitoes and birds.
// Still to come: these bodies do nothing yet.
#include "game/creatures/Flyers.h"

void MoveMosquito() {}
