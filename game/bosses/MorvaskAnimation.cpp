// The villain's animation tick and the throne room's two stories.
#include "game/bosses/MorvaskAnimation.h"

void AnimateMorvask() {}
