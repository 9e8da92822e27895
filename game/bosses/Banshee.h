// The banshee: by day it screeches its way in from beside the screen,
// sweeps across at the hero's head height and grabs him with its arm; it
// never lets him go, and leaving the view with him ends the game.
//
// Its fields: action 134 always; queuedStep its state (-1 waiting, not
// drawn; 0 flying); timer the screeches still to come; timer2 the ticks to
// the next screech (-1 held: at night); marked the attack flag; held the
// carrying flag; heldSprite the hero while carried; parts[0] its arm.
#pragma once

#include "platform/MacTypes.h"

// One logic tick of the banshee at bossNum (a stone one falls as stone).
void MoveBanshee();
