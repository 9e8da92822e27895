// The vultures.
#pragma once

#include "platform/MacTypes.h"

class SpriteGH;
class SpriteClass;

// One logic tick of the vulture at pestNum; one animation tick of all vultures.
void MoveVultures();
void AnimateVultures();
// A waiting vulture draws how long it waits before it flies again.
void SetVultureDelay(SpriteClass* sprite);
