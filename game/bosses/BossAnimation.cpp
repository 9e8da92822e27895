// The bosses' animation tick. Still to come: it only counts its calls.
#include "game/bosses/BossAnimation.h"

UInt32 animateBossesCALLS = 0;
void AnimateBosses()
{
    ++animateBossesCALLS;
}
