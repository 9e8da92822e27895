// The crows.
#pragma once

#include "platform/MacTypes.h"

class SpriteGH;
class SpriteClass;

// One logic tick and one animation tick of the crows (_CROW).
void MoveCrows();
void AnimateCrows();
