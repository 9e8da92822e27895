// The hopping buckets.
// Still to come: these bodies do nothing yet.
#include "game/creatures/Buckets.h"

void MoveBuckets() {}
void AnimateBucket() {}
