// The big bird: its flight, its fall and its return off screen.
#include "game/bosses/BigBird.h"

#include "game/bosses/Bosses.h"

void MoveBigBird() {}
UInt8 MoveBigBirdOffScreen()
{
    return 0;
}
void ResetBigBird(SpriteGH*)
{
    bossCALLS.push_back({"ResetBigBird", 0, 0});
}
