// The hopping buckets.
#pragma once

#include "platform/MacTypes.h"

class SpriteGH;
class SpriteClass;

// One logic tick of the hopping buckets; one animation tick of the bucket at
// enemyNum.
void MoveBuckets();
void AnimateBucket();
