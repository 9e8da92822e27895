// The wall eyes and their fireballs and acid.
#pragma once

#include "platform/MacTypes.h"

class SpriteGH;
class SpriteClass;

// One logic tick of the wall eyes; one animation tick of the eye at eyeNum.
void MoveEyes();
void AnimateEye();
// The hero against the eye at eyeNum, and against the fire-pool projectile at
// fireNum.
void HeroTouchEye();
void HeroTouchFireball();
// The wall eyes stop watching the hero (while he lifts something or
// stares at the viewer).
void DisableEyes();
// The wall eyes that DisableEyes closed watch again.
void EnableEyes();
