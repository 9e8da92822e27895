// The enchanted brooms.
#pragma once

#include "platform/MacTypes.h"

class SpriteGH;
class SpriteClass;

// One logic tick of the brooms (and the motion of the extras); one animation
// tick of the broom at broomNum.
void MoveBrooms();
void AnimateBroom();
