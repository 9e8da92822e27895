// The extras' drivers. Still to come: of the animation only the sky's stars
// run yet.
#include "game/creatures/Extras.h"

#include "game/render/SunMoonStars.h"

void MoveExtras() {}
void AnimateExtras()
{
    AnimateStars();
}
